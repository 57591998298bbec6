// QNUIView: the animated view that every popup panel and every animated piece of a screen
// carries. ShowView activates the object and plays the show animation; HideView plays the hide
// animation and deactivates the object at its end. Listeners learn when an animation has
// started (after its start delay) and when its time has run out:
//
//     view->HideBehavior.onCallback_Completed.AddListener([this] { ResumeGame(); }, this);
//     view->HideView();
//
// The routines measure real time (a paused game still opens and closes its popups). Neither
// call ever invokes a listener within itself; a completed listener of a hide still finds the
// object active and IsHiding() true, and the object is deactivated right after the listeners.
//
// Show and hide running together. A show started while a hide runs (or the reverse) leaves the
// earlier routine running to its end, so its completed listeners are still called, but the
// later call decides the outcome: the earlier routine's tweens stop where they are, and the
// earlier routine does not set its end state nor deactivate the object. So a popup reopened
// while it closes ends up shown, and one closed while it opens ends up hidden.
//
// Deactivated from outside (a parent switched off, the object destroyed) while a routine runs:
// the routine ends without calling its completed listeners, the animation's tweens jump to
// their ends, and the view is left NotVisible, so a later ShowView or HideView starts afresh.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/render/Inspectable.h"
#include "game/ui/UIAnimation.h"

namespace game {

// One of a view's two behaviours: the preset it plays and its listener lists.
struct QNUIViewBehavior {
    std::shared_ptr<const UIAnimationData> uIAnimationData;  // the preset
    UIAnimation Animation;                                   // the working copy
    engine::Event<> onCallback_Start;      // once the animation's start delay has passed
    engine::Event<> onCallback_Completed;  // once the animation's time has run out

    // Copies the preset's description into Animation (an empty, disabled one without preset).
    void Init();
};

class QNUIView : public UIComponentBase, public engine::Inspectable {
  public:
    enum class Visibility { Visible = 0, NotVisible = 1, Hiding = 2, Showing = 3 };

    bool UseShowBehavior = false;
    QNUIViewBehavior ShowBehavior;
    bool UseHideBehavior = false;
    QNUIViewBehavior HideBehavior;

    // Activates the object and, when the show behaviour is in use and enabled and the view is
    // not already showing, plays the show animation (again, when it is visible).
    void ShowView();
    // Without a hide behaviour: deactivates the object at once, with no callback. Otherwise
    // activates it and, unless it is already hiding, plays the hide animation.
    void HideView();

    Visibility GetVisibility() const { return m_visibility; }
    void SetVisibility(Visibility v) { m_visibility = v; }
    bool IsVisible() const { return m_visibility == Visibility::Visible; }
    bool IsHidden() const { return m_visibility == Visibility::NotVisible; }
    bool IsHiding() const { return m_visibility == Visibility::Hiding; }
    bool IsShowing() const { return m_visibility == Visibility::Showing; }

    const char* InspectName() const override { return "QNUIView"; }
    void Inspect(nlohmann::json& fields) const override;

    // How long the show routine lets its last frame run past the animation's time, seconds.
    static constexpr double SHOW_GRACE = 0.1;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    engine::Routine ShowEnumerator();
    engine::Routine HideEnumerator();
    engine::Routine Play(bool show, uint64_t serial);
    void Finish(bool show, uint64_t serial);

    Visibility m_visibility = Visibility::Visible;
    engine::RoutineHandle showRoutine, hideRoutine;
    // Which call came last: a routine only applies its end state when it is still the latest.
    uint64_t showSerial = 0, hideSerial = 0, lastSerial = 0;
};

const char* VisibilityName(QNUIView::Visibility v);

}  // namespace game
