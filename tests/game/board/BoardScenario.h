// A headless level screen around the board: a fresh memory store, the service hub with the
// recording audio backend, the board's drawing layers, a portrait camera, and the real level
// controller building the board with BuildLevelBoard. Taps go through the real input path at
// the screen positions the camera gives for the tiles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/board/BoardLayers.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/board/ItemTileSlot.h"
#include "game/builders/board/LevelBoard.h"
#include "game/data/Config.h"
#include "game/play/GamePlayManager.h"
#include "game/services/GameHub.h"
#include "tests/support/GameRun.h"
#include "tests/support/TapPath.h"

namespace boardtest {

using game::GAME_STATE;
using game::GameLevelManager;
using game::ItemTile;
using game::ITEMTILE_STATE;

inline const std::string FIXTURES = std::string(TILE_SOURCE_DIR) + "/tests/fixtures/board/";

// One floor of a level made in code: its holder (board units) and its cells.
struct FloorSpec {
    engine::Vec2 holder{};
    std::vector<game::LevelCell> cells;
};

// A level made in code, read the way the level reader gives it.
inline game::LevelData MakeLevel(std::vector<FloorSpec> floors, std::vector<int> pictures) {
    game::LevelData level;
    level.source = "test level";
    level.listItemDataOnMaps = std::move(pictures);
    for (size_t f = 0; f < floors.size(); ++f) {
        game::LevelFloor floor;
        floor.name = game::FloorLayerName(int(f));
        floor.holderPosition = floors[f].holder;
        floor.cells = floors[f].cells;
        if (!floor.cells.empty()) {
            int x0 = floor.cells[0].x, y0 = floor.cells[0].y, x1 = x0, y1 = y0;
            for (auto c : floor.cells) {
                x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
                x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
            }
            floor.bounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        }
        level.floors.push_back(floor);
    }
    return level;
}

// A w x h block of cells from (x0, y0).
inline std::vector<game::LevelCell> Block(int x0, int y0, int w, int h) {
    std::vector<game::LevelCell> cells;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) cells.push_back({x, y});
    return cells;
}

struct BoardScenario : ::testing::Test {
    // Where the bar's place is in the world (below the board, as the level screen lays it out).
    static constexpr engine::Vec3 BAR_PLACE{0, -7.5f, 0};

    void SetUp() override {
        testsupport::StartGameRun({.seed = 7, .sound = true});
        game::InstallBoardSortingLayers();
        engine::Renderer::Install();
        game::CreateGameHub();
        // These scenarios play levels 2 to 4 for the board alone: the boosters' introductions,
        // which hold the tiles while they show, are done.
        game::Config::SetTut_2_Finished();
        game::Config::SetTut_3_Finished();
        game::Config::SetTut_4_Finished();
        engine::Headless::Step();

        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        // 12.42 board units across at 9:16, as the level screen fits the board.
        camera->AddComponent<engine::Camera>()->orthographicSize = 12.42f / 2 * 16 / 9;
    }
    void TearDown() override { testsupport::EndGameRun(); }

    // Starts the level screen on level `levelNumber` from the file `file` (a fixture name),
    // the asset of that level when `file` is empty, or the level `made` when given.
    void StartLevel(int levelNumber, const std::string& file = "",
                    std::optional<game::LevelData> made = std::nullopt) {
        engine::GameObject* object = engine::GameObject::Create("GamePlayManager");
        play = object->AddComponent<game::GamePlayManager>();
        play->isTest = true;
        play->level = levelNumber;
        if (!file.empty()) play->levelFile = FIXTURES + file;
        if (made) {
            // The controller still reads a file first; the board is then built from `made`.
            play->levelFile = FIXTURES + "cover.tmj";
            play->levelBoardBuilder = [level = *made](const game::LevelData&,
                                                      engine::Transform* parent) {
                return game::BuildLevelBoard(level, parent);
            };
        } else {
            play->levelBoardBuilder = game::BuildLevelBoard;
        }
        play->slotPositionSource = [] { return BAR_PLACE; };
        // Runs frames until the board's first frame has dealt the tiles.
        engine::Headless::AdvanceUntil(
            [this] {
                if (onStartFrame) onStartFrame();
                return Board() &&
                       Board()->CountTilesOnBoard() + Board()->listItemTileDatas.size() > 0;
            },
            0.5);
        startFrame = engine::Time::FrameCount();
    }
    void StartLevel(int levelNumber, const game::LevelData& made) {
        StartLevel(levelNumber, "", made);
    }

