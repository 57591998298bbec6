// QNUIButton: the component behind every tappable control of the game's screens. A tap that
// passes the gates plays the click sound and a short punch or state animation, blocks double
// taps (on this button, and by default on every button at once) for the animation's time, and
// only when that time has run out calls the completed listeners, where screens do their work:
//
//     btnClose->OnPointerClickCallBack_Completed.AddListener([this] { TouchClose(); }, this);
//
// The interactable flag lives on the engine's standard Button on the same object (added when
// missing), which also dims a greyed-out control and keeps taps from passing through it.
// Waits run on the real clock while UIAnimationSettings::ignoreTimeScale is on (the default),
// so the buttons of a paused game keep working.
//
// When the button's object is deactivated (its popup closes) its animations jump to their
// ends, it returns to its start values, a running disable or block-all wait is cut short
// (the button interactable again, the global gate open), and the completed listeners of a tap
// still waiting are not called.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Function.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Inspectable.h"
#include "game/ui/UIAnimation.h"

namespace engine::ui {
class Button;
}

namespace game {

class QNUIButton;

// Settings shared by every button.
struct SettingQNUIButton {
    // The global click gate: while false every QNUIButton ignores taps.
    static inline bool isClickAvaiable = true;
};

// The tap animation of a button.
struct QNUIButtonBehavior {
    enum class AnimationKind { Punch = 0, State = 1, Animator = 2 };

    AnimationKind ButtonAnimationType = AnimationKind::Punch;
    bool isType_State_Reset = false;  // the callback form resets the button after a state
    std::shared_ptr<const UIAnimationData> uiAnimationData;  // the preset
    UIAnimation PunchAnimation, StateAnimation;  // working copies, made afresh on each use
    engine::Ref<QNUIButton> lastButton;          // the button it last animated

    // The tap animation's total duration in seconds: the preset's for Punch and State (0
    // without a preset), 0 for any other kind.
    float GetTotalDuration();
    // Plays the tap animation on `button`.
    void PlayAnimation(QNUIButton& button);
    // Plays it and, on the framework's global routine runner, calls `onStart` after the start
    // delay and `onComplete` 0.1 s after its end (a State with isType_State_Reset first resets
    // the button to its start values). Nothing is called for a missing or disabled animation.
    void PlayAnimation(QNUIButton& button, engine::Function<void()> onStart,
                       engine::Function<void()> onComplete);

  private:
    const UIAnimation* CopyPreset();
};

class QNUIButton : public UIComponentBase,
                   public engine::PointerClickHandler,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::Inspectable {
  public:
    bool AllowMultipleClicks = false;  // false: a tap disables this button for the animation
    bool BlockAllButtonClicks = true;  // true: a tap closes the global gate for the animation
    bool UseOnPointerClick = true;
    QNUIButtonBehavior OnPointerClick_QNUIButtonBehavior;
    engine::Event<> OnPointerClickCallBack_Start;
    engine::Event<> OnPointerClickCallBack_Completed;
    bool UseOnPointerDown = false;
    engine::Event<> OnPointerDownCallBack;
    bool UseOnPointerUp = false;
    engine::Event<> OnPointerUpCallBack;

    // The standard button's interactable flag (screens grey out controls with it).
    bool Interactable();
    void SetInteractable(bool value);

    // The tap (also reached from the engine's pointer-click notification).
    void OnPointerClick();
    // Makes the button not interactable for `duration` seconds, when it is interactable now.
    void DisableButton(float duration);
    // Only clears, or only sets, the interactable flag.
    void DisableButton();
    void EnableButton();
    // Closes the global gate for `duration` seconds.
    void DisableAllQNUIButton(float duration);
    // Calls the completed listeners after `duration` seconds.
    void CallBack_OnPointerClick_Completed(float duration);
    void TouchClick() {}

    // Taps that passed the gates so far (what automation reads back).
    int ClickCount() const { return clicks; }

    void OnPointerClick(const engine::PointerEventData&) override { OnPointerClick(); }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    const char* InspectName() const override { return "QNUIButton"; }
    void Inspect(nlohmann::json& fields) const override;

    // The engine button holding the interactable flag (added when the object has none).
    engine::ui::Button* StandardButton();

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    // The waits below run on the clock the UI animation settings choose.
    engine::Routine DisableRoutine(float duration);
    engine::Routine BlockAllRoutine(float duration);
    engine::Routine CompletedRoutine(float duration);
    engine::Ref<engine::ui::Button> m_button;
    engine::RoutineHandle disableRoutine, blockAllRoutine;
    int clicks = 0;
};

}  // namespace game
