#include "game/prototype/AdMode.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game::prototype {

void AdTile::InIt(int value) {
    type = value;
    if (value >= 0 && value < static_cast<int>(spriteList.size()))
        ChangeIcon(spriteList[value]);
    else
        engine::LogWarning(engine::Str("AdTile: no picture for kind ", value));
}

void AdTile::ChangeIcon(engine::SpriteHandle sprite) {
    if (auto* renderer = icon.Get()) renderer->sprite = std::move(sprite);
}

void AdTile::UnSelected() {
    if (auto* frame = boder.Get()) frame->SetActive(false);
}

void AdTile::OnPointerDown(const engine::PointerEventData&) {
    if (auto* frame = boder.Get()) frame->SetActive(true);
    if (AdMode* mode = AdMode::instance.Get()) mode->TileSelected(type, this);
}

void AdTile::Inspect(nlohmann::json& fields) const {
    fields["type"] = type;
    fields["selected"] = boder && boder->ActiveSelf();
}

void AdMode::Awake() {
    if (!instance) instance = this;
}

void AdMode::Start() {
    if (!tilePrb) {
        engine::LogError("AdMode: no tile template; the grid stays empty");
        return;
    }
    for (int i = 0; i < GRID; ++i)
        for (int j = 0; j < GRID; ++j) {
            AdTile* tile = tilePrb(&transform());
            if (!tile) continue;
            tile->InIt(engine::Random::Range(0, KINDS));
            tile->transform().SetLocalScale({TILE_SCALE, TILE_SCALE, 1});
            tile->transform().SetPosition({STEP * i + FIRST_X, -STEP * j + FIRST_Y, 0});
            adTiles.emplace_back(tile);
        }
}

void AdMode::TileSelected(int type, AdTile* tile) {
    SelectedTiles.emplace_back(tile);
    int count = 0;
    for (auto& selected : SelectedTiles) {
        AdTile* t = selected.Get();
        if (!t) continue;
        if (t->type != type) {
            for (auto& s : SelectedTiles)
                if (AdTile* other = s.Get()) other->UnSelected();
            SelectedTiles.clear();
            return;
        }
        ++count;
    }
    if (count >= 3) {
        for (auto& s : SelectedTiles)
            if (AdTile* other = s.Get()) other->gameObject().SetActive(false);
        SelectedTiles.clear();
    }
}

void AdMode::Inspect(nlohmann::json& fields) const {
    int left = 0;
    for (auto& t : adTiles)
        if (t && t->gameObject().ActiveSelf()) ++left;
    fields["tiles"] = left;
    nlohmann::json selected = nlohmann::json::array();
    for (auto& t : SelectedTiles)
        if (t) selected.push_back(t->type);
    fields["selected"] = selected;
}

}  // namespace game::prototype
