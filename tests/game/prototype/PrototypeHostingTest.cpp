// The scene "Prototype" and its level hosting: the first launch plays level 1, a win stores
// the next level ("CURREN_LEVEL") at once and shows the win popup a second later, Next plays it,
// the next launch starts there, after the last level a random one below it follows, and a bad
// stored value or a missing level gives a playable level with a log line. Every object of the
// scene is in the scene description.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "PrototypeFixture.h"
#include "engine/assets/Resources.h"
#include "engine/automation/Inspector.h"
#include "engine/core/Log.h"

namespace prototypetest {
namespace {

using engine::Headless;

GameManager* Manager() {
    return PrototypeTest::Manager();
}
LevelController* Level() {
    return PrototypeTest::Level();
}
engine::GameObject* Popup() {
    return Manager() ? Manager()->winPopUp.Get() : nullptr;
}

engine::GameObject& NextButton() {
    return Popup()->transform().Find("Panel/NextBtn")->gameObject();
}

// Wins the current level by play and waits for the popup to be up.
void WinByPlay() {
    LevelController* level = PrototypeTest::Level();
    ASSERT_NE(level, nullptr);
    PrototypeTest::WaitForPlay();
    PrototypeTest::PlayOut(level);
    ASSERT_TRUE(Manager()->IsWinPending());
    Headless::Advance(1.3);
}

TEST_F(PrototypeTest, TheFirstLaunchPlaysLevel1WithTheLevelDrawnUnderThePopup) {
    LaunchScene();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->currentLevel, 1);
    LevelController* level = Level();
    ASSERT_NE(level, nullptr);
    engine::Transform& host = Manager()->transform();
    EXPECT_EQ(host.GetChild(0), &level->transform());
    EXPECT_EQ(host.GetChild(1), &Popup()->transform());
    EXPECT_FALSE(Popup()->ActiveSelf());
    WaitForPlay();
    EXPECT_EQ(level->TilesOnFloors(), 9);
}

TEST_F(PrototypeTest, AWinStoresTheNextLevelAndNextPlaysItAfterThePopup) {
    LaunchScene();
    LevelController* level = Level();
    WaitForPlay();
    PlayOut(level);
    EXPECT_EQ(engine::Storage::Current().GetInt(CURREN_LEVEL, 0), 2);
    // The popup comes 1 s after the win, and the level goes with it.
    EXPECT_FALSE(Popup()->ActiveSelf());
    Headless::Advance(1.05);
    EXPECT_TRUE(Popup()->ActiveSelf());
    Headless::Step();
    EXPECT_EQ(Level(), nullptr);
    Headless::Advance(0.3);

    // Next, tapped twice in a row, plays one level: level 2, drawn under the leaving popup.
    TapObject(NextButton());
    TapObject(NextButton());
    Headless::Advance(0.3);
    EXPECT_EQ(Manager()->currentLevel, 2);
    EXPECT_FALSE(Popup()->ActiveSelf());
    int levels = 0;
    for (int i = 0; i < Manager()->transform().ChildCount(); ++i)
        if (Manager()->transform().GetChild(i)->gameObject().GetComponent<LevelController>())
            ++levels;
    EXPECT_EQ(levels, 1);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Manager()->transform().GetChild(0), &Level()->transform());
    EXPECT_EQ(engine::Storage::Current().GetInt(CURREN_LEVEL, 0), 2);
}

TEST_F(PrototypeTest, TheNextLaunchStartsWithTheLevelAfterTheLastWin) {
    LaunchScene();
    WinByPlay();
    // The program ends on the popup; the next launch plays level 2, then 3 after its win.
    LaunchScene();
    EXPECT_EQ(Manager()->currentLevel, 2);
    WinByPlay();
    LaunchScene();
    EXPECT_EQ(Manager()->currentLevel, 3);
}

TEST_F(PrototypeTest, AfterTheLastLevelARandomLevelBelowItFollowsAlsoAcrossALaunch) {
    for (uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        saved->SetInt(CURREN_LEVEL, 20);
        LaunchScene(seed);
        ASSERT_EQ(Manager()->currentLevel, 20);
        Manager()->WinPhase();
        int next = engine::Storage::Current().GetInt(CURREN_LEVEL, 0);
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 19);
        Headless::Advance(1.3);
        Manager()->NextLevel();
        EXPECT_EQ(Manager()->currentLevel, next);
        // Quitting on the popup of the last level still starts that level next time.
        LaunchScene(seed);
        EXPECT_EQ(Manager()->currentLevel, next);
    }
}

