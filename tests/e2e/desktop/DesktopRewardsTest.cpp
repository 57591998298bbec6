// The desktop program's rewards through `--script -` on a fresh install at level 6 (seed 1: the
// free spin wins a booster, so the coins stay short of a coin spin): the wheel
// opened by the level screen's spin button, the day's free spin paid by a video, the prize
// collected from the reward popup; a coin spin short of coins opening the coin shop over the
// wheel; the daily gift, coins for videos, the extra entries loaded and a pack bought
// with the coins earned. A second run on the same data folder with --clock-offset 86400 (the
// next day) finds the free spin and the gift back. The store's coins and counts are read back
// from the shop's own inspection and checked against what the screens show. Screenshots of
// each popup go to the test's folder (docs/screenshots takes them from there). Skipped, with
// the program's reason, where no window or GL context can start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/core/Function.h"
#include "engine/storage/SqliteStore.h"

namespace {

using nlohmann::json;

const std::string SPIN = "Canvas/SpinPopup";
const std::string SHOP = "Canvas/ShopPopup2";
const std::string REWARD = "Canvas/RewardPopup";
const std::string SHOP_LIST = SHOP + "/popup/Content/List/Viewport/Content";

struct DesktopRewardsTest : ::testing::Test {
    fs::path dir, logFile;
    std::optional<Driver> game;

