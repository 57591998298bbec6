// The desktop program's booster buttons through `--script -` on a fresh install at level 4:
// the four shuffles spent by taps on the footer, the plus badge, the purchase popup opened by
// the next tap, one shuffle bought with the 100 coins a fresh install has, a second purchase
// refused with "Not enough Coin!", and play going on after the close. Every step is read back
// from `inspect`. Skipped, with the program's reason, where no window or GL context can start.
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
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / "Boosters";
        fs::remove_all(dir);
        fs::create_directories(dir);
        logFile = dir / "log.txt";
        game.emplace(std::vector<std::string>{"--data-dir", (dir / "data").string(), "--offscreen",
                                              "--fixed-step", "--size", "540x960", "--level", "4",
                                              "--seed", "11", "--script", "-"},
                     logFile);
    }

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

    Tap(*scene, "Canvas/BuyItemPopup/popup/BtnClose");
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(State(*scene), "PLAYING");
    EXPECT_EQ(Find(*scene, "Canvas/BuyItemPopup"), nullptr) << "closed";
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

}  // namespace
