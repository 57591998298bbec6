// A 2D affine map (rotation, scale, shear and translation) from one plane to another, used to
// carry UI geometry from an element's own rectangle to the canvas and on to screen pixels.
#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

struct Affine2 {
    // Image of the unit x axis, the unit y axis and the origin: p' = a*x + b*y + t.
    float ax = 1, ay = 0;  // where (1, 0) goes, minus the translation
    float bx = 0, by = 1;  // where (0, 1) goes, minus the translation
    float tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    Vec2 Apply(Vec2 p) const { return {ax * p.x + bx * p.y + tx, ay * p.x + by * p.y + ty}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2 operator*(const Affine2& inner) const {
        return {ax * inner.ax + bx * inner.ay,      ay * inner.ax + by * inner.ay,
                ax * inner.bx + bx * inner.by,      ay * inner.bx + by * inner.by,
                ax * inner.tx + bx * inner.ty + tx, ay * inner.tx + by * inner.ty + ty};
    }
    // The inverse map; a collapsed map (zero scale) inverts to one that sends everything to
    // a point far away, so nothing hits it.
    Affine2 Inverse() const {
        float det = ax * by - bx * ay;
        if (det == 0) return {0, 0, 0, 0, 1e30f, 1e30f};
        float inv = 1.0f / det;
        Affine2 r{by * inv, -ay * inv, -bx * inv, ax * inv, 0, 0};
        r.tx = -(r.ax * tx + r.bx * ty);
        r.ty = -(r.ay * tx + r.by * ty);
        return r;
    }
    // True when the map keeps axes axis-aligned (no rotation or shear).
    bool AxisAligned() const { return ay == 0 && bx == 0; }
    // Length of the image of the unit y axis (how much the map enlarges heights).
    float ScaleY() const { return std::sqrt(bx * bx + by * by); }
};

}  // namespace engine::ui
