// The animated button: a tap through the real input path, its gates (double taps, the global
// click gate, the interactable flag), the order in which a tap's waits end, a paused game, and
// a button whose popup closes before its tap completes.
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Button.h"
#include "game/services/GameHub.h"
#include "game/ui/QNUIButton.h"
#include "tests/game/ui/UiToolkitFixture.h"

namespace uitoolkit {
namespace {

using game::QNUIButton;
using game::QNUIButtonBehavior;
using game::SettingQNUIButton;
using Kind = QNUIButtonBehavior::AnimationKind;

struct ButtonTest : UiToolkitTest {
    Journal journal;

    // A button at `position` with a punch of `duration` seconds (or the given kind).
    QNUIButton* MakeButton(const char* name, Vec2 position, float duration = 0.2f,
                           Kind kind = Kind::Punch) {
        GameObject* g = Widget(name, position);
        auto* button = g->AddComponent<QNUIButton>();
        game::UIAnimation a{.animationType = game::AnimationType::Punch};
        a.scale = {.enabled = true, .duration = duration, .to = {0.1f, 0.1f, 0}};
        if (kind == Kind::State) {
            a.animationType = game::AnimationType::State;
            a.scale.to = {0.9f, 0.9f, 1};
        }
        auto& b = button->OnPointerClick_QNUIButtonBehavior;
        b.ButtonAnimationType = kind;
        b.uiAnimationData = std::make_shared<game::UIAnimationData>(game::UIAnimationData{"t", a});
        std::string n = name;
        button->OnPointerClickCallBack_Start.AddListener(journal.Note(n + ".start"));
        button->OnPointerClickCallBack_Completed.AddListener(journal.Note(n + ".done"));
        return button;
    }
};

TEST_F(ButtonTest, ATapCompletesAfterItsAnimationWithTheButtonAndTheGateOpenAgain) {
    QNUIButton* button = MakeButton("Ok", {0, 0}, 0.3f);
    bool interactableInListener = false, gateInListener = false;
    button->OnPointerClickCallBack_Completed.AddListener([&] {
        interactableInListener = button->Interactable();
        gateInListener = SettingQNUIButton::isClickAvaiable;
    });
    Headless::Step();
    Tap(&button->gameObject());
    EXPECT_EQ(journal.entries, std::vector<std::string>{"Ok.start"});
    EXPECT_FALSE(button->Interactable()) << "no double tap during the animation";
    EXPECT_FALSE(SettingQNUIButton::isClickAvaiable) << "every button waits";
    const double tapped = journal.times[0];
    Headless::Step(3);
    EXPECT_NE(button->transform().LocalScale().x, 1.0f) << "the punch plays";
    Headless::Advance(0.2);
    EXPECT_EQ(journal.Count("Ok.done"), 0);
    Headless::Advance(0.1);
    ASSERT_EQ(journal.Count("Ok.done"), 1);
    EXPECT_NEAR(journal.times[1] - tapped, 0.3, 2 * FRAME);
    EXPECT_TRUE(interactableInListener);
    EXPECT_TRUE(gateInListener);
    EXPECT_NEAR(button->transform().LocalScale().x, 1.0f, 1e-5) << "a punch ends where it began";
    EXPECT_EQ(button->ClickCount(), 1);
}

TEST_F(ButtonTest, ADoubleTapIsSwallowedAndOtherButtonsWaitUnlessTheyAreLeftOpen) {
    struct Case {
        const char* name;
        bool allowMultiple, blockAll;
        int firstDone;   // completed calls of the tapped button after two quick taps
        int otherStart;  // starts of the other button tapped meanwhile
    };
    const Case cases[] = {
        {"defaults", false, true, 1, 0},
        {"other buttons left open", false, false, 1, 1},
        {"multiple clicks allowed", true, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        journal = {};
        QNUIButton* first = MakeButton("A", {0, 300}, 0.5f);
        QNUIButton* other = MakeButton("B", {0, -300}, 0.5f);
        first->AllowMultipleClicks = c.allowMultiple;
        first->BlockAllButtonClicks = c.blockAll;
        Headless::Step();
        Tap(&first->gameObject());
        Tap(&first->gameObject());
        Tap(&other->gameObject());
        Headless::Advance(1.2);
        EXPECT_EQ(journal.Count("A.done"), c.firstDone);
        EXPECT_EQ(journal.Count("B.start"), c.otherStart);
        EXPECT_TRUE(SettingQNUIButton::isClickAvaiable);
        EXPECT_TRUE(first->Interactable());
        // After the wait everything answers again.
        Tap(&other->gameObject());
        EXPECT_EQ(journal.Count("B.start"), c.otherStart + 1);
    }
}

TEST_F(ButtonTest, ANotInteractableButtonIgnoresTapsAndStillCoversWhatIsBelow) {
    GameObject* below = Widget("Below");
    auto* belowButton = below->AddComponent<QNUIButton>();
    int belowStarts = 0;
    belowButton->OnPointerClickCallBack_Start.AddListener([&] { ++belowStarts; });
    QNUIButton* button = MakeButton("Grey", {0, 0});
    button->SetInteractable(false);
    Headless::Step();
    Tap(&button->gameObject());
    Headless::Advance(0.5);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(belowStarts, 0);
    EXPECT_EQ(button->ClickCount(), 0);
    EXPECT_TRUE(SettingQNUIButton::isClickAvaiable);

    button->UseOnPointerClick = false;
    button->SetInteractable(true);
    Tap(&button->gameObject());
    EXPECT_TRUE(journal.entries.empty()) << "a button not listening for clicks ignores them";
}

TEST_F(ButtonTest, AnAnimatorOrPresetlessButtonCompletesOnTheNextFrameNeverWithinTheTap) {
    for (bool presetless : {false, true}) {
        SCOPED_TRACE(presetless ? "no preset" : "animator");
        TearDown();
        SetUp();
        journal = {};
        QNUIButton* button = MakeButton("Plain", {0, 0}, 0.2f, Kind::Animator);
        if (presetless) {
            button->OnPointerClick_QNUIButtonBehavior.ButtonAnimationType = Kind::Punch;
            button->OnPointerClick_QNUIButtonBehavior.uiAnimationData = nullptr;
        }
        Headless::Step();
        button->OnPointerClick();
        EXPECT_EQ(journal.entries, std::vector<std::string>{"Plain.start"});
        EXPECT_EQ(button->transform().LocalScale().x, 1.0f);
        Headless::Step();
        EXPECT_EQ(journal.Count("Plain.done"), 1);
    }
}

TEST_F(ButtonTest, InAPausedGameTheTapCompletesOnTheRealClockOrWaitsForTheGame) {
    for (bool ignoreTimeScale : {true, false}) {
        SCOPED_TRACE(ignoreTimeScale ? "real clock" : "game clock");
        TearDown();
        SetUp();
        journal = {};
        game::UIAnimationSettings::ignoreTimeScale = ignoreTimeScale;
        QNUIButton* button = MakeButton("Resume", {0, 0}, 0.2f);
        Headless::Step();
        Time::SetTimeScale(0);
        Tap(&button->gameObject());
        Headless::Advance(0.5);
        EXPECT_EQ(journal.Count("Resume.done"), ignoreTimeScale ? 1 : 0);
        EXPECT_EQ(SettingQNUIButton::isClickAvaiable, ignoreTimeScale);
        Time::SetTimeScale(1);
        Headless::Advance(0.3);
        EXPECT_EQ(journal.Count("Resume.done"), 1);
        EXPECT_TRUE(SettingQNUIButton::isClickAvaiable);
    }
}

TEST_F(ButtonTest, AFlagClearedDuringTheWaitIsSetAgainWhenItEnds) {
    QNUIButton* button = MakeButton("Watch", {0, 0}, 0.3f);
    Headless::Step();
    Tap(&button->gameObject());
    button->SetInteractable(false);  // say, no rewarded ad is ready
    Headless::Advance(0.4);
    EXPECT_TRUE(button->Interactable());
    // A completed listener may grey it out for good.
    button->OnPointerClickCallBack_Completed.AddListener([button] { button->DisableButton(); });
    Tap(&button->gameObject());
    Headless::Advance(0.4);
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(button->StandardButton()->Interactable() == false);
}

TEST_F(ButtonTest, AButtonSwitchedOffBeforeItsTapCompletesLosesItAndReleasesTheGates) {
    GameObject* popup = Widget("Popup");
    GameObject* g = Widget("Close", {}, {200, 120}, popup);
    auto* button = g->AddComponent<QNUIButton>();
    game::UIAnimation a{.animationType = game::AnimationType::State};
    a.scale = {.enabled = true, .duration = 0.3f, .to = {0.8f, 0.8f, 1}};
    button->OnPointerClick_QNUIButtonBehavior.ButtonAnimationType = Kind::State;
    button->OnPointerClick_QNUIButtonBehavior.uiAnimationData =
        std::make_shared<game::UIAnimationData>(game::UIAnimationData{"t", a});
    button->OnPointerClickCallBack_Completed.AddListener(journal.Note("done"));
    Headless::Step();
    Tap(g);
    Headless::Advance(0.1);
    popup->SetActive(false);
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(SettingQNUIButton::isClickAvaiable);
    EXPECT_EQ(g->transform().LocalScale().x, 1.0f) << "back at its start values";
    Headless::Advance(0.5);
    EXPECT_EQ(journal.Count("done"), 0);

    popup->SetActive(true);
    Tap(g);
    Headless::Advance(0.35);
    EXPECT_EQ(journal.Count("done"), 1);
    EXPECT_NEAR(g->transform().LocalScale().x, 0.8f, 1e-5) << "a state animation stays";
}

TEST_F(ButtonTest, ATapFromCodeOnAHiddenButtonLeavesNoGateShut) {
    QNUIButton* button = MakeButton("Hidden", {0, 0}, 0.3f);
    Headless::Step();
    button->gameObject().SetActive(false);
    button->OnPointerClick();  // its waits cannot run on an inactive object
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(SettingQNUIButton::isClickAvaiable);
}

TEST_F(ButtonTest, TheCallbackFormCallsStartAndCompleteAndResetsAState) {
    QNUIButton* button = MakeButton("Press", {0, 0}, 0.2f, Kind::State);
    button->OnPointerClick_QNUIButtonBehavior.isType_State_Reset = true;
    Headless::Step();
    int started = 0, completed = 0;
    button->OnPointerClick_QNUIButtonBehavior.PlayAnimation(
        *button, [&] { ++started; }, [&] { ++completed; });
    Headless::Advance(0.25);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(button->transform().LocalScale().x, 0.9f, 1e-5);
    Headless::Advance(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(button->transform().LocalScale().x, 1.0f);
}

TEST_F(ButtonTest, EveryTapThatPassesTheGatesPlaysTheClickSound) {
    Audio::SetBackend(nullptr);
    game::CreateGameHub();
    QNUIButton* button = MakeButton("Sound", {0, 0}, 0.1f);
    Headless::Step();
    Tap(&button->gameObject());
    Tap(&button->gameObject());  // swallowed: no second click sound
    Headless::Advance(0.3);
    Tap(&button->gameObject());
    EXPECT_EQ(Audio::Recorder()->PlayCount("Audio/click2"), 2);
}

}  // namespace
}  // namespace uitoolkit
