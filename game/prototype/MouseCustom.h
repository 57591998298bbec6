// MouseCustom: a cursor of the game's own, for filming play: it hides the system's cursor and
// keeps its sprite at the pointer every frame, the pointer's screen position taken into the
// world by the main camera and offset by (+0.4, -0.4), at z = 0. The mouse leads; without a
// mouse over the game the place of the last pointer event (a finger's tap) does; the sprite
// shows from the first pointer event on and stays where it was when nothing moves.
// The system's cursor comes back when the component is switched off or removed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Inspectable.h"

namespace game::prototype {

class MouseCustom : public engine::Component, public engine::Inspectable {
  public:
    // World units from the pointer to the sprite's place.
    static constexpr engine::Vec2 OFFSET{0.4f, -0.4f};

    // Whether the pointer has been seen (the sprite shows from then on).
    bool HasPointer() const { return seen; }

    const char* InspectName() const override { return "MouseCustom"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void ShowSprite(bool visible);
    bool seen = false;
};

}  // namespace game::prototype
