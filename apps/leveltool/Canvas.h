// A small RGBA raster for the level previews and plots: filled rectangles, lines and the
// stb_easy_font bitmap text, drawn with alpha blending into an engine::ImageData.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/assets/Resources.h"

namespace leveltool {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Canvas {
  public:
    Canvas(int width, int height, Rgba background);
    // Fills the pixels from (x0, y0) up to, not including, (x1, y1); corners rounded by radius.
    void FillRect(float x0, float y0, float x1, float y1, Rgba color, float radius = 0);
    // A line `thickness` pixels wide.
    void Line(float x0, float y0, float x1, float y1, Rgba color, float thickness = 1);
    // Text with its top-left corner at (x, y), each font pixel `scale` pixels.
    void Text(float x, float y, std::string_view text, Rgba color, float scale = 1);
    // Width in pixels of `text` at `scale`.
    static float TextWidth(std::string_view text, float scale = 1);

    // The plots' axes. A rate scale on the left of the plot area (left, top, width, height):
    // grid lines and labels at 0%, 20%, ... 100%.
    void PercentScale(float left, float top, float width, float height, Rgba grid, Rgba ink);
    // A vertical grid line at x over the plot area with `label` centred below it.
    void LevelTick(float x, float top, float height, std::string_view label, Rgba grid, Rgba ink);
    const engine::ImageData& Image() const { return image; }

  private:
    void Blend(int x, int y, Rgba color, float coverage);
    engine::ImageData image;
};

}  // namespace leveltool
