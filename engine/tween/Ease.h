// Easing curves: map a tween's linear progress t (0 to 1) to the eased progress. These are
// Robert Penner's equations in their usual form; Back and Elastic take parameters.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Every ease, in declaration order (for tables and tools).
constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// The ease a tween uses when none is set: OutQuad, 1 - (1 - t)^2.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// How far Back eases pull beyond their ends (the standard 1.70158 gives a 10% overshoot).
constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Shape parameters of the eases that have them.
struct EaseParams {
    float overshoot = DEFAULT_OVERSHOOT;  // Back: strength of the pull beyond the ends
    float amplitude = 1.0f;               // Elastic: peak of the swing (values below 1 mean 1)
    float period = 0.0f;                  // Elastic: swing period in units of t; 0 = standard
};                                        // (0.3 for In/Out, 0.45 for InOut)

// The eased progress for linear progress t; t is clamped to 0..1, and every ease gives
// exactly 0 at t = 0 and exactly 1 at t = 1 (Back and Elastic leave 0..1 in between).
float EaseValue(Ease ease, float t, const EaseParams& params = {});

// The ease's name as written in code ("OutQuad").
const char* EaseName(Ease ease);

}  // namespace engine
