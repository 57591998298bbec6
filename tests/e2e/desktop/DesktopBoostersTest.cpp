// The desktop program's booster buttons through `--script -` on a fresh install at level 4:
// the four shuffles spent by taps on the footer, the plus badge, the purchase popup opened by
// the next tap, one shuffle bought with the 100 coins a fresh install has, a second purchase
// refused with "Not enough Coin!" and the coin shop opened over it, and play going on after
// both are closed. Every step is read back from `inspect`. Skipped, with the program's reason,
// where no window or GL context can start.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"

namespace {

using nlohmann::json;

struct DesktopBoostersTest : ::testing::Test {
    fs::path dir, logFile;
    std::optional<Driver> game;

    void SetUp() override {
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        logFile = dir / "log.txt";
        std::vector<std::string> args{"--data-dir",  (dir / "data").string(),
                                      "--offscreen", "--fixed-step",
                                      "--size",      "540x960",
                                      "--level",     "4",
                                      "--seed",      "11",
                                      "--script",    "-"};
        for (const std::string& extra : ExtraArguments()) args.push_back(extra);
        game.emplace(args, logFile);
    }
    // More of the program's options, for a test that needs them.
    virtual std::vector<std::string> ExtraArguments() const { return {}; }

    std::optional<json> Scene(double wait) {
        if (wait > 0) game->Send("wait " + std::to_string(wait));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return json::parse(line);
    }
    // The shown object at `path` (hidden ones are listed with "active": false).
    static const json* Find(const json& scene, const std::string& path) {
        for (const json& o : scene["objects"])
            if (o["path"] == path && o["active"] == true) return &o;
        return nullptr;
    }
    static json Booster(const json& scene, const char* type) {
        const json* play = Find(scene, "GamePlayManager");
        return play ? (*play)["fields"]["GamePlayManager"]["boosters"][type] : json();
    }
    static std::string State(const json& scene) {
        const json* play = Find(scene, "GamePlayManager");
        return play ? (*play)["fields"]["GamePlayManager"]["gameState"].get<std::string>() : "";
    }
    // Taps the centre of the object at `path` and lets its animation and handler run.
    void Tap(const json& scene, const std::string& path) {
        const json* o = Find(scene, path);
        ASSERT_TRUE(o && o->contains("rect")) << path << " is not on screen";
        const json& r = (*o)["rect"];
        int x = int(r[0].get<double>() + r[2].get<double>() / 2);
        int y = int(r[1].get<double>() + r[3].get<double>() / 2);
        game->Send("tap " + std::to_string(x) + " " + std::to_string(y));
    }
};

TEST_F(DesktopBoostersTest, ShufflesSpentThenOneBoughtForCoinsAndASecondRefused) {
    std::optional<json> scene = Scene(3);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    ASSERT_EQ(State(*scene), "PLAYING");
    // The first start asks for consent over the level screen.
    Tap(*scene, "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept");
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    ASSERT_EQ(Find(*scene, "GameHub/AdOverlay/ConsentForm"), nullptr) << "the form is answered";
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["count"], 4);
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["locked"], false);
    const std::string shuffle = "Canvas/Footer/BtnShuffle";
    for (int i = 0; i < 4; ++i) {
        Tap(*scene, shuffle);
        scene = Scene(1);
        ASSERT_TRUE(scene);
    }
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["count"], 0);
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["badge"], "plus");
    EXPECT_EQ(State(*scene), "PLAYING");

    Tap(*scene, shuffle);
    scene = Scene(2);
    ASSERT_TRUE(scene);
    EXPECT_EQ(State(*scene), "SHOP");
    const json* popup = Find(*scene, "Canvas/BuyItemPopup");
    ASSERT_TRUE(popup);
    EXPECT_EQ((*popup)["fields"]["BuyItemPopup"]["item"], "SHUFFLE");
    game->Send("screenshot " + (dir / "buy-popup.png").string());

    const std::string buy = "Canvas/BuyItemPopup/popup/Content/BtnBuy";
    Tap(*scene, buy);
    scene = Scene(0.8);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["count"], 1);
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["badge"], "count");

    Tap(*scene, buy);
    scene = Scene(0.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["count"], 1) << "no coins left for a second one";
    EXPECT_NE(scene->dump().find("Not enough Coin!"), std::string::npos);
    // Too few coins opens the coin shop over the purchase popup; it is closed first.
    scene = Scene(1);
    ASSERT_TRUE(scene);
    const json* shop = Find(*scene, "Canvas/ShopPopup2");
    ASSERT_TRUE(shop);
    EXPECT_EQ((*shop)["fields"]["ShopPopup2"]["open"], true);
    Tap(*scene, "Canvas/ShopPopup2/popup/BtnClose");
    scene = Scene(1);
    ASSERT_TRUE(scene);

    Tap(*scene, "Canvas/BuyItemPopup/popup/BtnClose");
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(State(*scene), "PLAYING");
    EXPECT_EQ(Find(*scene, "Canvas/BuyItemPopup"), nullptr) << "closed";
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

