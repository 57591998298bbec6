// A headless run of the prototype board: a fresh memory store that survives "launches" (a new
// load of the scene after the engine is reset), the scene "Prototype" with its real levels, or
// a level made in code hosted by a test manager. Taps go through the real input path at the
// screen rectangles of the tiles' buttons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/builders/prototype/PrototypeScene.h"
#include "game/prototype/GameManager.h"
#include "game/prototype/LevelController.h"
#include "game/prototype/ScaleTransision.h"
#include "game/prototype/Tile.h"

namespace prototypetest {

using namespace game::prototype;
using engine::Vec2;
using engine::Vec3;

// A store that outlives Engine resets: each launch installs a view of the same values.
class SharedStore : public engine::KeyValueStore {
  public:
    explicit SharedStore(std::shared_ptr<engine::MemoryStore> s) : store(std::move(s)) {}
    int GetInt(std::string_view k, int d) const override { return store->GetInt(k, d); }
    void SetInt(std::string_view k, int v) override { store->SetInt(k, v); }
    std::string GetString(std::string_view k, std::string_view d) const override {
        return store->GetString(k, d);
    }
    void SetString(std::string_view k, std::string_view v) override { store->SetString(k, v); }
    bool HasKey(std::string_view k) const override { return store->HasKey(k); }
    void DeleteKey(std::string_view k) override { store->DeleteKey(k); }
    bool Save() override { return store->Save(); }

  private:
    std::shared_ptr<engine::MemoryStore> store;
};

struct PrototypeTest : ::testing::Test {
    std::shared_ptr<engine::MemoryStore> saved = std::make_shared<engine::MemoryStore>();

    void SetUp() override { Launch(); }
    void TearDown() override {
        engine::Headless::Start();
        engine::Storage::Use(nullptr);
    }

    // A fresh engine with the same saved values, nothing loaded yet.
    void Launch(uint64_t seed = 1) {
        engine::Headless::Start({.seed = seed, .assetsRoot = TILE_ASSETS_DIR});
        engine::Storage::Use(std::make_unique<SharedStore>(saved));
    }
    // Launches and opens the scene "Prototype" as the programs do.
    void LaunchScene(uint64_t seed = 1) {
        Launch(seed);
        RegisterPrototypeScenes();
        engine::SceneManager::LoadScene(PROTOTYPE_SCENE_NAME);
        engine::Headless::Step();
    }

    // A canvas with a test manager (isTest: it loads nothing) hosting a level made from `data`;
    // the level's first frame has not run yet.
    LevelController* HostLevel(const PrototypeLevelData& data) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = {1080, 1920};
        engine::GameObject* level = nullptr;
        {
            // The manager wakes with its fields set, as a scene's manager does.
            engine::BuildScope scope;
            engine::GameObject* managerObject =
                engine::ui::CreateUiObject("GameManager", &canvas->transform(), {1080, 1920});
            auto* manager = managerObject->AddComponent<GameManager>();
            manager->isTest = true;
            level = BuildPrototypeLevel(data, &managerObject->transform());
            manager->level = level;
        }
        return level->GetComponent<LevelController>();
    }

    static GameManager* Manager() { return GameManager::instance.Get(); }
    static LevelController* Level() {
        GameManager* m = Manager();
        engine::GameObject* level = m ? m->level.Get() : nullptr;
        return level ? level->GetComponent<LevelController>() : nullptr;
    }

    // The tiles of floor f, in sibling order.
    static std::vector<Tile*> FloorTiles(LevelController* level, int f) {
        Floor* floor = level->floors[f].Get();
        floor->RebuildTiles();
        std::vector<Tile*> out;
        for (auto& t : floor->tiles) out.push_back(t.Get());
        return out;
    }
    static Tile* TileAt(LevelController* level, int f, Vec2 place) {
        for (Tile* t : FloorTiles(level, f))
            if (t->x == place.x && t->y == place.y) return t;
        return nullptr;
    }
    static std::vector<int> BarTypes(LevelController* level) {
        std::vector<int> out;
        for (auto& slot : level->tilesInBar) out.push_back(slot ? slot->tileType : 0);
        return out;
    }

    // Taps a point of an object's rectangle on screen, given as fractions of it from the
    // top-left (the middle by default): down, a frame, up, a frame.
    static void TapObject(engine::GameObject& object, Vec2 at = {0.5f, 0.5f}) {
        auto* rect = object.GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.Path();
        engine::ScreenRect r = rect->ScreenBounds();
        engine::Headless::Tap({r.x + r.width * at.x, r.y + r.height * at.y});
    }
    static void Tap(Tile* tile) { TapObject(tile->gameObject()); }

    // Runs until the first covered test (the level's first frame plus 0.5 s) is done.
    static void WaitForPlay() { engine::Headless::Advance(0.6); }

    // Plays the hosted level to its end: free tiles whose type the bar already holds twice,
    // then once, then any; each tap is given time to land.
    static int PlayOut(LevelController* level) {
        int taps = 0;
        while (level->TilesOnFloors() > 0 && taps < 400) {
            std::map<int, int> inBar;
            for (auto& slot : level->tilesInBar)
                if (slot) ++inBar[slot->tileType];
            Tile* choice = nullptr;
            for (int wanted : {2, 1, 0}) {
                for (size_t f = 0; f < level->floors.size() && !choice; ++f)
                    for (Tile* t : FloorTiles(level, int(f)))
                        if (t->isClickable && t->isActive && inBar[t->tileType] == wanted) {
                            choice = t;
                            break;
                        }
                if (choice) break;
            }
            if (!choice) {
                engine::Headless::Step(2);
                ++taps;
                continue;
            }
            Tap(choice);
            ++taps;
            engine::Headless::Advance(0.35);
        }
        return taps;
    }
};

// A level made in code: one type per entry of `amounts` (types 1, 2, ...) and the floors.
inline PrototypeLevelData MakeLevel(std::vector<int> amounts,
                                    std::vector<std::vector<Vec2>> floors) {
    PrototypeLevelData data;
    for (size_t k = 0; k < amounts.size(); ++k) data.TypeOfLevel.push_back(int(k) + 1);
    data.TileAmount = std::move(amounts);
    data.floors = std::move(floors);
    return data;
}

// A row of n places 150 apart on y, starting at x0.
inline std::vector<Vec2> Row(int n, float x0 = -450, float y = 0) {
    std::vector<Vec2> places;
    for (int i = 0; i < n; ++i) places.push_back({x0 + 150.0f * i, y});
    return places;
}

}  // namespace prototypetest
