#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// stb_easy_font has no separate implementation switch; its functions are static.
#include <stb_easy_font.h>

namespace leveltool {

Canvas::Canvas(int width, int height, Rgba background) {
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = background.r;
        image.rgba[i + 1] = background.g;
        image.rgba[i + 2] = background.b;
        image.rgba[i + 3] = background.a;
    }
}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    float a = c.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    p[0] = uint8_t(p[0] + (c.r - p[0]) * a);
    p[1] = uint8_t(p[1] + (c.g - p[1]) * a);
    p[2] = uint8_t(p[2] + (c.b - p[2]) * a);
    p[3] = uint8_t(std::min(255.0f, p[3] + (255 - p[3]) * a));
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Rgba color, float radius) {
    int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
    int ix1 = int(std::ceil(x1)), iy1 = int(std::ceil(y1));
    radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            if (px < x0 || px >= x1 || py < y0 || py >= y1) continue;
            float coverage = 1;
            if (radius > 0) {
                // Distance outside the rounded corner, one pixel of soft edge.
                float cx = std::clamp(px, x0 + radius, x1 - radius);
                float cy = std::clamp(py, y0 + radius, y1 - radius);
                float d = std::hypot(px - cx, py - cy) - radius;
                coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            }
            if (coverage > 0) Blend(x, y, color, coverage);
        }
}

void Canvas::Line(float x0, float y0, float x1, float y1, Rgba color, float thickness) {
    float length = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, int(length * 2));
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps;
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        FillRect(x - thickness / 2, y - thickness / 2, x + thickness / 2, y + thickness / 2, color);
    }
}

void Canvas::Text(float x, float y, std::string_view text, Rgba color, float scale) {
    std::string s(text);
    std::vector<char> buffer(s.size() * 300 + 64);
    int quads = stb_easy_font_print(0, 0, s.data(), nullptr, buffer.data(), int(buffer.size()));
    // Each quad is four vertices of 16 bytes (x, y, z floats and a colour).
    for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(buffer.data() + q * 64);
        float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
        FillRect(x + qx0 * scale, y + qy0 * scale, x + qx1 * scale, y + qy1 * scale, color);
    }
}

float Canvas::TextWidth(std::string_view text, float scale) {
    std::string s(text);
    return stb_easy_font_width(s.data()) * scale;
}

void Canvas::PercentScale(float left, float top, float width, float height, Rgba grid, Rgba ink) {
    for (int i = 0; i <= 5; ++i) {
        float y = top + height - height * float(i) / 5.0f;
        Line(left, y, left + width, y, grid);
        std::string label = std::to_string(i * 20) + "%";
        Text(left - 8 - TextWidth(label, 1.5f), y - 5, label, ink, 1.5f);
    }
}

void Canvas::LevelTick(float x, float top, float height, std::string_view label, Rgba grid,
                       Rgba ink) {
    Line(x, top, x, top + height, grid);
    Text(x - TextWidth(label, 1.5f) / 2, top + height + 8, label, ink, 1.5f);
}

}  // namespace leveltool
