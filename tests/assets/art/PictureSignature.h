// Coarse signatures of a picture, used to tell whether two tile pictures read alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// A decoded RGBA picture, rows top first.
struct Rgba {
    int width = 0;              // px
    int height = 0;             // px
    std::vector<uint8_t> data;  // width * height * 4 bytes
};

// Decodes a PNG file to 8-bit RGBA; empty (width 0) with `error` set when it cannot.
Rgba LoadRgba(const std::string& path, std::string* error);

// The picture reduced to a 16 x 16 grid of cell averages: colour premultiplied by coverage
// (so transparent areas count as black) and coverage itself, all in 0..1.
struct Signature {
    static constexpr int GRID = 16;
    std::array<std::array<float, 3>, GRID * GRID> colour{};
    std::array<float, GRID * GRID> coverage{};
};

// Builds the signature; the picture must be square with an edge divisible by 16.
Signature MakeSignature(const Rgba& picture);

// Mean absolute difference of the premultiplied colour over all cells and channels, 0..1.
float ColourDistance(const Signature& a, const Signature& b);
// Mean absolute difference of coverage over all cells (the silhouettes), 0..1.
float SilhouetteDistance(const Signature& a, const Signature& b);

// Minimum distances two tile pictures must keep to count as distinct at a glance: they
// must differ in colour and in silhouette, and clearly in the two together. Measured on
// the fruit set: the closest pair has colour 0.066, silhouette 0.068, sum 0.150; a copy
// shifted by 3 px sums to 0.06, a copy darkened by 15 % has colour 0.026, and a recoloured
// copy has silhouette 0.
inline constexpr float MIN_COLOUR_DISTANCE = 0.05f;
inline constexpr float MIN_SILHOUETTE_DISTANCE = 0.05f;
inline constexpr float MIN_COMBINED_DISTANCE = 0.12f;

// True when two signatures are far enough apart by all three measures.
bool ReadDistinct(const Signature& a, const Signature& b);

}  // namespace art
