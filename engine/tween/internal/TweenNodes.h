// Private to the tween module: the nodes behind Tween and Sequence handles. Value tweens
// are templates (they interpolate the caller's type), so their node lives in a header.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a looping tween starts its next round: from the start again, back the way it came,
// or onward from where the last round ended (each round adds the change once more).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

namespace internal {

struct SequenceNode;

// Seconds given as float, read as the decimal the caller wrote (0.1f -> 0.1), so times
// summed in double land exactly where a caller adding the same decimals expects.
inline double Seconds(float value) {
    if (!(value > 0)) return 0;
    return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

// What every tween and sequence shares: set-up, callbacks and the play state.
struct TweenNode {
    virtual ~TweenNode() = default;

    // Captures start values when play first reaches the tween (after its delay).
    virtual void Startup() {}
    // Shows the state at `to` seconds into the looped part (0 .. duration * loops).
    // `lag` is how far the step's clock is already past `to` (handed to callbacks).
    virtual void MoveTimeline(double to, double lag) = 0;
    // Seconds of one round.
    virtual double RoundDuration() const { return duration; }

    // Seconds of all rounds, without the delay; infinite for endless loops.
    double LoopedDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : RoundDuration() * loops;
    }
    // Delay plus all rounds (what the tween occupies inside a sequence).
    double Span() const { return delay + LoopedDuration(); }
    // True when the tween was bound to a target that is now gone (or being destroyed).
    bool TargetGone() const {
        if (!hasTarget) return false;
        Object* o = target.Get();
        return !o || o->IsDestroying();
    }

    uint32_t slot = 0, generation = 0;
    Ref<Object> target;
    bool hasTarget = false;
    std::string id;
    SequenceNode* parent = nullptr;
    bool isSequence = false;

    double delay = 0;
    double duration = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    EaseParams easeParams;
    bool unscaled = false, autoKill = true, relative = false;
    engine::Function<void()> onStart, onUpdate, onComplete, onKill;

    double delayElapsed = 0;
    double position = 0;  // seconds into the looped part
    double credit = 0;    // time owed from the callback that created this tween
    int64_t bornFrame = -1;
    uint32_t epoch = 0;  // bumped by Restart, Complete and Kill: a running step stops
    bool delayDone = false, started = false, playing = true, complete = false, killed = false;
};

// Interpolation of one value type; Lerp(a, b, 1) must give b exactly.
template <class T>
struct ValueOps;
template <>
struct ValueOps<float> {
    static float Lerp(float a, float b, float e) { return a + (b - a) * e; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Mul(float a, float s) { return a * s; }
};
template <>
struct ValueOps<Vec2> {
    static Vec2 Lerp(Vec2 a, Vec2 b, float e) { return a + (b - a) * e; }
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
    static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
    static Vec2 Mul(Vec2 a, float s) { return a * s; }
};
template <>
struct ValueOps<Vec3> {
    static Vec3 Lerp(Vec3 a, Vec3 b, float e) { return a + (b - a) * e; }
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
    static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
    static Vec3 Mul(Vec3 a, float s) { return a * s; }
};
template <>
struct ValueOps<Color> {
    static Color Lerp(Color a, Color b, float e) { return Add(a, Mul(Sub(b, a), e)); }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

// The eased progress of a value tween at `to` seconds into its looped part, and the round.
struct Progress {
    float eased;
    int round;
};
Progress ProgressAt(const TweenNode& n, double to);

// Tweens one value from what the getter reads at start-up to `endValue`.
template <class T>
struct ValueNode : TweenNode {
    engine::Function<T()> getter;
    engine::Function<void(T)> setter;
    T endValue{}, startValue{}, change{};
    bool fromSet = false;  // From(): the start is given, the end is read at start-up

    void Startup() override {
        if (fromSet) return;
        startValue = getter();
        if (relative) endValue = ValueOps<T>::Add(startValue, endValue);
        change = ValueOps<T>::Sub(endValue, startValue);
    }
    void MoveTimeline(double to, double) override {
        Progress p = ProgressAt(*this, to);
        T v;
        if (p.eased == 1 && p.round == 0)
            v = endValue;  // land exactly, whatever float rounding would give
        else if (p.eased == 0 && p.round == 0)
            v = startValue;
        else
            v = ValueOps<T>::Add(startValue,
                                 ValueOps<T>::Mul(change, static_cast<float>(p.round) + p.eased));
        setter(v);
    }
};

// Tweens Euler angles (degrees); the setter turns them into a rotation.
struct RotationNode : ValueNode<Vec3> {
    bool shortest = true;  // take the short way round on each axis
    bool zOnly = false;    // turn about the view axis only; x and y stay as they start
    void Startup() override;
};

// A decaying oscillation about the start value that ends exactly where it began.
struct PunchNode : TweenNode {
    engine::Function<Vec3()> getter;
    engine::Function<void(Vec3)> setter;
    Vec3 punch{}, startValue{};
    int vibrato = 10;
    float elasticity = 1;

    void Startup() override { startValue = getter(); }
    void MoveTimeline(double to, double) override;
};

// A timeline of nested tweens and callbacks at fixed times.
struct SequenceNode : TweenNode {
    struct Child {
        double start;
        TweenNode* node;
    };
    struct Callback {
        double time;
        engine::Function<void()> fn;
    };
    std::vector<Child> children;  // sorted by start at start-up (ties keep insertion order)
    std::vector<Callback> callbacks;
    double lastAppendStart = 0;  // where Join places its tween
    // Play head inside the current round.
    int round = 0;
    double roundTime = 0;
    bool inclusive = true;  // items exactly at roundTime have not been passed yet

    double RoundDuration() const override { return duration; }
    void Startup() override;
    void MoveTimeline(double to, double lag) override;
    void MoveInRound(double t, double lag);
    void AdvanceChildren(double from, double to, bool fromInclusive, double lag);
    void Rewind();
};

// The manager's entry points used by the handles and templates.
struct HandleId {
    uint32_t slot = 0, generation = 0;
};
HandleId Register(std::unique_ptr<TweenNode> node, Object* target);
TweenNode* Lookup(HandleId id);  // null once the tween ended or was killed
// Fires a callback with the manager's bookkeeping (lag credit for tweens it creates).
void Fire(const engine::Function<void()>& fn, double lag);

}  // namespace internal
}  // namespace engine
