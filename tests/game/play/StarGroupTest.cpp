// The star bar: the grace time, the drain, the thresholds, the lost star never coming back,
// and the score frozen outside PLAYING and while a first-levels introduction is due.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Config.h"
#include "game/play/StarGroup.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Headless;
using game::Config;
using game::GAME_STATE;
using game::StarGroup;

struct StarGroupTest : playtest::PlayTest {
    StarGroup* stars = nullptr;
    engine::ui::Image* fill = nullptr;
    std::vector<engine::ui::Image*> icons;

    // A star bar as the level screen has it: a fill image and three star icons.
    void Build(const game::ConfigLevelGame& settings = {}) {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        auto* bar = engine::GameObject::Create("StarGroup", &canvas->transform());
        bar->AddComponent<engine::ui::RectTransform>();
        stars = bar->AddComponent<StarGroup>();
        auto* fillObject = engine::GameObject::Create("Fill", &bar->transform());
        fillObject->AddComponent<engine::ui::RectTransform>();
        fill = fillObject->AddComponent<engine::ui::Image>();
        stars->imgProgress = fill;
        stars->spriteStar_Dark = engine::Sprites::Load("UI/stars/star_off");
        stars->spriteStar_Normal = engine::Sprites::Load("UI/stars/star_on");
        for (int i = 0; i < 3; ++i) {
            auto* star = engine::GameObject::Create("Star", &bar->transform());
            star->AddComponent<engine::ui::RectTransform>();
            icons.push_back(star->AddComponent<engine::ui::Image>(stars->spriteStar_Normal));
            stars->listStars.push_back(icons.back());
        }
        stars->InitStarGroup(settings);
        Config::gameState = GAME_STATE::PLAYING;
    }
};

TEST_F(StarGroupTest, DefaultDrainLosesAStarAtEachThresholdAndStopsAtZero) {
    Build();
    struct Mark {
        double atSeconds;
        int stars;
        float score;
    };
    // Grace time 5 s, then 1 point per second; a star goes when the score rounded up falls
    // below 75, 50, 25.
    const Mark marks[] = {{4.9, 3, 100.0f}, {30.9, 3, 74.1f}, {31.1, 2, 73.9f},
                          {55.9, 2, 49.1f}, {56.1, 1, 48.9f}, {80.9, 1, 24.1f},
                          {81.1, 0, 23.9f}, {104.9, 0, 0.1f}, {110.0, 0, 0.0f}};
    double now = 0;
    for (const Mark& m : marks) {
        Headless::Advance(m.atSeconds - now);
        now = m.atSeconds;
        SCOPED_TRACE(m.atSeconds);
        EXPECT_EQ(stars->currStar, m.stars);
        EXPECT_NEAR(stars->score, m.score, 0.05f);
        EXPECT_NEAR(fill->FillAmount(), m.score / 100.0f, 0.001f);
    }
    EXPECT_FALSE(stars->isCountDownTime);
    // Run out: triples no longer count.
    stars->AddScore();
    EXPECT_EQ(stars->score, 0.0f);
    EXPECT_EQ(stars->GetCurrStar(), 0);
}

TEST_F(StarGroupTest, TriplesWithinTheGraceTimeKeepTheScoreFull) {
    Build();
    for (int i = 0; i < 10; ++i) {
        Headless::Advance(4.5);
        stars->AddScore();
    }
    EXPECT_EQ(stars->score, 100.0f);
    EXPECT_EQ(stars->currStar, 3);
}

TEST_F(StarGroupTest, AddScoreClampsAtTheFullScoreAndBelowALostStar) {
    struct Case {
        float score;
        int stars;
        float expected;
    };
    const Case cases[] = {
        {99.0f, 3, 100.0f},  // full at most
        {73.5f, 2, 74.99f},  // the third star (75) stays lost
        {60.0f, 2, 63.0f},   // room below the lost threshold
        {48.0f, 1, 49.99f},  // the second star (50) stays lost
        {23.0f, 0, 24.99f},  // the first star (25) stays lost
        {10.0f, 3, 13.0f},   // stars not yet lost by the drain do not cap
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        stars->score = c.score;
        stars->currStar = c.stars;
        stars->isCountDownTime = true;
        stars->countDownTimeA = 4.0f;
        stars->AddScore();
        EXPECT_NEAR(stars->score, c.expected, 1e-4f);
        EXPECT_EQ(stars->countDownTimeA, 0.0f);
    }
    // The bar's fill follows within 0.2 s.
    Headless::Advance(0.25);
    EXPECT_NEAR(fill->FillAmount(), 0.13f, 1e-4f);
}

