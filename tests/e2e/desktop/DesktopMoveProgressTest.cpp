// The desktop program's --export-progress and --import-progress on real data folders: the code of
// one folder imported into another gives that folder the same progress, merged over what it held
// (levels and stars never go down; coins, boosters and the chest come from the code); a file that
// is no good code, or too long, changes nothing and says why; neither runs beside a game on the
// same folder. Then the popup in the running program: the code entered from the system clipboard,
// confirmed, and found in the folder once the program ended. Skipped where no window or GL
// context can start.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/storage/SqliteStore.h"

namespace {

using nlohmann::json;
using Entries = std::map<std::string, engine::StoreValue, std::less<>>;

// Every entry of the store in `folder` (the file the program keeps), read as the game reads it.
Entries StoreOf(const fs::path& folder) {
    auto store = engine::SqliteStore::Open({.folder = folder});
    std::string keys[] = {
        "CURR_LEVEL",           "levelStar", "coin",  "UNDO",  "SUGGEST", "SHUFFLE",
        "chest_countStar",      "tut_1",     "tut_2", "tut_3", "tut_4",   "TUT_NEXTLEVEL_LEVEL1",
        "TUT_TOUCHSPIN_LEVEL5", "sound",     "music"};
    Entries entries;
    for (const std::string& key : keys) {
        if (!store->HasKey(key)) continue;
        const int number = store->GetInt(key, INT32_MIN);
        if (number != INT32_MIN)
            entries[key] = number;
        else
            entries[key] = store->GetString(key, "");
    }
    return entries;
}

// Writes `entries` into the store in `folder` as the game would have.
void Seed(const fs::path& folder, const Entries& entries) {
    fs::create_directories(folder);
    auto store = engine::SqliteStore::Open({.folder = folder});
    std::vector<engine::StoreWrite> writes;
    for (const auto& [key, value] : entries) writes.push_back({key, value});
    store->SetAll(writes);
}

struct DesktopMoveProgressTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir =
            fs::path(TILE_BIN_DIR) / "e2e-desktop" /
            (std::string("Move") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs the program with `args` to its end; what it printed goes to `out`.
    int Run(std::vector<std::string> args, std::string* out = nullptr) {
        const fs::path log = dir / "run.log";
        int code = 0;
        {
            Driver run(std::move(args), log);
            std::string printed, line;
            while (!(line = run.ReadLine()).empty()) printed += line + "\n";
            code = run.Wait();
            if (out) *out = printed;
        }
        if (out) *out += ReadText(log);
        return code;
    }
    int Export(const fs::path& data, const fs::path& file) {
        return Run({"--data-dir", data.string(), "--export-progress", file.string()});
    }
    int Import(const fs::path& data, const fs::path& file, std::string* out = nullptr) {
        return Run({"--data-dir", data.string(), "--import-progress", file.string()}, out);
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
};

const Entries PLAYER = {{"CURR_LEVEL", 57},
                        {"levelStar", std::string(R"(["1_3","2_3","56_2"])")},
                        {"coin", 4321},
                        {"UNDO", 9},
                        {"SUGGEST", 8},
                        {"SHUFFLE", 1},
                        {"chest_countStar", 13},
                        {"tut_1", 1},
                        {"tut_2", 1},
                        {"tut_3", 1},
                        {"tut_4", 1},
                        {"TUT_TOUCHSPIN_LEVEL5", 1},
                        {"sound", 1},
                        {"music", 0}};

TEST_F(DesktopMoveProgressTest, ACodeCarriesTheProgressToAnotherFolderMergedOverWhatItHeld) {
    const fs::path from = dir / "from", to = dir / "to";
    Seed(from, PLAYER);
    // The other folder's player won level 3, which the first one never did, and level 1 worse.
    Seed(to, {{"CURR_LEVEL", 4},
              {"levelStar", std::string(R"(["1_1","3_3"])")},
              {"coin", 250},
              {"tut_1", 1},
              {"TUT_NEXTLEVEL_LEVEL1", 1}});
    ASSERT_EQ(Export(from, dir / "code.txt"), 0);
    std::string said;
    ASSERT_EQ(Import(to, dir / "code.txt", &said), 0) << said;
    EXPECT_NE(said.find("Level: 4 to 57"), std::string::npos) << said;
    EXPECT_NE(said.find("Coins: 250 to 4321"), std::string::npos) << said;

    Entries expected = PLAYER;
    expected["levelStar"] = std::string(R"(["1_3","3_3","2_3","56_2"])");
    expected["TUT_NEXTLEVEL_LEVEL1"] = 1;
    EXPECT_EQ(StoreOf(to), expected);
    EXPECT_EQ(StoreOf(from), PLAYER) << "the export changes nothing";

    // The same code again changes nothing more.
    ASSERT_EQ(Import(to, dir / "code.txt"), 0);
    EXPECT_EQ(StoreOf(to), expected);
}

TEST_F(DesktopMoveProgressTest, AFileThatIsNoGoodCodeIsRefusedAndChangesNothing) {
    const fs::path data = dir / "data";
    Seed(data, PLAYER);
    ASSERT_EQ(Export(data, dir / "good.txt"), 0);
    const std::string good = ReadText(dir / "good.txt");
    struct Case {
        std::string name, text, says;
        int exit;
    };
    const Case cases[] = {
        {"empty", "", "no code", 5},
        {"cut", good.substr(0, good.size() / 2), "mistyped or cut short", 5},
        {"huge", std::string(100000, 'A'), "too long", 5},
        {"binary", std::string("\x00\xff\x10TO\x7f", 6), "not a Tile Orchard move code", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(dir / "bad.txt", c.text);
        std::string said;
        EXPECT_EQ(Import(data, dir / "bad.txt", &said), c.exit);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(StoreOf(data), PLAYER);
    }
    std::string said;
    EXPECT_EQ(Import(data, dir / "missing.txt", &said), 6);
    EXPECT_EQ(StoreOf(data), PLAYER);
}

TEST_F(DesktopMoveProgressTest, TheMovePopupTakesACodeFromTheClipboardAndStoresItForTheNextStart) {
    const fs::path from = dir / "from", data = dir / "data";
    Seed(from, PLAYER);
    ASSERT_EQ(Export(from, dir / "code.txt"), 0);
    std::string code = ReadText(dir / "code.txt");
    while (!code.empty() && code.back() == '\n') code.pop_back();

    auto launch = [&] {
        return std::make_unique<Driver>(
            std::vector<std::string>{"--data-dir", data.string(), "--offscreen", "--fixed-step",
                                     "--size", "540x960", "--ads", "none", "--seed", "5",
                                     "--script", "-"},
            dir / "game.log");
    };
    auto game = launch();
    auto scene = [&](double wait) -> std::optional<json> {
        game->Send("wait " + std::to_string(wait));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return json::parse(line);
    };
    auto find = [](const json& s, const std::string& path) -> const json* {
        for (const json& o : s["objects"])
            if (o["path"] == path && o.value("active", true)) return &o;
        return nullptr;
    };
    auto tap = [&](const json& s, const std::string& path, double wait) {
        const json* o = find(s, path);
        EXPECT_TRUE(o && o->contains("rect")) << path << " is not on screen";
        if (o && o->contains("rect")) {
            const json& r = (*o)["rect"];
            game->Send("tap " + std::to_string(int(r[0].get<double>() + r[2].get<double>() / 2)) +
                       " " + std::to_string(int(r[1].get<double>() + r[3].get<double>() / 2)));
        }
        return scene(wait).value_or(json());
    };
    auto move = [&](const json& s) {
        const json* o = find(s, "Canvas/MoveProgressPopup");
        return o ? (*o)["fields"]["MoveProgressPopup"] : json();
    };
    std::optional<json> first = scene(1.5);
    if (!first) {
        int exit = game->Wait();
        if (exit == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here";
        FAIL() << "the program ended (" << exit << "): " << ReadText(dir / "game.log");
    }
    json s = tap(*first, "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept", 2.0);
    s = tap(s, "Canvas/BtnSetting", 1.5);
    s = tap(s, "Canvas/SettingPopup/popup/Content/BtnMoveProgress", 1.5);
    ASSERT_EQ(move(s)["state"], "open");
    game->Send("clipboard " + code);
    s = tap(s, "Canvas/MoveProgressPopup/popup/Content/Code/BtnEnter", 1.0);
    ASSERT_EQ(move(s)["stateMove"], "CONFIRM") << move(s);
    EXPECT_EQ(move(s)["changes"][0], "Level: 1 to 57");
    s = tap(s, "Canvas/MoveProgressPopup/popup/Content/Confirm/BtnConfirm", 1.0);
    EXPECT_EQ(move(s)["imported"], true);
    EXPECT_EQ(move(s)["code"], code) << "the code of this folder is now the other one's";
    // Copy hands the system clipboard the code: entering it again shows nothing to change.
    s = tap(s, "Canvas/MoveProgressPopup/popup/Content/Code/BtnCopy", 1.0);
    EXPECT_EQ(move(s)["status"], "Copied! Paste it on your other device.");
    s = tap(s, "Canvas/MoveProgressPopup/popup/Content/Code/BtnEnter", 1.0);
    EXPECT_EQ(move(s)["changes"][0], "Level: 57, as now");
    s = tap(s, "Canvas/MoveProgressPopup/popup/Content/Confirm/BtnCancel", 1.0);
    s = tap(s, "Canvas/MoveProgressPopup/popup/BtnClose", 2.5);
    const json* menu = find(s, "MenuManager");
    ASSERT_TRUE(menu);
    EXPECT_EQ((*menu)["fields"]["MenuManager"]["level"], 57);
    EXPECT_EQ((*menu)["fields"]["MenuManager"]["coins"], 4321);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
    game.reset();

    EXPECT_EQ(StoreOf(data), PLAYER);
    // While a game runs on the folder, neither option touches it.
    game = launch();
    ASSERT_TRUE(scene(0.5));
    std::string said;
    EXPECT_EQ(Import(data, dir / "code.txt", &said), 4) << said;
    EXPECT_EQ(Export(data, dir / "again.txt"), 4);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
