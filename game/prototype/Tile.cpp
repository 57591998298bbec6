#include "game/prototype/Tile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/prototype/LevelController.h"

namespace game::prototype {

void Tile::SetClickAble(bool value) {
    isClickable = value;
    if (auto* s = shadow.Get()) s->SetActive(!value);
}

LevelController* Tile::Controller() const {
    engine::Transform* holder = transform().Parent();
    engine::Transform* level = holder ? holder->Parent() : nullptr;
    return level ? level->gameObject().GetComponent<LevelController>() : nullptr;
}

void Tile::OnClicked() {
    if (!isClickable || !isActive) return;
    if (auto* controller = Controller()) controller->PutTileToBar(this);
}

void Tile::Inspect(nlohmann::json& fields) const {
    fields["tileType"] = tileType;
    fields["isClickable"] = isClickable;
    fields["isActive"] = isActive;
    fields["start"] = {x, y};
    engine::Vec3 p = transform().LocalPosition();
    fields["position"] = {p.x, p.y};
    // Free for a tap now: on the board and not covered.
    fields["free"] = isClickable && isActive;
}

void Floor::RebuildTiles() {
    tiles.clear();
    engine::Transform& self = transform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::GameObject& child = self.GetChild(i)->gameObject();
        if (child.IsDestroying()) continue;
        if (auto* tile = child.GetComponent<Tile>()) tiles.emplace_back(tile);
    }
}

void Floor::FloorTransition(int index) {
    if (sliding) StopRoutine(sliding);
    sliding = StartRoutine(Slide(index % 2 == 0));
}

engine::Routine Floor::Slide(bool fromRight) {
    float progress = 0;
    for (;;) {
        progress += SLIDE_SPEED * engine::Time::DeltaTime();
        // Frames of 1/60 s add up to a hair under 1 after 0.2 s: that frame lands the floor.
        if (progress > 0.9999f) progress = 1;
        engine::Vec3 p = transform().LocalPosition();
        // From the right the floor stands at (1 - progress) x 720, from the left at
        // progress x 720 - 720; both reach 0 together.
        p.x = fromRight ? (1 - progress) * SLIDE_DISTANCE
                        : progress * SLIDE_DISTANCE - SLIDE_DISTANCE;
        transform().SetLocalPosition(p);
        if (progress >= 1) break;
        co_await engine::NextFrame{};
    }
    sliding = {};
}

void Floor::Inspect(nlohmann::json& fields) const {
    fields["tiles"] = tiles.size();
    fields["sliding"] = static_cast<bool>(sliding);
    fields["x"] = transform().LocalPosition().x;
}

}  // namespace game::prototype
