// zelk::MathUtils: random picks, angles, rounding, and tests between segments, rectangles and
// ellipses. Stateless. Every random draw comes from the engine's one shared generator
// (engine::Random), so a seeded run draws the same numbers on every platform.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace zelk {

using engine::Vec2;
using engine::Vec3;

// A rectangle by its minimum corner and size; xMax = xMin + width, yMax = yMin + height.
struct RectF {
    float xMin = 0, yMin = 0, width = 0, height = 0;
    float xMax() const { return xMin + width; }
    float yMax() const { return yMin + height; }
};

class MathUtils {
  public:
    // The results of intersectEllipseLine.
    static constexpr int Intersection_OUT_SIDE = 0;
    static constexpr int Intersection_IN_SIDE = 1;
    static constexpr int Intersection_CUT = 2;

    // Random picks.
    // An element at a uniform index from 0 to count - 1 (the first of a one-element list).
    // An empty list is a programmer's mistake: it logs and gives a default value.
    template <class T>
    static T random(const std::vector<T>& pList) {
        if (pList.empty()) {
            engine::LogError("MathUtils.random: the list is empty");
            return T{};
        }
        if (pList.size() == 1) return pList[0];
        return pList[size_t(engine::Random::Range(0, int(pList.size())))];
    }
    // A uniform integer from pStart to pEnd, both included.
    static int random(int pStart, int pEnd);
    // A uniform real from pStart to pEnd, both included.
    static float random(float pStart, float pEnd);
    // True with chance 1/2.
    static bool randomBoolean();
    // True with chance pRatio / pTotalRatio.
    static bool randomChance(int pRatio, int pTotalRatio);
    static bool randomChance(float pRatio, float pTotalRatio);

    // Angles. Degrees convert with 0.017453292 and 57.29578.
    static float sinRad(float r) { return std::sin(r); }
    static float cosRad(float r) { return std::cos(r); }
    static float sinDeg(float d) { return std::sin(degToRad(d)); }
    static float cosDeg(float d) { return std::cos(degToRad(d)); }
    static float tanDeg(float d) { return std::tan(degToRad(d)); }
    static float degToRad(float pDeg) { return pDeg * 0.017453292f; }
    static float radToDeg(float pRad) { return pRad * 57.29578f; }
    static float atanRad(float dy, float dx) { return std::atan2(dy, dx); }
    static float atanDeg(float dy, float dx) { return radToDeg(std::atan2(dy, dx)); }
    // The direction from pFrom to pTo in degrees (-180 to 180); z is ignored.
    static float angleDeg(Vec3 pFrom, Vec3 pTo) {
        return atanDeg(pTo.y - pFrom.y, pTo.x - pFrom.x);
    }
    // Whether the direction from v1 to v2 lies between pFromDeg and pToDeg (also one turn on).
    static bool inAngle(Vec2 v1, Vec2 v2, float pFromDeg, float pToDeg);

    static float distance(Vec3 pFrom, Vec3 pTo) { return Vec3::Distance(pFrom, pTo); }

    static int min(int a, int b) { return a < b ? a : b; }
    static int64_t min(int64_t a, int64_t b) { return a < b ? a : b; }
    static float min(float a, float b) { return a < b ? a : b; }
    static int max(int a, int b) { return a > b ? a : b; }
    static int64_t max(int64_t a, int64_t b) { return a > b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }
    static int abs(int a) { return a < 0 ? -a : a; }
    static int64_t abs(int64_t a) { return a < 0 ? -a : a; }
    static float abs(float a) { return std::fabs(a); }

    // Equal within a millionth of the larger magnitude (or 8 smallest floats near zero).
    static bool approximately(float pValue, float pRefValue);
    static bool approximately(Vec3 a, Vec3 b);

    // Rounded to pDecimal decimals, halves to even.
    static float round(float pValue, int pDecimal);
    // Every component rounded so, in place; the vector is also returned.
    static Vec3 round(Vec3& pVector, int pDecimal);
    static Vec2 round(Vec2& pVector, int pDecimal);
    static int floorToInt(float f) { return int(std::floor(f)); }
    static int ceilToInt(float f) { return int(std::ceil(f)); }

    static double pow(double f, double p) { return std::pow(f, p); }
    static float pow(float f, float p) { return std::pow(f, p); }
    static float sqrt(float f) { return std::sqrt(f); }

    // The elements added in index order, in single precision.
    static float Sum(const std::vector<float>& array);

    // Whether the point is inside the ellipse with these semi-axes (false for a size <= 0).
    static bool isPointInsideEllipse(Vec2 pointToCheck, Vec2 ellipsePos, Vec2 ellipseSize);
    static bool isPointInsideEllipse(Vec2 pointToCheck, Vec2 ellipsePos, float ellipseWidth,
                                     float ellipseHeight);

    // Whether segment (x1, y1)-(x2, y2) meets segment (x3, y3)-(x4, y4).
    static bool lineLine(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4);
    // Whether the segment meets any of the rectangle's four sides.
    static bool checkLineIntersect(Vec2 pLineStart, Vec2 pLineEnd, const RectF& pRect);

    // The segment a1 -> a2 against the ellipse: CUT (it crosses the outline), IN_SIDE (wholly
    // inside) or OUT_SIDE.
    static int intersectEllipseLine(Vec2 center, float rx, float ry, Vec2 a1, Vec2 a2);
    // Some side of the rectangle cuts the ellipse's outline.
    static bool intersectEllipseRectangle(Vec2 c, float rx, float ry, const RectF& pRect);
    // Every side of the rectangle lies inside the ellipse.
    static bool rectInsideEllipse(Vec2 c, float rx, float ry, const RectF& pRect);
    // Whether the right (or left) half of the ellipse, between the two angles, touches or
    // overlaps the rectangle. `drawBox` is a debugging switch and is not read.
    static bool intersectOrOverlapEllipseRectangle(Vec2 c, float rx, float ry, const RectF& pRect,
                                                   float pFromAngle, float pToAngle,
                                                   bool pRightSide, bool drawBox = false);
};

}  // namespace zelk
