// LevelController: runs one level of the prototype board, on the root of the level's object.
//
// Set-up (when the level is created): the tile types are expanded into TilesOfLevel (TileAmount
// copies of each), shuffled, and dealt onto the author's placeholders floor by floor in
// hierarchy order; each placeholder is replaced by a tile of the next type at its place, named
// "Tile0", "Tile1", ... in the order of the deal (so each has a path of its own). On the
// level's first frame the floors slide in, the undo button is hooked up, and 0.5 s later the
// covered test runs for the first time.
//
// Play. A free tile tapped goes to the first empty one of the 7 bar slots; when three tiles of a
// type are in the bar, the first three of it in slot order leave their slots, shrink away after
// 0.3 s, and the tiles left close up into slots 0, 1, 2, ... The level is won when the floors
// hold no tile. There is no lose condition: with every slot taken, taps do nothing until an undo
// frees one. One undo takes the last placed tile back to its place on its floor, once.
//
// Rules for what happens at the same time (each is tested):
// - A tile has one move at a time: a new move (the undo's flight back, the close-up, a tap on
//   a tile flying back) replaces the one under way, so two moves never fight over a tile (it
//   would jump between both targets every frame) and it always ends where its latest move
//   sends it (a tile tapped while flying back would otherwise land on its home's coordinates
//   inside the bar, when the older, longer flight back ends last).
// - Tiles tapped in the 0.3 s before the bar closes up take the lowest free slots, which the
//   close-up keeps for them; a tile still in the bar after the close-up can be undone.
// - Once the floors are empty the level is won, once: later covered tests, taps and undos do
//   nothing (the last triple still shrinks away before the win popup shows 1 s later).
// - A level whose placeholders and amounts differ logs the mismatch and deals what fits: spare
//   placeholders are removed, spare tiles are not dealt.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Button.h"
#include "game/prototype/Tile.h"

namespace game::prototype {

// Places in the bar.
inline constexpr int BAR_SLOTS = 7;
// The bar place of slot i is (SLOT_FIRST_X + SLOT_STEP * i, 0) in the bar, canvas units.
inline constexpr float SLOT_FIRST_X = -450.0f;
inline constexpr float SLOT_STEP = 150.0f;
// A tile of the floor above within this many units on both axes covers a tile.
inline constexpr float COVER_REACH = 75.0f;
// Seconds of the moves and waits.
inline constexpr float MOVE_TO_BAR_SECONDS = 0.5f;
inline constexpr float MOVE_BACK_SECONDS = 1.0f;
inline constexpr float MATCH_VANISH_DELAY = 0.3f;
inline constexpr float FIRST_CHECK_DELAY = 0.5f;

// Makes a tile of `tileType` under `parent` (the scene content's tile template).
using TileBuilder = engine::Function<Tile*(int tileType, engine::Transform* parent)>;

class LevelController : public engine::Component, public engine::Inspectable {
  public:
    std::vector<engine::Ref<Floor>> floors;  // bottom floor first
    std::array<engine::Ref<Tile>, BAR_SLOTS> tilesInBar;
    std::vector<int> TypeInBar;  // types that entered the bar, in order of first arrival
    engine::Ref<engine::GameObject> bar;
    // One tile template per type: the type, made into a tile by tileBuilder.
    std::vector<int> TypeOfLevel;
    std::vector<int> TileAmount;
    std::vector<int> TilesOfLevel;  // the expanded, shuffled list of types
    engine::Ref<engine::ui::Button> undoBtn;
    engine::Vec3 UndoPos{};
    engine::Ref<engine::GameObject> oldParent;
    int undoIndex = -1;
    TileBuilder tileBuilder;

    // The bar place of slot i, in the bar's space.
    static engine::Vec3 SlotPosition(int index) { return {SLOT_FIRST_X + SLOT_STEP * index, 0, 0}; }

    // Frees and covers the tiles: every floor tile becomes clickable, then each tile of a floor
    // with an active tile of the floor above within 75 units is covered. No tile left: the win.
    void CheckClicked();
    // Takes a free tile into the first empty slot (nothing when the bar is full).
    void PutTileToBar(Tile* tile);
    // Moves `tile` to `target` (its parent's space): halfway at once, exactly there a frame
    // later, with the covered test every frame until `duration` seconds have passed.
    void MoveTileToBar(float duration, Tile* tile, engine::Vec3 target);
    // Finds the first type with three tiles in the bar and sends those three away.
    void CheckMatchTile();
    // The undo button: the last placed tile, when it is still in the bar, goes back home.
    void Undo();
    // The last placed tile, while it can still be undone.
    Tile* UndoTile() const { return undoTile.Get(); }
    // Whether the floors were found empty.
    bool IsWon() const { return won; }
    // Tiles on the floors now.
    int TilesOnFloors() const;

    const char* InspectName() const override { return "LevelController"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ShufferTiles();
    void InitTiles();
    engine::Routine MoveRoutine(float duration, engine::Ref<Tile> tile, engine::Vec3 target);
    engine::Routine FirstCheck();
    engine::Routine DisableTileInBar(float delay, std::vector<engine::Ref<Tile>> objs);
    void CompactBar();

    engine::Ref<Tile> undoTile;
    bool won = false;
};

}  // namespace game::prototype
