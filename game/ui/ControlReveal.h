// Showing and hiding a screen's controls, at once or at a set time: a control is shown through
// its QNUIView when it has one (which activates it and plays its show animation), else simply
// activated; hiding switches it off. Popups reveal their buttons a fixed time after they open
// on a timeline of their own, on the real clock, so a paused level (time scale 0) still
// reveals them. Every missing control is skipped.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

class QNUIButton;
class QNUIView;

// The object of a button or view; null for none.
engine::GameObject* ObjectOf(QNUIButton* button);
engine::GameObject* ObjectOf(QNUIView* view);

// Shows `object` through its view, or activates it when it has none.
void ShowControl(engine::GameObject* object);
void ShowControl(const engine::Ref<QNUIButton>& button);
// Switches `object` off.
void HideControl(engine::GameObject* object);
void HideControl(const engine::Ref<QNUIButton>& button);

// A new timeline owned by `owner`'s object on the real clock; `previous` is stopped first and
// replaced, so a popup opened again does not run two.
engine::Sequence RestartRevealTimeline(engine::Sequence& previous, engine::GameObject& owner);
// Shows `button` `at` seconds into `timeline` (nothing when it is gone by then).
void ShowControlAt(engine::Sequence& timeline, double at, engine::Ref<QNUIButton> button);

}  // namespace game