    // Runs frames until play starts; fails the test when it never does.
    void WaitForPlay() {
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [] { return game::Config::gameState == GAME_STATE::PLAYING; }, 5))
            << "play never started";
    }

    static GameLevelManager* Board() { return GameLevelManager::instance.Get(); }

    // Every tile still on a floor, in creation order.
    static std::vector<ItemTile*> BoardTiles() {
        std::vector<ItemTile*> tiles;
        for (auto& floor : Board()->listFloors)
            for (int i = 0; i < floor->transform().ChildCount(); ++i)
                if (auto* t = floor->transform().GetChild(i)->gameObject().GetComponent<ItemTile>())
                    tiles.push_back(t);
        std::sort(tiles.begin(), tiles.end(),
                  [](ItemTile* a, ItemTile* b) { return a->indexShowTile < b->indexShowTile; });
        return tiles;
    }
    // Tiles on the board that take a tap now.
    static std::vector<ItemTile*> FreeTiles() {
        std::vector<ItemTile*> free;
        for (ItemTile* t : BoardTiles())
            if (t->itemTileState == ITEMTILE_STATE::FLOOR && t->GetTouch_Avaiable())
                free.push_back(t);
        return free;
    }
    // A free tile showing `picture`, skipping `skip` of them; nullptr when there is none.
    static ItemTile* FreeTileOf(int picture, int skip = 0) {
        for (ItemTile* t : FreeTiles())
            if (t->itemData->Number() == picture && skip-- == 0) return t;
        return nullptr;
    }
    // The tile at `cell` of floor `floor`, or nullptr.
    static ItemTile* TileAt(int floor, game::LevelCell cell) {
        for (ItemTile* t : BoardTiles())
            if (t->floorIndex == floor && t->posTile == cell) return t;
        return nullptr;
    }
    // The pictures present on the board, each once, in increasing order.
    static std::vector<int> PicturesOnBoard() {
        std::vector<int> out;
        for (ItemTile* t : BoardTiles()) out.push_back(t->itemData->Number());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // Where a tile is on screen, through the camera.
    static engine::Vec2 ScreenOf(const ItemTile* tile) {
        return engine::Camera::Main()->WorldToScreenPoint(tile->transform().Position());
    }
    // A quick tap (down, a frame, up, a frame) on the centre of the tile as the scene
    // description shows it, through the real input path.
    static void Tap(const ItemTile* tile, engine::PointerKind kind = engine::PointerKind::Touch) {
        testsupport::TapPath(tile->gameObject().Path(), kind);
    }
    // Taps the tile and waits until it has landed in the bar (or vanished).
    static void TapAndLand(ItemTile* tile) {
        engine::Ref<ItemTile> ref(tile);
        Tap(tile);
        engine::Headless::AdvanceUntil(
            [ref] {
                return !ref || ref->IsDestroying() || ref->itemTileState == ITEMTILE_STATE::SLOT;
            },
            1);
    }

    static engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }
    // Seconds from the board's first frame to the frame of a recorded event.
    double SinceStart(int64_t frame) const {
        return double(frame - startFrame) * engine::Headless::FixedStep();
    }
    // The recorded plays of `clip` ("Audio/showBoard").
    static std::vector<engine::AudioEvent> PlaysOf(const std::string& clip) {
        std::vector<engine::AudioEvent> out;
        for (auto& e : Recorder().Plays())
            if (e.clip == clip) out.push_back(e);
        return out;
    }
    // The voice clips played, by number, oldest first.
    static std::vector<int> Voices() {
        std::vector<int> out;
        for (auto& e : Recorder().Plays())
            if (e.clip.rfind("Audio/voice/", 0) == 0) out.push_back(std::stoi(e.clip.substr(12)));
        return out;
    }

    engine::Ref<game::GamePlayManager> play;
    int64_t startFrame = 0;
    // Called after each frame StartLevel runs (the frames in which the board is made).
    engine::Function<void()> onStartFrame;
};

}  // namespace boardtest
