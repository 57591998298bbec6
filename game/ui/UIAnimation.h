// The UI animation framework the toolkit's views and buttons play: animation descriptions
// (four channels: move, rotate, scale, fade), named presets, the component base that records
// a UI object's start values, and the players that turn a description into tweens of the
// engine's tween module.
//
// Channel values, for show, hide and state animations:
//   move    `from` and `to` are offsets added to the start position (canvas units for UI
//           objects, which move by their anchored position; local units otherwise);
//   rotate  `from` and `to` are Euler angles in degrees added to the start rotation;
//   scale   `from` and `to` are factors of the start scale, per axis;
//   fade    `from.x` and `to.x` are factors of the start alpha.
// A show animation usually ends at (0, 0, 1, 1) - the start values - and a hide starts there.
// For punch animations `to` is the punch (offset, degrees, or scale added) and `vibrato` and
// `elasticity` shape the swings; a punch always ends at the start value. A state animation
// goes from the start values to the channel's `to` and stays there.
//
// Every tween a player makes is bound to the animated object and named after the animation's
// kind ("Show", "Hide", "Punch", "State"), so StopAnimations(kind) reaches exactly those.
// They play on the real clock while UIAnimationSettings::ignoreTimeScale is on (the default),
// so a paused game (time scale 0) still animates its popups and buttons.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace game {

// What an animation is for; players stop and name tweens by it.
enum class AnimationType { Show, Hide, Punch, State, Loop };

// The name of a kind, as tweens carry it ("Show").
const char* AnimationTypeName(AnimationType type);

// One channel of an animation description.
struct UIAnimationChannel {
    bool enabled = false;
    float startDelay = 0;  // seconds after the animation starts
    float duration = 0;    // seconds
    engine::Ease ease = engine::Ease::OutQuad;
    engine::Vec3 from{};  // see the file comment for each channel's meaning
    engine::Vec3 to{};
    int vibrato = 10;      // punches: swings per second
    float elasticity = 1;  // punches: 0..1, how far each swing passes back over the start
    // Seconds from the animation's start to this channel's end.
    float EndTime() const { return startDelay + duration; }
};

// An animation description: its kind and four channels.
struct UIAnimation {
    AnimationType animationType = AnimationType::Show;
    UIAnimationChannel move{}, rotate{}, scale{}, fade{};

    // At least one channel is enabled.
    bool IsEnabled() const;
    // The earliest start delay of the enabled channels (0 when none is enabled), seconds.
    float StartDelay() const;
    // Seconds from the start to the end of the last enabled channel: the start delay plus the
    // longest channel, 0 when none is enabled.
    float TotalDuration() const;
};

// A preset asset: a named description that views and buttons copy from.
struct UIAnimationData {
    std::string name{};
    UIAnimation animation{};
};

// The preset library: named descriptions shared by the screens. The built-in presets:
//   "Show/PopIn"     scale 0 -> 1 (OutBack, 0.3 s) and fade 0 -> 1 (0.2 s)
//   "Hide/PopOut"    scale 1 -> 0 (InBack, 0.25 s) and fade 1 -> 0 (0.25 s)
//   "Show/SlideUp"   move from 600 units below (OutQuad, 0.35 s), fade 0 -> 1 (0.25 s)
//   "Hide/SlideDown" move 600 units down (InQuad, 0.3 s), fade 1 -> 0 (0.3 s)
//   "Show/Fade"      fade 0 -> 1 (0.25 s);  "Hide/Fade"  fade 1 -> 0 (0.2 s)
//   "Punch/Button"   scale punch -0.1 (0.2 s, vibrato 10, elasticity 1)
//   "State/Press"    scale to 0.92 (0.1 s)
class UIAnimations {
  public:
    // The preset of that name, or null (with one log line) when there is none.
    static std::shared_ptr<const UIAnimationData> Preset(std::string_view name);
    // Adds or replaces a preset (scene content may define its own).
    static void Register(std::string name, const UIAnimation& animation);
};

// The framework's global settings.
struct UIAnimationSettings {
    // UI animations and the buttons' waits run on the real clock, ignoring the time scale.
    static inline bool ignoreTimeScale = true;
};

// The base of animated UI components: records the object's start position, rotation, scale
// and alpha when it is created, offers resets to them, and reads and writes the four animated
// values the same way for every player. Alpha lives on a CanvasGroup on the object (added when
// missing), so a fade reaches every graphic below it.
class UIComponentBase : public engine::Component {
  public:
    engine::Vec3 startPosition{};
    engine::Vec3 startRotation{};  // Euler degrees
    engine::Vec3 startScale{1, 1, 1};
    float startAlpha = 1;

    // Records the current values as the start values (done when the object is created).
    void RecordStartValues();
    void ResetPosition() { SetAnimPosition(startPosition); }
    void ResetRotation() { SetAnimRotation(startRotation); }
    void ResetScale() { SetAnimScale(startScale); }
    void ResetAlpha() { SetAnimAlpha(startAlpha); }
    void ResetToStartValues();

    // The animated values: anchored position (x, y) and local z for UI objects, else the local
    // position; local Euler angles; local scale; the CanvasGroup's alpha.
    engine::Vec3 AnimPosition() const;
    void SetAnimPosition(engine::Vec3 p);
    engine::Vec3 AnimRotation() const;
    void SetAnimRotation(engine::Vec3 degrees);
    engine::Vec3 AnimScale() const;
    void SetAnimScale(engine::Vec3 s);
    float AnimAlpha() const;
    void SetAnimAlpha(float a);

    // Plays `animation` from the start values: each enabled channel tweens from its `from` to
    // its `to` (show, hide, state: see the file comment) or punches (punch).
    void PlayAnimation(const UIAnimation& animation);
    // Stops the tweens of that kind running on this object; with `complete` they jump to
    // their ends first. Returns how many were stopped.
    int StopAnimations(AnimationType type, bool complete);

  protected:
    void Awake() override;

  private:
    engine::ui::CanvasGroup* Group() const;
    engine::ui::RectTransform* Rect() const;
    mutable engine::Ref<engine::ui::CanvasGroup> group;
};

}  // namespace game
