// ScaleTransision: pops its object in and out by its scale. When the object becomes active
// (and scaleOnEnable is set) it grows from 0 to full size; ScaleDown shrinks it to 0 and then
// switches the object off. Both run at 5 per second, so each takes 0.2 s of game time. A new
// transition replaces one still running, so a popup hidden while it pops in shrinks from where
// it is and ends switched off.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Inspectable.h"

namespace game::prototype {

class ScaleTransision : public engine::Component, public engine::Inspectable {
  public:
    // Progress per second of either transition.
    static constexpr float SPEED = 5.0f;

    bool scaleOnEnable = true;

    // Grows the object from 0 to `scale` (uniform) over 0.2 s, then sets exactly `scale`.
    void ScaleUp(float scale = 1);
    // Shrinks the object from `scale` to 0 over 0.2 s, then sets 0 and switches the object off.
    // On an object already off it only sets the scale to 0.
    void ScaleDown(float scale = 1);
    // ScaleDown(1).
    void Disable() { ScaleDown(1); }
    // Whether a shrink is under way (the object is on its way out).
    bool IsScalingDown() const { return scalingDown; }
    // Whether a transition of either kind is under way.
    bool IsRunning() const { return static_cast<bool>(running); }

    const char* InspectName() const override { return "ScaleTransision"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Grow(float scale);
    engine::Routine Shrink(float scale);
    void SetScale(float s);
    void Replace(engine::Routine routine);

    engine::RoutineHandle running;
    bool scalingDown = false;
};

}  // namespace game::prototype
