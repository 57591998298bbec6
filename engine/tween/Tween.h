// Tweens: values that move from where they are to a target over time, on an ease, and
// sequences that place tweens and callbacks on one timeline.
//
//     Tweens::Scale(objGroup, 1.1f, 0.1f).SetEase(Ease::OutQuad);
//     Sequence s = Tweens::CreateSequence();
//     s.Insert(0, Tweens::Scale(objGroup, 1.1f, 0.1f))
//      .Insert(0.1, Tweens::Scale(objGroup, 1.0f, 0.2f).SetEase(Ease::InQuad))
//      .InsertCallback(0.1, [] { PlayWind(); })
//      .OnComplete([] { Landed(); });
//
// The manager owns every tween; a Tween or Sequence is a small handle that reads as
// inactive once its tween ended or was killed, and whose calls then do nothing.
//
// Targets. A tween made by a shortcut is bound to the GameObject of its transform; a
// generic To may name any object or component. When the target is destroyed (or marked
// for destruction) the tween ends quietly: no callback of any kind runs, nothing is written.
// KillTweensOf(target) stops every top-level tween and sequence bound to that target.
//
// Start values are read when play first reaches a tween: after its delay, or, inside a
// sequence, when the sequence's play head arrives at it. So a tween appended after another
// of the same value starts from where the first one ended.
//
// Defaults: ease OutQuad, no delay, one round, game (scaled) time, killed on completion.
//
// Loops. SetLoops(n) plays n rounds (-1 forever); the delay comes once, before the first.
// Restart jumps back to the start; Yoyo plays every second round backwards (the ease is
// mirrored in time, so the way back retraces the way out); Incremental starts each round
// where the last one ended. A sequence with Incremental loops restarts like Restart.
// Complete() on an endless tween finishes the round under way and stops there.
//
// Update order inside one step (Tweens::Step, the frame's tween phase):
//  1. Tweens run in the order they were created. A tween created during a frame starts in
//     the next frame's step (the current frame's time elapsed before it existed); a tween
//     created outside a frame (set-up, tests) runs in the next step.
//  2. A tween created inside a tween callback waits for the next step, and is then credited
//     with the time by which the step had already passed the callback's moment, so chains
//     built in OnComplete keep exact time over any frame rate.
//  3. For each tween: its target is checked; its delay is used up; on first play OnStart
//     fires and start values are read; the values are written; OnUpdate fires; when the
//     last round ends OnComplete fires, then (auto-kill) OnKill, and it is removed.
//  4. A sequence moves its play head through every callback and nested tween it passes in
//     time order, even when one step jumps over several: callbacks fire exactly once per
//     pass, and nested tweens that are jumped over take their final values. Rounds of a
//     looping sequence are walked one by one. Yoyo rounds fire callbacks when passed on the
//     way back too. Rewinding (Restart, a Restart round) fires nothing.
//  5. Killing (from anywhere, including a callback of the tween itself) takes effect at
//     once; the slot is reclaimed at the end of the step.
//
// Nested tweens belong to their sequence: they take the sequence's clock, cannot loop
// forever (an endless count plays one round), and are paused, completed or killed only
// through the sequence (calls on their own handles log a warning). Their OnStart,
// OnUpdate and OnComplete fire as the play head passes them (OnComplete once per forward
// pass); OnKill does not fire for them. KillTweensOf reaches top-level tweens only: give a
// sequence SetTarget to stop it with the object it animates. A nested tween whose target is
// gone is skipped; the rest of its sequence plays on.
//
// Durations and delays given as float are read as the decimal written (0.1f is 0.1 s), and
// timelines add up in double, so a 0.1 s step sequence lands on its callbacks exactly.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Function.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/internal/TweenNodes.h"

