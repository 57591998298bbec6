// AdMode and AdTile: the ad-recording board, a tool of the prototype's kind for filming short
// play clips. A 6 x 6 grid of world tiles with random pictures (seven kinds); tapping three
// tiles of one kind in a row clears them, and a tap on another kind clears the selection.
//
// Selection rule (TileSelected): the tapped tile joins the selection, framed; the selection is
// walked counting the tapped kind, and at the first tile of another kind every frame is hidden
// and the selection emptied (the tile just tapped included: a wrong tap resets, it does not
// start a new run). With three or more counted, every selected tile is switched off. A tile
// tapped again is counted again, so one tile tapped three times clears itself.
//
// The tile's tree (built by the scene content):
//   AdTile      AdTile, BoxCollider2D (the tap area); scale 0.8
//     Bg        SpriteRenderer, the tile base
//     Icon      SpriteRenderer (icon), the picture spriteList[type]
//     Boder     SpriteRenderer (boder), the selection frame (a lit base under the picture), hidden
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Inspectable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game::prototype {

class AdTile : public engine::Component,
               public engine::PointerDownHandler,
               public engine::Inspectable {
  public:
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::GameObject> boder;         // the selection frame
    std::vector<engine::SpriteHandle> spriteList;  // one picture per kind
    int type = 0;

    // Takes kind `type` and shows its picture.
    void InIt(int value);
    void ChangeIcon(engine::SpriteHandle sprite);
    // Hides the selection frame.
    void UnSelected();

    void OnPointerDown(const engine::PointerEventData& data) override;
    const char* InspectName() const override { return "AdTile"; }
    void Inspect(nlohmann::json& fields) const override;
};

class AdMode : public engine::Component, public engine::Inspectable {
  public:
    // Grid size, kinds of picture and the layout in world units.
    static constexpr int GRID = 6;
    static constexpr int KINDS = 7;
    static constexpr float TILE_SCALE = 0.8f;
    static constexpr float STEP = 1.75f;
    static constexpr float FIRST_X = -5.0f;
    static constexpr float FIRST_Y = 7.0f;

    // The first one created (empty once it is gone).
    static inline engine::Ref<AdMode> instance;

    // Makes one tile under `parent` (the scene content's template).
    engine::Function<AdTile*(engine::Transform* parent)> tilePrb;
    std::vector<engine::Ref<AdTile>> adTiles;
    std::vector<engine::Ref<AdTile>> SelectedTiles;

    // A tile of kind `type` was tapped (see the selection rule above).
    void TileSelected(int type, AdTile* tile);

    const char* InspectName() const override { return "AdMode"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game::prototype
