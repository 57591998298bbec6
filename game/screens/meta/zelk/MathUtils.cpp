#include "game/screens/meta/zelk/MathUtils.h"

#include <algorithm>
#include <array>
#include <limits>

#include "game/screens/meta/zelk/RandomExtension.h"

namespace zelk {

using engine::Random;

int MathUtils::random(int pStart, int pEnd) {
    return Random::Range(pStart, pEnd + 1);
}

float MathUtils::random(float pStart, float pEnd) {
    return Random::Range(pStart, pEnd);
}

bool MathUtils::randomBoolean() {
    return Random::Range(0, 2) == 0;
}

// A draw from [0, total) below the ratio: a chance of ratio in total. (Drawing from
// [0, total - 1) instead would make randomChance(1, 2) always true.)
bool MathUtils::randomChance(int pRatio, int pTotalRatio) {
    return Random::Range(0, pTotalRatio) < pRatio;
}

bool MathUtils::randomChance(float pRatio, float pTotalRatio) {
    return Random::Range(0.0f, pTotalRatio) < pRatio;
}

bool MathUtils::inAngle(Vec2 v1, Vec2 v2, float pFromDeg, float pToDeg) {
    float a = atanDeg(v2.y - v1.y, v2.x - v1.x);
    return (pFromDeg <= a && a <= pToDeg) || (pFromDeg <= a + 360 && a + 360 <= pToDeg);
}

bool MathUtils::approximately(float pValue, float pRefValue) {
    float scale = std::max(std::fabs(pValue), std::fabs(pRefValue));
    float tolerance = std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(pRefValue - pValue) < tolerance;
}

bool MathUtils::approximately(Vec3 a, Vec3 b) {
    return approximately(a.x, b.x) && approximately(a.y, b.y) && approximately(a.z, b.z);
}

float MathUtils::round(float pValue, int pDecimal) {
    // In double, so that 2.675 with two decimals rounds the value as written would; the
    // default rounding mode sends halves to the even neighbour.
    double scale = std::pow(10.0, pDecimal);
    return float(std::nearbyint(double(pValue) * scale) / scale);
}

Vec3 MathUtils::round(Vec3& pVector, int pDecimal) {
    pVector = {round(pVector.x, pDecimal), round(pVector.y, pDecimal), round(pVector.z, pDecimal)};
    return pVector;
}

Vec2 MathUtils::round(Vec2& pVector, int pDecimal) {
    pVector = {round(pVector.x, pDecimal), round(pVector.y, pDecimal)};
    return pVector;
}

float MathUtils::Sum(const std::vector<float>& array) {
    float sum = 0;
    for (float v : array) sum += v;
    return sum;
}

bool MathUtils::isPointInsideEllipse(Vec2 pointToCheck, Vec2 ellipsePos, Vec2 ellipseSize) {
    return isPointInsideEllipse(pointToCheck, ellipsePos, ellipseSize.x, ellipseSize.y);
}

bool MathUtils::isPointInsideEllipse(Vec2 p, Vec2 centre, float width, float height) {
    if (width <= 0 || height <= 0) return false;
    float dx = (p.x - centre.x) / width, dy = (p.y - centre.y) / height;
    return dx * dx + dy * dy < 1;
}

bool MathUtils::lineLine(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4) {
    float den = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (den == 0) return false;  // parallel (or a point): no single crossing
    float uA = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / den;
    float uB = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / den;
    return uA >= 0 && uA <= 1 && uB >= 0 && uB <= 1;
}

namespace {
// The rectangle's sides in the order top, left, bottom, right.
struct Side {
    Vec2 a, b;
};
std::array<Side, 4> Sides(const RectF& r) {
    return {Side{{r.xMin, r.yMax()}, {r.xMax(), r.yMax()}},
            Side{{r.xMin, r.yMax()}, {r.xMin, r.yMin}}, Side{{r.xMin, r.yMin}, {r.xMax(), r.yMin}},
            Side{{r.xMax(), r.yMin}, {r.xMax(), r.yMax()}}};
}
}  // namespace

bool MathUtils::checkLineIntersect(Vec2 s, Vec2 e, const RectF& r) {
    for (const Side& side : Sides(r))
        if (lineLine(s.x, s.y, e.x, e.y, side.a.x, side.a.y, side.b.x, side.b.y)) return true;
    return false;
}

int MathUtils::intersectEllipseLine(Vec2 center, float rx, float ry, Vec2 a1, Vec2 a2) {
    Vec2 d = a2 - a1, e = a1 - center;
    Vec2 md{d.x / (rx * rx), d.y / (ry * ry)};
    Vec2 me{e.x / (rx * rx), e.y / (ry * ry)};
    float A = d.x * md.x + d.y * md.y;
    float B = d.x * me.x + d.y * me.y;
    float C = e.x * me.x + e.y * me.y - 1;
    float D = B * B - A * C;
    if (D < 0) return Intersection_OUT_SIDE;
    if (D == 0) {
        float t = -B / A;
        return t >= 0 && t <= 1 ? Intersection_CUT : Intersection_OUT_SIDE;
    }
    float root = std::sqrt(D);
    float ta = (-B - root) / A, tb = (-B + root) / A;
    if ((ta >= 0 && ta <= 1) || (tb >= 0 && tb <= 1)) return Intersection_CUT;
    if ((ta < 0 && tb < 0) || (ta > 1 && tb > 1)) return Intersection_OUT_SIDE;
    return Intersection_IN_SIDE;
}

bool MathUtils::intersectEllipseRectangle(Vec2 c, float rx, float ry, const RectF& r) {
    for (const Side& side : Sides(r))
        if (intersectEllipseLine(c, rx, ry, side.a, side.b) == Intersection_CUT) return true;
    return false;
}

bool MathUtils::rectInsideEllipse(Vec2 c, float rx, float ry, const RectF& r) {
    for (const Side& side : Sides(r))
        if (intersectEllipseLine(c, rx, ry, side.a, side.b) != Intersection_IN_SIDE) return false;
    return true;
}

bool MathUtils::intersectOrOverlapEllipseRectangle(Vec2 c, float rx, float ry, const RectF& r,
                                                   float pFromAngle, float pToAngle,
                                                   bool pRightSide, bool drawBox) {
    (void)drawBox;
    if (!pRightSide) {
        pFromAngle += 180;
        pToAngle += 180;
    }
    if (pToAngle - pFromAngle != 360) {
        bool centreOnSide = pRightSide ? c.x < r.xMax() : c.x > r.xMin;
        if (!centreOnSide) return false;
        const Vec2 corners[4] = {
            {r.xMin, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMin, r.yMin}, {r.xMax(), r.yMin}};
        bool cornerInRange = false;
        for (Vec2 corner : corners)
            if (inAngle(c, corner, pFromAngle, pToAngle)) cornerInRange = true;
        if (!cornerInRange) return false;
    }
    for (const Side& side : Sides(r)) {
        int result = intersectEllipseLine(c, rx, ry, side.a, side.b);
        if (result == Intersection_CUT || result == Intersection_IN_SIDE) return true;
    }
    return false;
}

bool RandomExtension::RandomPercentage(float percent) {
    if (percent >= 100) return true;
    if (percent <= 0) return false;
    return Random::Value() * 100 <= percent;
}

int RandomExtension::RandomPercentage(const std::vector<float>& percentages) {
    if (percentages.size() == 1) return Random::Range(0.0f, 100.0f) <= percentages[0] ? 0 : 1;
    float x = Random::Range(0.0f, MathUtils::Sum(percentages));
    float s = 0;
    for (size_t k = 0; k < percentages.size(); ++k) {
        if (s <= x && x <= s + percentages[k]) return int(k) + 1;
        s += percentages[k];
    }
    return 0;
}

}  // namespace zelk
