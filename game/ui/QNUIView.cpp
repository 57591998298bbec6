#include "game/ui/QNUIView.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

const char* VisibilityName(QNUIView::Visibility v) {
    switch (v) {
        case QNUIView::Visibility::Visible:
            return "Visible";
        case QNUIView::Visibility::NotVisible:
            return "NotVisible";
        case QNUIView::Visibility::Hiding:
            return "Hiding";
        case QNUIView::Visibility::Showing:
            return "Showing";
    }
    return "Visible";
}

void QNUIViewBehavior::Init() {
    // Without a preset every channel stays off: the behaviour then counts as not enabled.
    Animation = uIAnimationData ? uIAnimationData->animation : UIAnimation{};
}

void QNUIView::Awake() {
    UIComponentBase::Awake();
    if (UseShowBehavior) ShowBehavior.Init();
    if (UseHideBehavior) HideBehavior.Init();
}

void QNUIView::ShowView() {
    gameObject().SetActive(true);
    if (!UseShowBehavior || !ShowBehavior.Animation.IsEnabled() || IsShowing()) return;
    showSerial = ++lastSerial;
    showRoutine = StartRoutine(ShowEnumerator());
}

void QNUIView::HideView() {
    if (!UseHideBehavior) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    if (!HideBehavior.Animation.IsEnabled() || IsHiding()) return;
    hideSerial = ++lastSerial;
    hideRoutine = StartRoutine(HideEnumerator());
}

engine::Routine QNUIView::ShowEnumerator() {
    return Play(true, showSerial);
}

engine::Routine QNUIView::HideEnumerator() {
    return Play(false, hideSerial);
}

engine::Routine QNUIView::Play(bool show, uint64_t serial) {
    QNUIViewBehavior& b = show ? ShowBehavior : HideBehavior;
    const UIAnimation& a = b.Animation;
    // Only this call's animation plays from here on: tweens of its own kind jump to their
    // ends, those of the other kind stop where they are (the later call decides the outcome).
    StopAnimations(a.animationType, true);
    StopAnimations(
        show ? HideBehavior.Animation.animationType : ShowBehavior.Animation.animationType, false);
    if (!a.move.enabled) ResetPosition();
    if (!a.rotate.enabled) ResetRotation();
    if (!a.scale.enabled) ResetScale();
    if (!a.fade.enabled) ResetAlpha();
    PlayAnimation(a);
    m_visibility = show ? Visibility::Showing : Visibility::Hiding;

    const double start = engine::Time::RealtimeSinceStartup();
    const double total = a.TotalDuration();
    const double delay = a.StartDelay();
    const double limit = show ? total + SHOW_GRACE : total;
    double elapsed = 0;
    bool started = false;
    while (elapsed <= limit) {
        elapsed = engine::Time::RealtimeSinceStartup() - start;
        if (!started && elapsed > delay) {
            started = true;
            b.onCallback_Start.Invoke();
        }
        co_await engine::NextFrame{};
    }
    Finish(show, serial);
}

void QNUIView::Finish(bool show, uint64_t serial) {
    QNUIViewBehavior& b = show ? ShowBehavior : HideBehavior;
    // The routine's clock is the wall clock, the tweens' the capped frame clock: after a long
    // frame the tweens may lag behind, so they jump to their ends before anyone is told.
    const bool latest = serial == lastSerial;
    if (latest) StopAnimations(b.Animation.animationType, true);
    b.onCallback_Completed.Invoke();
    (show ? showRoutine : hideRoutine) = {};
    if (!latest) return;  // a later ShowView or HideView decides the end state
    m_visibility = show ? Visibility::Visible : Visibility::NotVisible;
    if (!show) gameObject().SetActive(false);
}

void QNUIView::OnDisable() {
    // A running routine ends with the object: say so in the state, so that the next call is
    // not refused as "already showing" or "already hiding".
    if (showRoutine || hideRoutine) {
        showRoutine = {};
        hideRoutine = {};
        // The latest call's animation jumps to its end last, so its values are the ones kept.
        const bool showLatest = showSerial > hideSerial;
        StopAnimations((showLatest ? HideBehavior : ShowBehavior).Animation.animationType, true);
        StopAnimations((showLatest ? ShowBehavior : HideBehavior).Animation.animationType, true);
        m_visibility = Visibility::NotVisible;
    }
}

void QNUIView::Inspect(nlohmann::json& fields) const {
    fields["visibility"] = VisibilityName(m_visibility);
    fields["useShow"] = UseShowBehavior;
    fields["useHide"] = UseHideBehavior;
}

}  // namespace game
