// The font reader of the glyph check, compiled here so the check does not depend on the engine.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
