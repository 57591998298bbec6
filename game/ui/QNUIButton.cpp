#include "game/ui/QNUIButton.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/services/GameHub.h"

namespace game {

namespace {
// A test or a fresh engine starts with the gate open, whatever the last run left.
const bool gateResetInstalled = [] {
    engine::Engine::AddResetHook("qnui-button-gate",
                                 [] { SettingQNUIButton::isClickAvaiable = true; });
    return true;
}();
}  // namespace

const UIAnimation* QNUIButtonBehavior::CopyPreset() {
    if (!uiAnimationData) return nullptr;
    switch (ButtonAnimationType) {
        case AnimationKind::Punch:
            PunchAnimation = uiAnimationData->animation;
            PunchAnimation.animationType = AnimationType::Punch;
            return &PunchAnimation;
        case AnimationKind::State:
            StateAnimation = uiAnimationData->animation;
            StateAnimation.animationType = AnimationType::State;
            return &StateAnimation;
        case AnimationKind::Animator:
            return nullptr;
    }
    return nullptr;
}

float QNUIButtonBehavior::GetTotalDuration() {
    const UIAnimation* a = CopyPreset();
    return a ? a->TotalDuration() : 0.0f;
}

void QNUIButtonBehavior::PlayAnimation(QNUIButton& button) {
    lastButton = &button;
    const UIAnimation* a = CopyPreset();
    if (!a) return;
    if (ButtonAnimationType == AnimationKind::Punch) {
        button.StopAnimations(AnimationType::Punch, true);
        // A punch swings about the start values, so a quick second tap does not drift.
        if (a->move.enabled) button.ResetPosition();
        if (a->rotate.enabled) button.ResetRotation();
        if (a->scale.enabled) button.ResetScale();
        UIAnimation punch = *a;
        punch.fade.enabled = false;  // there is no fade punch
        button.PlayAnimation(punch);
    } else {
        button.StopAnimations(AnimationType::State, true);
        button.PlayAnimation(*a);
    }
}

void QNUIButtonBehavior::PlayAnimation(QNUIButton& button, engine::Function<void()> onStart,
                                       engine::Function<void()> onComplete) {
    PlayAnimation(button);
    const UIAnimation* a = ButtonAnimationType == AnimationKind::Punch   ? &PunchAnimation
                           : ButtonAnimationType == AnimationKind::State ? &StateAnimation
                                                                         : nullptr;
    if (!uiAnimationData || !a || !a->IsEnabled()) return;
    const bool reset = ButtonAnimationType == AnimationKind::State && isType_State_Reset;
    engine::Ref<QNUIButton> target(&button);
    // The tween manager runs for the whole app: it serves as the framework's global runner.
    engine::Sequence s = engine::Tweens::CreateSequence();
    s.InsertCallback(a->StartDelay(),
                     [onStart = std::move(onStart)] {
                         if (onStart) onStart();
                     })
        .InsertCallback(a->TotalDuration() + 0.1,
                        [onComplete = std::move(onComplete), target, reset] {
                            if (reset && target) target->ResetToStartValues();
                            if (onComplete) onComplete();
                        })
        .SetUpdate(UIAnimationSettings::ignoreTimeScale);
}

engine::ui::Button* QNUIButton::StandardButton() {
    if (!m_button) {
        m_button = gameObject().GetComponent<engine::ui::Button>();
        if (!m_button) m_button = gameObject().AddComponent<engine::ui::Button>();
    }
    return m_button.Get();
}

bool QNUIButton::Interactable() {
    return StandardButton()->Interactable();
}

void QNUIButton::SetInteractable(bool value) {
    StandardButton()->SetInteractable(value);
}

void QNUIButton::Start() {
    OnPointerClickCallBack_Start.AddListener(
        [] {
            if (SoundManager* sound = GameHub::SoundIfAny()) sound->PlaySound_Click();
        },
        this);
}

void QNUIButton::OnPointerClick() {
    if (!UseOnPointerClick || !SettingQNUIButton::isClickAvaiable || !Interactable()) return;
    ++clicks;
    const float d = OnPointerClick_QNUIButtonBehavior.GetTotalDuration();
    if (!AllowMultipleClicks) DisableButton(d);
    if (BlockAllButtonClicks) DisableAllQNUIButton(d);
    OnPointerClickCallBack_Start.Invoke();
    OnPointerClick_QNUIButtonBehavior.PlayAnimation(*this);
    CallBack_OnPointerClick_Completed(d);
}

void QNUIButton::OnPointerDown(const engine::PointerEventData&) {
    if (UseOnPointerDown) OnPointerDownCallBack.Invoke();
}

void QNUIButton::OnPointerUp(const engine::PointerEventData&) {
    if (UseOnPointerUp) OnPointerUpCallBack.Invoke();
}

void QNUIButton::DisableButton(float duration) {
    if (!Interactable()) return;
    SetInteractable(false);
    disableRoutine = StartRoutine(DisableRoutine(duration));
    // A button that cannot run its wait (an inactive object) must not stay greyed out.
    if (!disableRoutine) SetInteractable(true);
}

void QNUIButton::DisableButton() {
    SetInteractable(false);
}

void QNUIButton::EnableButton() {
    SetInteractable(true);
}

void QNUIButton::DisableAllQNUIButton(float duration) {
    SettingQNUIButton::isClickAvaiable = false;
    blockAllRoutine = StartRoutine(BlockAllRoutine(duration));
    // A button that cannot run its wait (an inactive object) must not leave the gate shut.
    if (!blockAllRoutine) SettingQNUIButton::isClickAvaiable = true;
}

void QNUIButton::CallBack_OnPointerClick_Completed(float duration) {
    StartRoutine(CompletedRoutine(duration));
}

engine::Routine QNUIButton::DisableRoutine(float duration) {
    SetInteractable(false);
    if (UIAnimationSettings::ignoreTimeScale)
        co_await engine::WaitForSecondsRealtime{duration};
    else
        co_await engine::WaitForSeconds{duration};
    SetInteractable(true);
    disableRoutine = {};
}

engine::Routine QNUIButton::BlockAllRoutine(float duration) {
    if (UIAnimationSettings::ignoreTimeScale)
        co_await engine::WaitForSecondsRealtime{duration};
    else
        co_await engine::WaitForSeconds{duration};
    SettingQNUIButton::isClickAvaiable = true;
    blockAllRoutine = {};
}

engine::Routine QNUIButton::CompletedRoutine(float duration) {
    if (UIAnimationSettings::ignoreTimeScale)
        co_await engine::WaitForSecondsRealtime{duration};
    else
        co_await engine::WaitForSeconds{duration};
    OnPointerClickCallBack_Completed.Invoke();
}

void QNUIButton::OnDisable() {
    StopAnimations(AnimationType::Punch, true);
    StopAnimations(AnimationType::State, true);
    ResetToStartValues();
    if (disableRoutine) {
        StopRoutine(disableRoutine);
        disableRoutine = {};
        SetInteractable(true);
    }
    if (blockAllRoutine) {
        StopRoutine(blockAllRoutine);
        blockAllRoutine = {};
        SettingQNUIButton::isClickAvaiable = true;
    }
}

void QNUIButton::Inspect(nlohmann::json& fields) const {
    // Read without adding the standard button: describing the scene must not change it.
    const engine::ui::Button* button =
        m_button ? m_button.Get() : gameObject().GetComponent<engine::ui::Button>();
    fields["interactable"] = button ? button->Interactable() : true;
    fields["clicks"] = clicks;
    fields["clickGateOpen"] = SettingQNUIButton::isClickAvaiable;
}

}  // namespace game