TEST_F(StarGroupTest, ExactThresholdKeepsTheStarAndOneBelowLosesIt) {
    Build();
    stars->countDownTimeA = 100.0f;  // past the grace time
    stars->score = 75.0f + 1.0f / 60.0f;
    Headless::Step();  // drains to exactly 75
    EXPECT_EQ(stars->currStar, 3);
    stars->score = 74.0f + 1.0f / 60.0f;
    Headless::Step();
    EXPECT_EQ(stars->currStar, 2);
}

TEST_F(StarGroupTest, LevelSettingsMoveTheThresholdsAndTheGraceTime) {
    game::ConfigLevelGame settings;
    settings.timeA = 2.0f;
    settings.listScrore_Stars = {0, 30, 60, 90};
    Build(settings);
    Headless::Advance(12.5);  // 10.5 points drained: 89.5 counts as 90
    EXPECT_EQ(stars->currStar, 3);
    Headless::Advance(0.6);  // 88.9 counts as 89
    EXPECT_EQ(stars->currStar, 2);
    // The icons stand at their thresholds along the 573-unit bar.
    EXPECT_NEAR(icons[0]->rectTransform().AnchoredPosition().x, 30 / 100.0f * 573 - 286.5f, 1e-3);
    EXPECT_NEAR(icons[1]->rectTransform().AnchoredPosition().x, 60 / 100.0f * 573 - 286.5f, 1e-3);
    EXPECT_NEAR(icons[2]->rectTransform().AnchoredPosition().x, 90 / 100.0f * 573 - 286.5f, 1e-3);
}

TEST_F(StarGroupTest, DefaultIconPlacesAndTheLostStarTurnsDark) {
    Build();
    EXPECT_FLOAT_EQ(icons[0]->rectTransform().AnchoredPosition().x, -143.25f);
    EXPECT_FLOAT_EQ(icons[1]->rectTransform().AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(icons[2]->rectTransform().AnchoredPosition().x, 143.25f);
    stars->countDownTimeA = 100.0f;
    stars->score = 73.5f;
    Headless::Step();
    ASSERT_EQ(stars->currStar, 2);
    Headless::Advance(0.05);
    EXPECT_LT(icons[2]->transform().LocalScale().x, 1.0f);  // shrinking, turning
    EXPECT_EQ(icons[2]->sprite, stars->spriteStar_Normal);
    Headless::Advance(0.4);
    EXPECT_EQ(icons[2]->sprite, stars->spriteStar_Dark);
    EXPECT_NEAR(icons[2]->transform().LocalScale().x, 1.0f, 1e-4);
    EXPECT_EQ(icons[1]->sprite, stars->spriteStar_Normal);
}

TEST_F(StarGroupTest, FrozenOutsidePlayingAndDuringFirstLevelIntroductions) {
    Build();
    for (GAME_STATE state : {GAME_STATE::START, GAME_STATE::PAUSE, GAME_STATE::SHOP,
                             GAME_STATE::WIN, GAME_STATE::LOSE}) {
        Config::gameState = state;
        Headless::Advance(20);
        EXPECT_EQ(stars->score, 100.0f) << static_cast<int>(state);
        EXPECT_EQ(stars->countDownTimeA, 0.0f);
    }
    // Level 1 with "tut_1" unfinished: the score waits for the tutorial.
    Config::gameState = GAME_STATE::PLAYING;
    Config::SetPlayLevelSource([] { return 1; });
    Headless::Advance(20);
    EXPECT_EQ(stars->score, 100.0f);
    Config::SetTut_1_Finished();
    Headless::Advance(10);
    EXPECT_NEAR(stars->score, 95.0f, 0.05f);
    // A revive changes nothing.
    float before = stars->score;
    stars->Revive_InitStarGroup();
    EXPECT_EQ(stars->score, before);
    EXPECT_EQ(stars->currStar, 3);
}

}  // namespace
