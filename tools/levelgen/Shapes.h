// Figures for the bottom floors of generated levels: drawn pictures (animals, letters,
// objects) and figures made from a few numbers (blocks, diamonds, rings, pyramids).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

// A grid of cells, rows top first (as Tiled stores them).
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> on;  // width * height, 1 = a tile

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), on(size_t(w) * h, 0) {}
    bool At(int c, int r) const {
        return c >= 0 && r >= 0 && c < width && r < height && on[size_t(r) * width + c];
    }
    void Set(int c, int r, bool v = true) {
        if (c >= 0 && r >= 0 && c < width && r < height) on[size_t(r) * width + c] = v;
    }
    int Count() const;
    // Whether the mask reads the same mirrored left to right.
    bool Symmetric() const;
};

// A named figure.
struct Shape {
    std::string name;
    Mask mask;
};

// The drawn figures, each at most 9 x 8 cells.
const std::vector<Shape>& DrawnShapes();

// A figure of `kind` (0 block, 1 diamond, 2 ring, 3 plus, 4 pyramid, 5 frame with centre,
// 6 bars, 7 checker) that fills about a w x h box; w <= 9, h <= 8.
Shape MadeShape(int kind, int w, int h);
// How many kinds MadeShape knows.
inline constexpr int MADE_SHAPE_KINDS = 8;

}  // namespace levelgen