// A player on a fresh install with no videos to be had (`--ads none`) plays level 4: one undo,
// one hint and one shuffle, then the hints spent to none left, one bought with the install's
// 100 coins, a second purchase refused, the bought hint used, and, after two more purchase
// offers left unanswered, the free-booster offer, which says "No Video Available!" with its
// watch button greyed out. Play goes on after each popup. Read back from `inspect`.
struct DesktopBoosterFlowTest : DesktopBoostersTest {
    std::vector<std::string> ExtraArguments() const override { return {"--ads", "none"}; }

    static bool Shown(const json& scene, const std::string& path) {
        const json* o = Find(scene, path);
        return o && o->value("active", true);
    }
    // Taps a free tile of the board.
    void TapATile(const json& scene) {
        for (const json& o : scene["objects"]) {
            if (!o.contains("fields") || !o["fields"].contains("ItemTile")) continue;
            if (o["fields"]["ItemTile"]["free"] == true && o.contains("rect"))
                return Tap(scene, o["path"].get<std::string>());
        }
        FAIL() << "no free tile";
    }
    static json Board(const json& scene) {
        const json* b = Find(scene, "Board");
        return b ? (*b)["fields"]["GameLevelManager"] : json();
    }
    // Inspects every tenth of a second for up to `seconds` until `text` is on screen.
    bool SeesText(const std::string& text, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            std::optional<json> scene = Scene(0.1);
            if (!scene) return false;
            if (scene->dump().find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(DesktopBoosterFlowTest, UndoHintShuffleThenHintsBoughtRefusedAndOfferedForAVideo) {
    std::optional<json> scene = Scene(3);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    ASSERT_EQ(State(*scene), "PLAYING");
    const std::string form = "GameHub/AdOverlay/ConsentForm";
    if (Shown(*scene, form)) {
        Tap(*scene, form + "/popup/Content/BtnAccept");
        scene = Scene(1.5);
        ASSERT_TRUE(scene);
    }
    const std::string undo = "Canvas/Footer/BtnUndo", hint = "Canvas/Footer/BtnSuggest",
                      shuffle = "Canvas/Footer/BtnShuffle";
    for (const char* type : {"UNDO", "SUGGEST", "SHUFFLE"})
        EXPECT_EQ(Booster(*scene, type)["locked"], false);

    // A fresh install's level 4 first shows the shuffle's introduction; the shuffle ends it.
    EXPECT_EQ(
        Find(*scene, "GamePlayManager")->at("fields")["GamePlayManager"]["tutorial"]["showing"],
        "tut_4");
    Tap(*scene, shuffle);
    scene = Scene(1.5);
    EXPECT_EQ(Booster(*scene, "SHUFFLE")["count"], 3);

    // Undo takes back a tile sent to the bar.
    TapATile(*scene);
    scene = Scene(1);
    ASSERT_EQ(Board(*scene)["bar"].size(), 1u);
    Tap(*scene, undo);
    scene = Scene(1.5);
    EXPECT_EQ(Booster(*scene, "UNDO")["count"], 2);
    EXPECT_TRUE(Board(*scene)["bar"].empty());

    // The hints, one after another, until none is left.
    for (int i = 0; i < 8 && Booster(*scene, "SUGGEST")["count"] != 0; ++i) {
        Tap(*scene, hint);
        scene = Scene(3);
        ASSERT_TRUE(scene);
        ASSERT_EQ(State(*scene), "PLAYING") << "the hints do not end the level";
    }
    ASSERT_EQ(Booster(*scene, "SUGGEST")["count"], 0);
    EXPECT_EQ(Booster(*scene, "SUGGEST")["badge"], "plus");

    // None left: one bought for the 100 coins, a second refused.
    const std::string buy = "Canvas/BuyItemPopup/popup/Content/BtnBuy",
                      buyClose = "Canvas/BuyItemPopup/popup/BtnClose";
    Tap(*scene, hint);
    scene = Scene(2);
    EXPECT_EQ(State(*scene), "SHOP");
    ASSERT_TRUE(Shown(*scene, "Canvas/BuyItemPopup"));
    Tap(*scene, buy);
    scene = Scene(0.8);
    EXPECT_EQ(Booster(*scene, "SUGGEST")["count"], 1);
    Tap(*scene, buy);
    EXPECT_TRUE(SeesText("Not enough Coin!", 1.5));
    scene = Scene(0.5);
    EXPECT_EQ(Booster(*scene, "SUGGEST")["count"], 1);
    // Too few coins opens the coin shop over the purchase popup; it is closed first.
    ASSERT_TRUE(Shown(*scene, "Canvas/ShopPopup2"));
    Tap(*scene, "Canvas/ShopPopup2/popup/BtnClose");
    scene = Scene(1);
    Tap(*scene, buyClose);
    scene = Scene(1.5);
    EXPECT_EQ(State(*scene), "PLAYING");

    // The bought hint is used; then two offers for coins left unanswered, and the third time
    // the video offer, with no video to be had.
    Tap(*scene, hint);
    scene = Scene(3);
    ASSERT_EQ(Booster(*scene, "SUGGEST")["count"], 0);
    for (int i = 0; i < 2; ++i) {
        Tap(*scene, hint);
        scene = Scene(2);
        ASSERT_TRUE(Shown(*scene, "Canvas/BuyItemPopup"));
        Tap(*scene, buyClose);
        scene = Scene(1.5);
        ASSERT_EQ(State(*scene), "PLAYING");
    }
    Tap(*scene, hint);
    EXPECT_TRUE(SeesText("No Video Available!", 2));
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(State(*scene), "SHOP");
    const json* popup = Find(*scene, "Canvas/FreeItemPopup");
    ASSERT_TRUE(popup && Shown(*scene, "Canvas/FreeItemPopup"));
    EXPECT_EQ((*popup)["fields"]["FreeItemPopup"]["item"], "SUGGEST");
    EXPECT_EQ((*popup)["fields"]["FreeItemPopup"]["watchInteractable"], false);
    game->Send("screenshot " + (dir / "free-item-popup.png").string());
    Tap(*scene, "Canvas/FreeItemPopup/popup/BtnClose");
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(State(*scene), "PLAYING") << "play goes on";
    EXPECT_FALSE(Shown(*scene, "Canvas/FreeItemPopup"));
    EXPECT_EQ(Booster(*scene, "SUGGEST")["count"], 0);

    // And it does: a tile goes to the bar.
    const size_t before = Board(*scene)["bar"].size();
    TapATile(*scene);
    scene = Scene(1);
    EXPECT_EQ(Board(*scene)["bar"].size(), before + 1);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

}  // namespace
