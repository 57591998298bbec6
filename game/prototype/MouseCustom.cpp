#include "game/prototype/MouseCustom.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace game::prototype {

void MouseCustom::Start() {
    engine::Application::SetCursorVisible(false);
    ShowSprite(seen);
}

void MouseCustom::OnDisable() {
    engine::Application::SetCursorVisible(true);
}

void MouseCustom::ShowSprite(bool visible) {
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
        sprite->SetEnabled(visible);
}

void MouseCustom::Update() {
    // The mouse while it is over the game, else wherever the last pointer event was (a finger
    // taps and lifts within a frame, so its own position is often gone by the update).
    std::optional<engine::Vec2> pointer =
        engine::Input::PointerScreenPosition(engine::Input::MOUSE_POINTER_ID);
    if (!pointer) pointer = engine::Input::LastPointerScreenPosition();
    engine::Camera* camera = engine::Camera::Main();
    if (!pointer || !camera) return;
    engine::Vec3 world = camera->ScreenToWorldPoint(*pointer);
    transform().SetPosition({world.x + OFFSET.x, world.y + OFFSET.y, 0});
    if (!seen) {
        seen = true;
        ShowSprite(true);
    }
}

void MouseCustom::Inspect(nlohmann::json& fields) const {
    engine::Vec3 p = transform().Position();
    fields["position"] = {p.x, p.y};
    fields["shown"] = seen;
    fields["systemCursor"] = engine::Application::IsCursorVisible();
}

}  // namespace game::prototype
