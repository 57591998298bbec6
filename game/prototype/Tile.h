// Tile and Floor: the pieces of the prototype board. A tile is a canvas button with its
// picture, standing on a floor (its parent) or in the bar; a floor is a holder of tiles, and the
// floor directly above it covers its tiles.
//
// The object tree of a tile (built by the scene content, game/builders/prototype):
//   Tile<n>     RectTransform (150 x 150), Image (the tile base), Button, Tile, ScaleTransision
//     Icon      Image (the picture of tileType)
//     Shadow    Image (shade), shown while the tile is covered
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Inspectable.h"

#include <vector>

namespace game::prototype {

class LevelController;

class Tile : public engine::Component, public engine::Inspectable {
  public:
    engine::Ref<engine::GameObject> shadow;  // shown while the tile is covered
    bool isClickable = false;                // free: not covered by the floor above
    bool isActive = true;                    // on the board, not in the bar
    float x = 0, y = 0;  // local position on its floor when it was placed, canvas units
    int tileType = 0;    // the picture type

    // The routine moving the tile now; a new move replaces it (see LevelController).
    engine::RoutineHandle moveRoutine;

    // Free or covered: isClickable, and the shadow hidden or shown.
    void SetClickAble(bool value);
    // The tile's button: a free tile on the board asks its level (the grandparent) to take it
    // into the bar; a covered tile or one in the bar does nothing.
    void OnClicked();
    // The level controller two levels up (floor or bar, then the level), or null.
    LevelController* Controller() const;

    const char* InspectName() const override { return "Tile"; }
    void Inspect(nlohmann::json& fields) const override;
};

class Floor : public engine::Component, public engine::Inspectable {
  public:
    // Units a floor starts away from its place, to the right (even floors) or the left (odd).
    static constexpr float SLIDE_DISTANCE = 720.0f;
    // Progress of the slide per second: it lasts 0.2 s.
    static constexpr float SLIDE_SPEED = 5.0f;

    // The floor's tiles: its direct children that are tiles, as of the last RebuildTiles.
    std::vector<engine::Ref<Tile>> tiles;

    // Takes the tiles again from the children (tiles leave for the bar and come back by undo).
    void RebuildTiles();
    // Slides the floor in along x from +720 (even index) or -720 (odd) to 0 over 0.2 s.
    void FloorTransition(int index);
    bool IsSliding() const { return static_cast<bool>(sliding); }

    const char* InspectName() const override { return "Floor"; }
    void Inspect(nlohmann::json& fields) const override;

  private:
    engine::Routine Slide(bool fromRight);
    engine::RoutineHandle sliding;
};

}  // namespace game::prototype