    void SetUp() override {
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / "Rewards" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void Run(const std::string& name, std::vector<std::string> extra = {}, bool atLevel = true) {
        logFile = dir / (name + "-log.txt");
        std::vector<std::string> args{"--data-dir",  (dir / "data").string(),
                                      "--offscreen", "--fixed-step",
                                      "--size",      "540x960",
                                      "--level",     "6",
                                      "--seed",      "1",
                                      "--script",    "-"};
        if (!atLevel) args.erase(args.begin() + 6, args.begin() + 8);  // no --level: the menu
        args.insert(args.end(), extra.begin(), extra.end());
        game.emplace(args, logFile);
    }
    std::optional<json> Scene(double wait) {
        if (wait > 0) game->Send("wait " + std::to_string(wait));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return json::parse(line);
    }
    static const json* Find(const json& scene, const std::string& path) {
        for (const json& o : scene["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static bool Shown(const json& scene, const std::string& path) {
        const json* o = Find(scene, path);
        return o && o->value("active", true) && o->contains("rect");
    }
    static json Fields(const json& scene, const std::string& path, const std::string& component) {
        const json* o = Find(scene, path);
        // A hidden object is listed without fields.
        if (!o || !o->contains("fields") || !(*o)["fields"].contains(component)) return json();
        return (*o)["fields"][component];
    }
    static bool Open(const json& scene, const std::string& path, const std::string& component) {
        json f = Fields(scene, path, component);
        return f.is_object() && f.value("open", false);
    }
    // Closed: its hide is over (a closing popup is no longer open, but not done yet).
    static bool Closed(const json& scene, const std::string& path, const std::string& component) {
        json f = Fields(scene, path, component);
        return !f.is_object() || f.value("state", "closed") == "closed" || !Shown(scene, path);
    }
    static std::string State(const json& scene) {
        return Fields(scene, "GamePlayManager", "GamePlayManager").value("gameState", "");
    }
    void Tap(const json& scene, const std::string& path) {
        const json* o = Find(scene, path);
        ASSERT_TRUE(o && o->contains("rect")) << path << " is not on screen";
        const json& r = (*o)["rect"];
        int x = int(r[0].get<double>() + r[2].get<double>() / 2);
        int y = int(r[1].get<double>() + r[3].get<double>() / 2);
        game->Send("tap " + std::to_string(x) + " " + std::to_string(y));
    }
    // Waits (in steps of `step` seconds, up to `limit`) until `done(scene)`.
    std::optional<json> WaitFor(const engine::Function<bool(const json&)>& done, double limit,
                                double step = 0.5) {
        for (double t = 0; t <= limit; t += step) {
            std::optional<json> scene = Scene(step);
            if (!scene) return std::nullopt;
            if (done(*scene)) return scene;
        }
        return std::nullopt;
    }
    void Screenshot(const std::string& name) {
        game->Send("screenshot " + (dir / (name + ".png")).string());
    }
    // The first start asks for consent over the level screen.
    void AnswerConsent(std::optional<json>& scene) {
        const std::string accept = "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept";
        scene = WaitFor([&](const json& s) { return Shown(s, accept); }, 5);
        ASSERT_TRUE(scene) << ReadText(logFile);
        Tap(*scene, accept);
        scene = Scene(1.5);
        ASSERT_TRUE(scene);
    }
    static json Shop(const json& scene) { return Fields(scene, SHOP, "ShopPopup2"); }
};

TEST_F(DesktopRewardsTest, SpinCollectThenShopGiftVideosAndAPackAndTheNextDaysGiftIsBack) {
    Run("day1");
    std::optional<json> scene = Scene(2.5);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    AnswerConsent(scene);
    ASSERT_EQ(State(*scene), "PLAYING");

    // The spin button opens the wheel; a fresh install's free spin is there.
    Tap(*scene, "Canvas/Header/BtnWatchVideo");
    scene = Scene(3);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Open(*scene, SPIN, "SpinPopup")) << ReadText(logFile);
    EXPECT_EQ(State(*scene), "SHOP");
    json wheel = Fields(*scene, SPIN, "SpinPopup");
    EXPECT_EQ(wheel["entries"].size(), 10u);
    EXPECT_EQ(wheel["buttons"]["btnWatchAds"]["interactable"], true);
    Tap(*scene, SPIN + "/popup/Content/BtnWatchAds");
    // The video plays, then the wheel turns for 5 s.
    scene = WaitFor(
        [](const json& s) { return Fields(s, SPIN, "SpinPopup").value("isSpin", false); }, 12);
    ASSERT_TRUE(scene) << "the wheel never turned: " << ReadText(logFile);
    game->Send("wait 2");
    Screenshot("spin-wheel-spinning-9x16");
    scene = WaitFor([](const json& s) { return Open(s, REWARD, "RewardPopup"); }, 6);
    ASSERT_TRUE(scene);
    wheel = Fields(*scene, SPIN, "SpinPopup");
    const json prize = wheel["result"];
    ASSERT_TRUE(prize.is_object());
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Fields(*scene, REWARD, "RewardPopup")["rewards"][0], prize);
    Screenshot("reward-popup-9x16");
    Tap(*scene, REWARD + "/popup/Content/BtnCollect");
    scene = WaitFor([](const json& s) { return Closed(s, REWARD, "RewardPopup"); }, 3);
    ASSERT_TRUE(scene);
    Screenshot("spin-wheel-stopped-9x16");
    int coinsAfterPrize = 100 + (prize["type"] == "COIN" ? prize["count"].get<int>() : 0);
    int hintsWon = prize["type"] == "SUGGEST" ? prize["count"].get<int>() : 0;
    EXPECT_EQ(State(*scene), "SHOP") << "the wheel is still open over the level";

    // While a big coin prize pays for them, spins for coins (each collected).
    for (int spin = 0; spin < 4 && coinsAfterPrize >= 150; ++spin) {
        Tap(*scene, SPIN + "/popup/Content/BtnCoin");
        scene = WaitFor([](const json& s) { return Open(s, REWARD, "RewardPopup"); }, 8);
        ASSERT_TRUE(scene);
        const json won = Fields(*scene, SPIN, "SpinPopup")["result"];
        coinsAfterPrize += -150 + (won["type"] == "COIN" ? won["count"].get<int>() : 0);
        hintsWon += won["type"] == "SUGGEST" ? won["count"].get<int>() : 0;
        scene = Scene(1.5);
        ASSERT_TRUE(scene);
        Tap(*scene, REWARD + "/popup/Content/BtnCollect");
        scene = WaitFor([](const json& s) { return Closed(s, REWARD, "RewardPopup"); }, 3);
        ASSERT_TRUE(scene);
    }
    ASSERT_LT(coinsAfterPrize, 150);
    // A coin spin short of coins opens the shop over the wheel.
    Tap(*scene, SPIN + "/popup/Content/BtnCoin");
    scene = WaitFor([](const json& s) { return Open(s, SHOP, "ShopPopup2"); }, 3);
    ASSERT_TRUE(scene) << "the shop did not open over the wheel";
    EXPECT_NE(scene->dump().find("Not enough Coin!"), std::string::npos);
    scene = Scene(1);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Shop(*scene)["coin"], coinsAfterPrize);
    Screenshot("shop-9x16");

