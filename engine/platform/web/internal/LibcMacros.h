// Force-included into every file of the browser build. Emscripten's libc <limits.h> defines
// the macro PAGE_SIZE (the wasm page, 65536) when _GNU_SOURCE is on, as it always is for C++;
// that macro would rewrite any engine constant of the same name. The header guard keeps a
// later #include <limits.h> from defining it again.
#pragma once
#include <limits.h>
#undef PAGE_SIZE
