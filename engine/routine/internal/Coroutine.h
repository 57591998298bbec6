// One name for the coroutine support of both toolchains: g++ 12 ships <coroutine>, while
// Emscripten 3.1.6's libc++ ships only <experimental/coroutine> (namespace std::experimental).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