    Tap(*scene, SHOP_LIST + "/Item0/BtnBuy");  // the daily gift
    scene = Scene(0.8);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Shop(*scene)["coin"], coinsAfterPrize + 25);
    EXPECT_EQ(Fields(*scene, SHOP_LIST + "/Item0",
                     "ItemShop_FreeCoin")["offer"]["btnBuy"]["interactable"],
              false);
    int coins = coinsAfterPrize + 25;
    for (int video = 1; video <= 10 && coins < 250; ++video) {
        Tap(*scene, SHOP_LIST + "/Item1/BtnBuy");
        scene = WaitFor([&](const json& s) { return Shop(s)["coin"] == coins + 20; }, 10);
        ASSERT_TRUE(scene) << "video " << video << " paid nothing: " << ReadText(logFile);
        coins += 20;
        EXPECT_EQ(Fields(*scene, SHOP_LIST + "/Item1", "ItemShop_VideoCoin")["videosLeft"],
                  10 - video);
        scene = Scene(0.5);
        ASSERT_TRUE(scene);
    }
    ASSERT_GE(coins, 250) << "ten videos and the gift did not pay for a pack";
    Tap(*scene, SHOP_LIST + "/BtnLoadMore");
    scene = Scene(0.8);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Shop(*scene)["loadedMore"], true);
    Screenshot("shop-load-more-9x16");
    // The three hints, the first pack, stand at the top.
    const json hints = Fields(*scene, SHOP_LIST + "/Item2", "ItemShop")["offer"];
    EXPECT_EQ(hints["price"], 250);
    Tap(*scene, SHOP_LIST + "/Item2/BtnBuy");
    scene = Scene(0.8);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Shop(*scene)["coin"], coins - 250);
    EXPECT_EQ(Fields(*scene, "GamePlayManager", "GamePlayManager")["boosters"]["SUGGEST"]["count"],
              4 + 3 + hintsWon)
        << "the footer's badge shows the store's count";
    coins -= 250;
    Tap(*scene, SHOP + "/popup/BtnClose");
    scene = Scene(1);
    ASSERT_TRUE(scene);
    Tap(*scene, SPIN + "/popup/BtnClose");
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(State(*scene), "PLAYING");
    game->Send("quit");
    ASSERT_EQ(game->Wait(), 0) << ReadText(logFile);

    // The next day: the free spin and the gift are back.
    Run("day2", {"--clock-offset", "86400"});
    scene = Scene(2.5);
    ASSERT_TRUE(scene) << ReadText(logFile);
    Tap(*scene, "Canvas/Header/BtnWatchVideo");
    scene = Scene(3);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Open(*scene, SPIN, "SpinPopup"));
    EXPECT_EQ(Fields(*scene, SPIN, "SpinPopup")["buttons"]["btnWatchAds"]["interactable"], true);
    Tap(*scene, SPIN + "/popup/Content/BtnCoin");
    scene = WaitFor([](const json& s) { return Open(s, SHOP, "ShopPopup2"); }, 3);
    ASSERT_TRUE(scene);
    scene = Scene(1);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Shop(*scene)["coin"], coins) << "the coins were kept";
    EXPECT_EQ(Fields(*scene, SHOP_LIST + "/Item0",
                     "ItemShop_FreeCoin")["offer"]["btnBuy"]["interactable"],
              true);
    EXPECT_EQ(Fields(*scene, SHOP_LIST + "/Item1", "ItemShop_VideoCoin")["videosLeft"], 10);
    Tap(*scene, SHOP_LIST + "/Item0/BtnBuy");
    scene = Scene(0.8);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Shop(*scene)["coin"], coins + 25);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

TEST_F(DesktopRewardsTest, TheMenusFullChestOpensItsShowAndAVideoGrantsTheDraw) {
    {
        // A player whose wins have filled the star chest.
        auto store = engine::SqliteStore::Open({.folder = dir / "data"});
        store->SetInt("chest_countStar", 15);
        store->Save();
    }
    Run("chest", {}, false);
    std::optional<json> scene = Scene(2.5);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    AnswerConsent(scene);
    scene = WaitFor([](const json& s) { return Shown(s, "Canvas/BtnChest"); }, 10);
    ASSERT_TRUE(scene) << "no menu: " << ReadText(logFile);
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    Tap(*scene, "Canvas/BtnChest");
    const std::string chest = "Canvas/ChestPopup";
    scene = WaitFor([&](const json& s) { return Open(s, chest, "ChestPopup"); }, 3);
    ASSERT_TRUE(scene) << ReadText(logFile);
    scene = WaitFor(
        [&](const json& s) {
            return Fields(s, chest, "ChestPopup")["buttons"]["btnClose"].value("active", false);
        },
        10);
    ASSERT_TRUE(scene);
    scene = Scene(0.5);
    ASSERT_TRUE(scene);
    Screenshot("chest-9x16");
    json popup = Fields(*scene, chest, "ChestPopup");
    ASSERT_EQ(popup["rewards"][0]["type"], "COIN");
    const int drawnCoins = popup["rewards"][0]["count"];
    EXPECT_GE(drawnCoins, 50);
    EXPECT_LE(drawnCoins, 99);
    EXPECT_EQ(popup["buttons"]["btnWatchAds"]["interactable"], true);
    Tap(*scene, chest + "/popup/Content/BtnWatchAds");
    scene = WaitFor([&](const json& s) { return Closed(s, chest, "ChestPopup"); }, 12);
    ASSERT_TRUE(scene) << "the claim did not end: " << ReadText(logFile);
    EXPECT_EQ(Fields(*scene, "MenuManager", "MenuManager")["coins"], 100 + drawnCoins);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
    auto store = engine::SqliteStore::Open({.folder = dir / "data"});
    EXPECT_EQ(store->GetInt("coin", 0), 100 + drawnCoins) << "saved at once";
    EXPECT_EQ(store->GetInt("chest_countStar", -1), 0) << "the stars paid for the chest";
}

}  // namespace
