/*
 * Every helper ends in the overload taking an object pointer, and that is where a missing control
 * is dropped, so callers pass unset fields without checking.
 */
#include "game/ui/ControlReveal.h"

#include "game/ui/QNUIButton.h"
#include "game/ui/QNUIView.h"

namespace game {

engine::GameObject* ObjectOf(QNUIButton* button) {
    return button ? &button->gameObject() : nullptr;
}

engine::GameObject* ObjectOf(QNUIView* view) {
    return view ? &view->gameObject() : nullptr;
}

void ShowControl(engine::GameObject* object) {
    if (!object) return;
    if (auto* view = object->GetComponent<QNUIView>())
        view->ShowView();
    else
        object->SetActive(true);
}

void ShowControl(const engine::Ref<QNUIButton>& button) {
    ShowControl(ObjectOf(button.Get()));
}

void HideControl(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

void HideControl(const engine::Ref<QNUIButton>& button) {
    HideControl(ObjectOf(button.Get()));
}

engine::Sequence RestartRevealTimeline(engine::Sequence& previous, engine::GameObject& owner) {
    // Killed before the handle is overwritten, since afterwards `previous` no longer names the old
    // timeline.
    previous.Kill();
    previous = engine::Tweens::CreateSequence();
    previous.SetTarget(&owner).SetUpdate(true);
    return previous;
}

void ShowControlAt(engine::Sequence& timeline, double at, engine::Ref<QNUIButton> button) {
    // The Ref is captured by value, so the callback does not depend on the caller's variable.
    timeline.InsertCallback(at, [button] { ShowControl(button); });
}

}  // namespace game
