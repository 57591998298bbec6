// The PNG decoder of the art check, compiled here so the check does not depend on the engine.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
