// The board without a level screen: it reports to whatever BoardListener is current, with the
// calls a level controller gets, in their order and at their moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardScenario.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/board/BoardListener.h"

namespace boardtest {
namespace {

using game::Config;

// Records what the board reports, with the frame of each call. It plays the controller's part
// in the game state, so taps are taken and the level ends.
class RecordingListener : public engine::Component, public game::BoardListener {
  public:
    struct Call {
        std::string name;
        int64_t frame;
    };
    std::vector<Call> calls;
    int level = 2;

    int PlayingLevel() const override { return level; }
    bool IsPlayTest() const override { return false; }
    void SetStartPlayingGame() override {
        Record("SetStartPlayingGame");
        Config::gameState = GAME_STATE::PLAYING;
    }
    void SetGameWin() override {
        Record("SetGameWin");
        Config::gameState = GAME_STATE::WIN;
    }
    void SetGameLose() override {
        Record("SetGameLose");
        Config::gameState = GAME_STATE::LOSE;
    }
    void SetSuggestSuccess() override { Record("SetSuggestSuccess"); }
    void HideTut_HandGuide() override { Record("HideTut_HandGuide"); }
    void HideTut1() override { Record("HideTut1"); }
    void ShowTut2() override { Record("ShowTut2"); }
    void AddScore() override { Record("AddScore"); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.name);
        return out;
    }
    int64_t FrameOf(const std::string& name) const {
        for (const Call& c : calls)
            if (c.name == name) return c.frame;
        return -1;
    }

  protected:
    void Awake() override { BoardListener::SetCurrent(this, engine::Ref<engine::Object>(this)); }
    void OnDestroy() override { BoardListener::ClearCurrent(this); }

  private:
    void Record(const char* name) { calls.push_back({name, engine::Time::FrameCount()}); }
};

struct BoardListenerTest : BoardScenario {
    // Builds the board of `level` alone, with `listener` current, and runs its first frame.
    void StartBoardAlone(const game::LevelData& level) {
        listener = engine::GameObject::Create("Listener")->AddComponent<RecordingListener>();
        ASSERT_NE(game::BuildLevelBoard(level, nullptr), nullptr);
        Board()->InitSlotPosition(BAR_PLACE);
        engine::Headless::AdvanceUntil([] { return Board()->CountTilesOnBoard() > 0; }, 0.5);
        startFrame = engine::Time::FrameCount();
    }
    double SecondsBetween(int64_t from, int64_t to) const {
        return double(to - from) * engine::Headless::FixedStep();
    }

    engine::Ref<RecordingListener> listener;
};

TEST_F(BoardListenerTest, AWonLevelReportsStartEachTapTheScoreAndTheWinInOrderAndOnTime) {
    StartBoardAlone(MakeLevel({{{0, 0}, Block(-1, 0, 3, 1)}}, {4}));
    ASSERT_TRUE(
        engine::Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 3));
    // One floor: play starts 1 x 0.04 + 1.05 s after the board's first frame.
    EXPECT_NEAR(SecondsBetween(startFrame, listener->FrameOf("SetStartPlayingGame")), 1.09, 0.02);

    for (ItemTile* t : FreeTiles()) TapAndLand(t);
    const int64_t tripleFrame = engine::Time::FrameCount();
    ASSERT_TRUE(
        engine::Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::WIN; }, 2));
    EXPECT_EQ(
        listener->Names(),
        (std::vector<std::string>{"SetStartPlayingGame", "HideTut_HandGuide", "HideTut_HandGuide",
                                  "HideTut_HandGuide", "AddScore", "SetGameWin"}));
    EXPECT_NEAR(SecondsBetween(tripleFrame, listener->FrameOf("SetGameWin")), 0.5, 0.05);
}

TEST_F(BoardListenerTest, AFullBarReportsTheLossOneSecondAfterTheLandingThatFilledIt) {
    StartBoardAlone(MakeLevel({{{0, 0}, Block(-3, -1, 7, 3)}}, {1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(
        engine::Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 3));
    // Each landing checks the loss 1 s later; the taps are spaced so that only the last
    // landing's check finds the bar full.
    for (int p = 1; p <= 6; ++p) {
        TapAndLand(FreeTileOf(p));
        engine::Headless::Advance(1.1);
    }
    TapAndLand(FreeTileOf(7));
    const int64_t fullFrame = engine::Time::FrameCount();
    ASSERT_TRUE(
        engine::Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::LOSE; }, 2));
    const std::vector<std::string> names = listener->Names();
    EXPECT_EQ(names.back(), "SetGameLose");
    EXPECT_EQ(std::count(names.begin(), names.end(), "AddScore"), 0) << "no triple was made";
    EXPECT_NEAR(SecondsBetween(fullFrame, listener->FrameOf("SetGameLose")), 1.0, 0.05);
}

TEST_F(BoardListenerTest, ABoardWithNoListenerDealsAndRunsItsEntranceQuietly) {
    StartBoardAlone(MakeLevel({{{0, 0}, Block(-1, 0, 3, 1)}}, {4}));
    engine::Destroy(&listener->gameObject());
    engine::Headless::Advance(2);
    EXPECT_EQ(game::BoardListener::Current(), nullptr);
    EXPECT_EQ(Board()->CountTilesOnBoard(), 3);
    EXPECT_EQ(Config::gameState, GAME_STATE::START) << "nobody starts play";
}

}  // namespace
}  // namespace boardtest