TEST_F(PrototypeTest, AStoredLevelOutsideTheLevelsIsReplacedWithALogLine) {
    for (int stored : {21, 0, -4, 1000000}) {
        SCOPED_TRACE(stored);
        saved->SetInt(CURREN_LEVEL, stored);
        engine::LogCapture log;
        LaunchScene();
        EXPECT_GE(Manager()->currentLevel, 1);
        EXPECT_LE(Manager()->currentLevel, 19);
        EXPECT_TRUE(log.Contains("is not a level from 1 to 20"))
            << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(saved->GetInt(CURREN_LEVEL, 0), Manager()->currentLevel);
        EXPECT_NE(Level(), nullptr);
    }
}

TEST_F(PrototypeTest, AMissingLevelPlaysLevel1WithALogLine) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "prototype-missing-level";
    fs::remove_all(root);
    fs::create_directories(root / "Level");
    fs::copy_file(fs::path(TILE_ASSETS_DIR) / "Level/Level1.json", root / "Level/Level1.json");
    {
        std::ofstream broken(root / "Level/Level4.json");
        broken << "{\"TypeOfLevel\": [1], \"TileAmount\": [3], \"floors\": [[[0, 0]";
    }
    for (int stored : {3, 4}) {
        SCOPED_TRACE(stored);
        saved->SetInt(CURREN_LEVEL, stored);
        engine::LogCapture log;
        Launch();
        engine::Resources::SetRoot(root.string());
        RegisterPrototypeScenes();
        engine::SceneManager::LoadScene(PROTOTYPE_SCENE_NAME);
        EXPECT_TRUE(
            log.Contains(engine::Str("level ", stored, " cannot be played; playing level 1")))
            << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Manager()->currentLevel, 1);
        EXPECT_NE(Level(), nullptr);
    }
    fs::remove_all(root);
}

TEST_F(PrototypeTest, ALevelStillDownloadingIsLoadedWhenItArrives) {
    bool arrived = false;
    Launch();
    engine::Resources::SetPendingCheck(
        [&](std::string_view path) { return !arrived && path.starts_with("Level/"); });
    engine::LogCapture log;
    RegisterPrototypeScenes();
    engine::SceneManager::LoadScene(PROTOTYPE_SCENE_NAME);
    Headless::Step(5);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_TRUE(log.Contains("Level/Level1 is still downloading"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(log.Contains("cannot be played"));
    arrived = true;
    Headless::Step(2);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Manager()->transform().GetChild(0), &Level()->transform());
    WaitForPlay();
    EXPECT_EQ(Level()->TilesOnFloors(), 9);
    engine::Resources::SetPendingCheck(nullptr);
}

TEST_F(PrototypeTest, EveryObjectOfTheSceneIsInTheSceneDescription) {
    LaunchScene();
    WaitForPlay();
    nlohmann::json scene = engine::Inspector::DescribeScene();
    EXPECT_EQ(scene["scene"], PROTOTYPE_SCENE_NAME);
    std::map<std::string, int> kinds;
    for (const auto& object : scene["objects"]) {
        if (!object.contains("fields")) continue;  // hidden ones, and those publishing nothing
        for (auto& [name, fields] : object["fields"].items()) ++kinds[name];
    }
    EXPECT_EQ(kinds["GameManager"], 1);
    EXPECT_EQ(kinds["LevelController"], 1);
    EXPECT_EQ(kinds["Floor"], 1);
    EXPECT_EQ(kinds["Tile"], 9);
    EXPECT_EQ(kinds["ScaleTransision"], 9);
    EXPECT_EQ(kinds["Button"], 10);  // the tiles and the undo button
    std::set<std::string> tilePaths;
    for (const auto& object : scene["objects"])
        if (object.contains("fields") && object["fields"].contains("Tile")) {
            EXPECT_TRUE(tilePaths.insert(object["path"].get<std::string>()).second)
                << "two tiles at " << object["path"];
            EXPECT_TRUE(object.contains("rect")) << object.dump();
            EXPECT_TRUE(object["fields"]["Tile"]["free"].get<bool>());
        }
}

}  // namespace
}  // namespace prototypetest