namespace engine {

class Transform;
class Sequence;

// How a rotation tween reaches its end angles: the short way round (each axis turns at
// most 180 degrees), or by interpolating the angle numbers as given, so -360 from 0 makes a
// full turn and 36 - 1800 turns five times and more.
enum class RotateMode : uint8_t { Shortest, BeyondFullTurn };

// What Tween and Sequence handles share. Every call on a handle whose tween has ended
// does nothing (setters) or reports the ended state (queries).
template <class Self>
class TweenHandle {
  public:
    // Seconds (of the tween's clock) to wait before the first round.
    Self& SetDelay(float seconds) {
        return Set([&](auto& n) { n.delay = internal::Seconds(seconds); });
    }
    // Number of rounds (-1 forever, 0 means 1) and how each next round begins.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Set([&](auto& n) {
            n.loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            n.loopType = type;
        });
    }
    // The easing curve of each round (sequences run their timeline linearly and ignore it).
    Self& SetEase(Ease ease) {
        return Set([&](auto& n) { n.ease = ease; });
    }
    // The ease with its Back overshoot (standard 1.70158).
    Self& SetEase(Ease ease, float overshoot) {
        return Set([&](auto& n) {
            n.ease = ease;
            n.easeParams.overshoot = overshoot;
        });
    }
    // The ease with explicit shape parameters (Elastic amplitude and period).
    Self& SetEase(Ease ease, EaseParams params) {
        return Set([&](auto& n) {
            n.ease = ease;
            n.easeParams = params;
        });
    }
    // Runs on real (unscaled) time when true, so it plays while timeScale is 0.
    Self& SetUpdate(bool unscaledTime) {
        return Set([&](auto& n) { n.unscaled = unscaledTime; });
    }
    // Whether the tween is killed when it completes (default true). A kept tween can be
    // restarted and stays until killed or its target is destroyed.
    Self& SetAutoKill(bool value) {
        return Set([&](auto& n) { n.autoKill = value; });
    }
    // Treats the end value as an offset from the start value read at start-up.
    Self& SetRelative(bool value = true) {
        return Set([&](auto& n) { n.relative = value; });
    }
    // Binds the tween to an object or component (KillTweensOf, quiet end on destruction).
    Self& SetTarget(Object* target) {
        return Set([&](auto& n) {
            n.target = Ref<Object>(target);
            n.hasTarget = target != nullptr;
        });
    }
    // A name for KillById and the id form of KillTweensOf.
    Self& SetId(std::string_view id) {
        return Set([&](auto& n) { n.id = std::string(id); });
    }
    // Called once, when play first reaches the tween (after its delay).
    Self& OnStart(engine::Function<void()> fn) {
        return Set([&](auto& n) { n.onStart = std::move(fn); });
    }
    // Called after every step that moved the tween.
    Self& OnUpdate(engine::Function<void()> fn) {
        return Set([&](auto& n) { n.onUpdate = std::move(fn); });
    }
    // Called when the last round ends (or Complete() is called).
    Self& OnComplete(engine::Function<void()> fn) {
        return Set([&](auto& n) { n.onComplete = std::move(fn); });
    }
    // Called when the tween is killed, by a call or by auto-kill after completing.
    Self& OnKill(engine::Function<void()> fn) {
        return Set([&](auto& n) { n.onKill = std::move(fn); });
    }

    // Stops time for the tween (its delay too) until Play().
    void Pause();
    // Lets a paused tween run again.
    void Play();
    // Back to the start values and the start of the delay, playing.
    void Restart();
    // Jumps to the end: values at their ends, remaining sequence callbacks in order, then
    // OnComplete (and the kill, when auto-killed).
    void Complete();
    // Ends the tween; with `complete` it first jumps to the end as Complete() does.
    void Kill(bool complete = false);

    // True until the tween is killed (or ends by auto-kill or its target's destruction).
    bool IsActive() const { return Node() != nullptr; }
    // True while active, not paused and not completed (also during the delay).
    bool IsPlaying() const;
    // True once the last round has ended (for tweens kept with SetAutoKill(false)).
    bool IsComplete() const;
    // Seconds played into the looped part (the delay not counted).
    double Elapsed() const;
    // Seconds of one round (for a sequence: its timeline).
    double Duration() const;
    // The weak id behind the handle (for the module's own shortcuts).
    internal::HandleId Id() const { return handle; }

  protected:
    friend class Sequence;
    internal::TweenNode* Node() const { return internal::Lookup(handle); }
    template <class Fn>
    Self& Set(Fn&& fn) {
        if (auto* n = Node()) fn(*n);
        return static_cast<Self&>(*this);
    }
    internal::HandleId handle;
};

// A handle to one value tween.
class Tween : public TweenHandle<Tween> {
  public:
    Tween() = default;
    explicit Tween(internal::HandleId id) { handle = id; }
    // Starts from `startValue` (absolute, or an offset with SetRelative) and moves to the
    // value the target has now; the start is written at once.
    template <class T>
    Tween& From(T startValue) {
        if (auto* n = dynamic_cast<internal::ValueNode<T>*>(Node())) {
            T now = n->getter();
            n->startValue = n->relative ? internal::ValueOps<T>::Add(now, startValue) : startValue;
            n->endValue = now;
            n->change = internal::ValueOps<T>::Sub(n->endValue, n->startValue);
            n->fromSet = true;
            n->setter(n->startValue);
        }
        return *this;
    }
};

