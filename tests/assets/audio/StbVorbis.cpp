// The Ogg Vorbis decoder used by the audio asset check: stb_vorbis.h carries its
// implementation unless STB_VORBIS_HEADER_ONLY is defined, so it is compiled here once.
#include <stb_vorbis.h>
