// The small steps the meta popups reveal their buttons with: a button is switched off when its
// popup opens and shown (through its QNUIView when it has one) at a fixed time after. The
// timelines run on the real clock, so a paused level (time scale 0) still reveals them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/ui/QNUIButton.h"
#include "game/ui/QNUIView.h"

namespace game::reveal {

// Switches `button` off (nothing when it is gone).
inline void Hide(const engine::Ref<QNUIButton>& button) {
    if (auto* b = button.Get()) b->gameObject().SetActive(false);
}

// Activates `button` and plays its view's show animation.
inline void Show(const engine::Ref<QNUIButton>& button) {
    auto* b = button.Get();
    if (!b) return;
    b->gameObject().SetActive(true);
    if (auto* view = b->gameObject().GetComponent<QNUIView>()) view->ShowView();
}

// A new timeline owned by `owner`'s object on the real clock; `previous` is stopped first, so
// a popup opened again does not run two.
inline engine::Sequence Restart(engine::Sequence& previous, engine::GameObject& owner) {
    previous.Kill();
    previous = engine::Tweens::CreateSequence();
    previous.SetTarget(&owner).SetUpdate(true);
    return previous;
}

// Shows `button` `at` seconds into `timeline`.
inline void ShowAt(engine::Sequence& timeline, float at, engine::Ref<QNUIButton> button) {
    timeline.InsertCallback(at, [button] { Show(button); });
}

}  // namespace game::reveal