// A handle to a sequence: a timeline that owns the tweens placed on it. Items can only be
// added before the sequence first plays.
class Sequence : public TweenHandle<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(internal::HandleId id) { handle = id; }

    // Places `tween` at the end of the timeline.
    template <class H>
    Sequence& Append(const TweenHandle<H>& tween) {
        return Place(tween.handle, Where::End, 0);
    }
    // Places `tween` at the same time as the last appended or inserted tween.
    template <class H>
    Sequence& Join(const TweenHandle<H>& tween) {
        return Place(tween.handle, Where::Join, 0);
    }
    // Places `tween` at `time` seconds from the timeline's start.
    template <class H>
    Sequence& Insert(double time, const TweenHandle<H>& tween) {
        return Place(tween.handle, Where::At, time);
    }
    // Places `tween` at the start, moving everything else later by its length.
    template <class H>
    Sequence& Prepend(const TweenHandle<H>& tween) {
        return Place(tween.handle, Where::Start, 0);
    }
    // Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(double seconds);
    // Adds `seconds` of nothing at the start.
    Sequence& PrependInterval(double seconds);
    // Calls `fn` when the play head reaches the current end of the timeline.
    Sequence& AppendCallback(engine::Function<void()> fn);
    // Calls `fn` when the play head reaches `time` seconds.
    Sequence& InsertCallback(double time, engine::Function<void()> fn);

  private:
    enum class Where { End, Join, At, Start };
    Sequence& Place(internal::HandleId child, Where where, double time);
};

// The tween manager's face: creating tweens, stepping them, stopping them.
class Tweens {
  public:
    // Tweens a value between getter and setter to `endValue` over `duration` seconds.
    // T is float, Vec2, Vec3 or Color (taken from `endValue`).
    template <class T>
    static Tween To(std::type_identity_t<engine::Function<T()>> getter,
                    std::type_identity_t<engine::Function<void(T)>> setter, T endValue,
                    float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), endValue, duration);
    }
    // The same, bound to `target` (an object or a component): the tween ends quietly when
    // the target is destroyed. This is how widgets add their shortcuts (alpha, fill...).
    template <class T>
    static Tween To(Object* target, std::type_identity_t<engine::Function<T()>> getter,
                    std::type_identity_t<engine::Function<void(T)>> setter, T endValue,
                    float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> ||
                          std::is_same_v<T, Vec3> || std::is_same_v<T, Color>,
                      "tweens interpolate float, Vec2, Vec3 or Color");
        ENGINE_ASSERT(getter && setter, "Tweens::To: a tween needs both its getter and setter");
        ENGINE_ASSERT(std::isfinite(duration), "Tweens::To: the duration is not a number");
        auto node = std::make_unique<internal::ValueNode<T>>();
        // Without a getter or setter the tween runs its time and moves nothing.
        node->getter = getter ? std::move(getter) : [endValue] { return endValue; };
        node->setter = setter ? std::move(setter) : [](T) {};
        node->endValue = endValue;
        node->duration = internal::Seconds(duration);
        return Tween(internal::Register(std::move(node), target));
    }

    // World position, in world units.
    static Tween Move(Transform& t, Vec3 end, float duration);
    static Tween MoveX(Transform& t, float end, float duration);
    static Tween MoveY(Transform& t, float end, float duration);
    // Position relative to the parent.
    static Tween LocalMove(Transform& t, Vec3 end, float duration);
    static Tween LocalMoveX(Transform& t, float end, float duration);
    static Tween LocalMoveY(Transform& t, float end, float duration);
    // Local scale; the float form scales all three axes alike.
    static Tween Scale(Transform& t, Vec3 end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    // World rotation to Euler angles in degrees; the float form turns about the axis
    // facing the viewer (z) and keeps the other two angles.
    static Tween Rotate(Transform& t, Vec3 endDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform& t, float endDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    // Local rotation, likewise. With SetRelative the angles are a turn added to the start.
    static Tween LocalRotate(Transform& t, Vec3 endDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform& t, float endDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);

    // Punches: the local position, rotation (Euler degrees) or scale swings out by `punch`
    // and back with decaying swings, ending exactly at the start value. `vibrato` is swings
    // per second; `elasticity` (0 to 1) is how far each backward swing passes the start, as a
    // share of the forward one. Shape: offset(u) = punch * (1 - u) * sin(pi * n * u), where u
    // is the eased progress and n = max(2, round(vibrato * duration)) half-swings; the
    // backward half-swings are scaled by the elasticity.
    static Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchRotation(Transform& t, float punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // An empty sequence, playing from the next step.
    static Sequence CreateSequence();

    // Stops every top-level tween and sequence bound to `target`; with `complete` each
    // first jumps to its end (OnComplete fires). Returns how many were stopped.
    static int KillTweensOf(Object* target, bool complete = false);
    static int KillTweensOf(Transform& t, bool complete = false);
    // The same, only for those with the given id.
    static int KillTweensOf(Object* target, std::string_view id, bool complete);
    // Stops every top-level tween with the given id.
    static int KillById(std::string_view id, bool complete = false);
    // Stops everything, with or without completing.
    static int KillAll(bool complete = false);
    // Whether some active top-level tween is bound to `target`.
    static bool IsTweening(Object* target);
    // How many top-level tweens and sequences are active.
    static int ActiveCount();

    // Advances every tween: scaled tweens by `deltaTime`, unscaled ones by `unscaledDelta`
    // (seconds). The frame loop calls this with the frame's clocks.
    static void Step(double deltaTime, double unscaledDelta);
    // Drops every tween without callbacks (the engine's reset).
    static void Clear();
};

}  // namespace engine
