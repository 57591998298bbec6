// The animated view's show and hide timelines, the listener lists, and what happens when
// calls and deactivations arrive while an animation runs.
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "game/ui/QNUIView.h"
#include "tests/game/ui/UiToolkitFixture.h"

namespace uitoolkit {
namespace {

using game::AnimationType;
using game::QNUIView;
using game::UIAnimation;
using game::UIAnimationChannel;
using Vis = QNUIView::Visibility;

UIAnimationChannel On(float delay, float duration, Vec3 from, Vec3 to) {
    return {.enabled = true,
            .startDelay = delay,
            .duration = duration,
            .ease = Ease::Linear,
            .from = from,
            .to = to};
}

std::shared_ptr<game::UIAnimationData> Preset(UIAnimation a) {
    return std::make_shared<game::UIAnimationData>(game::UIAnimationData{"test", a});
}

struct ViewTest : UiToolkitTest {
    GameObject* object = nullptr;
    QNUIView* view = nullptr;
    Journal journal;

    // A view on a fresh widget with the given show and hide animations (none: not used).
    QNUIView* MakeView(std::optional<UIAnimation> show, std::optional<UIAnimation> hide,
                       GameObject* parent = nullptr) {
        object = Widget("View", {100, 50}, {200, 120}, parent);
        BuildScope scope;
        view = object->AddComponent<QNUIView>();
        if (show) {
            view->UseShowBehavior = true;
            view->ShowBehavior.uIAnimationData = Preset(*show);
        }
        if (hide) {
            view->UseHideBehavior = true;
            view->HideBehavior.uIAnimationData = Preset(*hide);
        }
        return view;
    }
    void Listen() {
        view->ShowBehavior.onCallback_Start.AddListener(journal.Note("show.start"));
        view->ShowBehavior.onCallback_Completed.AddListener(journal.Note("show.done.1"));
        view->ShowBehavior.onCallback_Completed.AddListener(journal.Note("show.done.2"));
        view->HideBehavior.onCallback_Start.AddListener(journal.Note("hide.start"));
        view->HideBehavior.onCallback_Completed.AddListener(journal.Note("hide.done.1"));
        view->HideBehavior.onCallback_Completed.AddListener(journal.Note("hide.done.2"));
    }
    Vec2 Position() const { return object->GetComponent<ui::RectTransform>()->AnchoredPosition(); }
    float ScaleX() const { return object->transform().LocalScale().x; }
    float Alpha() const { return view->AnimAlpha(); }
    double TimeOf(const std::string& entry) const {
        for (size_t i = 0; i < journal.entries.size(); ++i)
            if (journal.entries[i] == entry) return journal.times[i];
        return -1;
    }
};

// A show: move in from 300 below after 0.1 s over 0.2 s, scale 0 -> 1 over 0.3 s, fade 0 -> 1
// from 0.2 s over 0.3 s; total 0.5 s, start delay 0. A hide mirrors it with its own delays.
UIAnimation ShowAnimation(float moveDelay = 0.1f) {
    UIAnimation a{.animationType = AnimationType::Show};
    a.move = On(moveDelay, 0.2f, {0, -300, 0}, {});
    a.scale = On(0.05f, 0.3f, {0, 0, 0}, {1, 1, 1});
    a.fade = On(0.2f, 0.3f, {0, 0, 0}, {1, 1, 1});
    return a;
}
UIAnimation HideAnimation() {
    UIAnimation a{.animationType = AnimationType::Hide};
    a.scale = On(0.1f, 0.2f, {1, 1, 1}, {0.5f, 0.5f, 1});
    a.fade = On(0.15f, 0.25f, {1, 1, 1}, {0, 0, 0});
    return a;
}

TEST(UIAnimationDescription, DelayIsTheEarliestChannelAndTotalTheLatestEnd) {
    UIAnimation a = ShowAnimation();
    EXPECT_FLOAT_EQ(a.StartDelay(), 0.05f);
    EXPECT_FLOAT_EQ(a.TotalDuration(), 0.5f);
    EXPECT_TRUE(a.IsEnabled());
    a.fade.enabled = false;
    EXPECT_FLOAT_EQ(a.TotalDuration(), 0.35f);
    EXPECT_FALSE(UIAnimation{}.IsEnabled());
    EXPECT_FLOAT_EQ(UIAnimation{}.TotalDuration(), 0);
}

TEST_F(ViewTest, ShowPlaysEachChannelOnItsOwnTimeAndCompletesOnceInOrderAfterTheLastOne) {
    MakeView(ShowAnimation(), HideAnimation());
    view->HideView();
    Headless::Advance(1.0);
    ASSERT_FALSE(object->ActiveSelf());
    Listen();
    bool sawShowing = false;
    view->ShowBehavior.onCallback_Completed.AddListener([&] { sawShowing = view->IsShowing(); });

    const double t0 = Now();
    view->ShowView();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(view->IsShowing());
    EXPECT_TRUE(journal.entries.empty()) << "nothing is called within ShowView";
    // At once: every channel at its start, the move waiting for its delay.
    EXPECT_NEAR(Position().y, 50 - 300, 1e-3);
    EXPECT_NEAR(ScaleX(), 0, 1e-3);
    EXPECT_NEAR(Alpha(), 0, 1e-3);

    Headless::Advance(0.1);  // the move's delay: still at its start
    EXPECT_NEAR(Position().y, -250, 1e-3);
    EXPECT_EQ(journal.Count("show.start"), 1);
    EXPECT_GT(TimeOf("show.start") - t0, 0.05 - 1e-9);
    EXPECT_LE(TimeOf("show.start") - t0, 0.05 + 2 * FRAME);
    Headless::Advance(0.1);  // half the move: linear, so half way
    EXPECT_NEAR(Position().y, -100, 6);
    Headless::Advance(0.1);  // t = 0.3: move done, scale almost done, fade under way
    EXPECT_NEAR(Position().y, 50, 1e-3);
    EXPECT_GT(Alpha(), 0.1f);
    EXPECT_LT(Alpha(), 0.6f);
    Headless::Advance(0.21);  // t = 0.51: every channel done, the show still running
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
    EXPECT_NEAR(Alpha(), 1, 1e-4);
    EXPECT_EQ(journal.Count("show.done.1"), 0) << "the show lets 0.1 s run past its time";
    EXPECT_TRUE(view->IsShowing());

    Headless::Advance(0.12);
    ASSERT_EQ(journal.entries,
              (std::vector<std::string>{"show.start", "show.done.1", "show.done.2"}));
    const double done = TimeOf("show.done.1") - t0;
    EXPECT_GT(done, 0.6);
    EXPECT_LE(done, 0.6 + 2 * FRAME);
    EXPECT_TRUE(sawShowing) << "completed listeners still see the view showing";
    EXPECT_TRUE(view->IsVisible());
    Headless::Advance(1.0);
    EXPECT_EQ(journal.Count("show.done.1"), 1) << "called once";
}

TEST_F(ViewTest, HideCompletesAtItsTimeWithTheObjectStillActiveForItsListeners) {
    MakeView(ShowAnimation(), HideAnimation());
    Listen();
    bool activeInListener = false, hidingInListener = false;
    view->HideBehavior.onCallback_Completed.AddListener([&] {
        activeInListener = object->ActiveSelf();
        hidingInListener = view->IsHiding();
    });
    Headless::Step();
    const double t0 = Now();
    view->HideView();
    EXPECT_TRUE(view->IsHiding());
    EXPECT_TRUE(journal.entries.empty());
    Headless::Advance(0.1);
    EXPECT_EQ(journal.Count("hide.start"), 0) << "the start waits for the earliest delay";
    Headless::Advance(0.05);
    EXPECT_EQ(journal.Count("hide.start"), 1);
    Headless::Advance(0.25);  // t = 0.4: the hide's time is over but it has not noticed yet
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4);
    EXPECT_NEAR(Alpha(), 0, 1e-4);
    Headless::Advance(2 * FRAME);
    ASSERT_EQ(journal.entries,
              (std::vector<std::string>{"hide.start", "hide.done.1", "hide.done.2"}));
    const double done = TimeOf("hide.done.1") - t0;
    EXPECT_GT(done, 0.4);
    EXPECT_LE(done, 0.4 + 2 * FRAME) << "the hide gives no extra time";
    EXPECT_TRUE(activeInListener);
    EXPECT_TRUE(hidingInListener);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(view->IsHidden());
}

TEST_F(ViewTest, WithoutBehavioursTheCallsOnlySwitchTheObject) {
    MakeView(std::nullopt, std::nullopt);
    Listen();
    Headless::Step();
    view->HideView();
    EXPECT_FALSE(object->ActiveSelf()) << "deactivated at once";
    view->ShowView();
    EXPECT_TRUE(object->ActiveSelf());
    Headless::Advance(1);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_TRUE(view->IsVisible()) << "the state keeps its value";
}

TEST_F(ViewTest, ARepeatedCallWhileItsAnimationRunsStartsNoSecondRoutine) {
    MakeView(ShowAnimation(), HideAnimation());
    Listen();
    Headless::Step();
    view->ShowView();
    Headless::Advance(0.2);
    view->ShowView();
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("show.done.1"), 1);
    EXPECT_EQ(journal.Count("show.start"), 1);

    view->HideView();
    Headless::Advance(0.2);
    view->HideView();  // while hiding: only (re)activates
    EXPECT_TRUE(object->ActiveSelf());
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("hide.done.1"), 1);

    // A visible view plays its show again.
    view->ShowView();
    Headless::Advance(1);
    view->ShowView();
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("show.done.1"), 3);
}

TEST_F(ViewTest, ZeroLengthAnimationsCompleteOnALaterFrame) {
    UIAnimation instantShow{.animationType = AnimationType::Show};
    instantShow.scale = On(0, 0, {1, 1, 1}, {1, 1, 1});
    UIAnimation instantHide{.animationType = AnimationType::Hide};
    instantHide.fade = On(0, 0, {1, 1, 1}, {0, 0, 0});
    MakeView(instantShow, instantHide);
    Listen();
    Headless::Step();
    view->HideView();
    EXPECT_TRUE(journal.entries.empty());
    Headless::Step(3);
    EXPECT_EQ(journal.Count("hide.done.1"), 1);
    EXPECT_FALSE(object->ActiveSelf());

    const double t0 = Now();
    view->ShowView();
    Headless::Advance(0.09);
    EXPECT_EQ(journal.Count("show.done.1"), 0);
    Headless::Advance(0.05);
    EXPECT_EQ(journal.Count("show.done.1"), 1);
    EXPECT_NEAR(TimeOf("show.done.1") - t0, 0.1, 2 * FRAME);
}

TEST_F(ViewTest, HideDuringAShowEndsHiddenAndBothListsAreCalledOnce) {
    MakeView(ShowAnimation(), HideAnimation());
    Listen();
    view->HideView();
    Headless::Advance(1);
    journal = {};
    view->ShowView();
    Headless::Advance(0.2);
    view->HideView();
    EXPECT_TRUE(view->IsHiding());
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("hide.done.1"), 1);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(view->IsHidden());
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4) << "the show's tweens no longer fight the hide";
    EXPECT_NEAR(Alpha(), 0, 1e-4);
    EXPECT_LE(journal.Count("show.done.1"), 1);
}

TEST_F(ViewTest, ShowDuringAHideEndsVisibleAndTheHideStillReportsItsEnd) {
    MakeView(ShowAnimation(), HideAnimation());
    Listen();
    Headless::Step();
    view->HideView();
    Headless::Advance(0.2);
    view->ShowView();
    Headless::Advance(1.5);
    EXPECT_EQ(journal.Count("hide.done.1"), 1) << "the follow-up of the close still runs";
    EXPECT_EQ(journal.Count("show.done.1"), 1);
    EXPECT_TRUE(object->ActiveSelf()) << "the later show wins";
    EXPECT_TRUE(view->IsVisible());
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
    EXPECT_NEAR(Alpha(), 1, 1e-4);
    EXPECT_NEAR(Position().y, 50, 1e-3);
}

TEST_F(ViewTest, ADeactivatedViewDropsItsRoutineAndShowsAgainLater) {
    GameObject* parent = Widget("Parent");
    MakeView(ShowAnimation(), HideAnimation(), parent);
    Listen();
    Headless::Step();
    view->HideView();
    Headless::Advance(0.1);
    parent->SetActive(false);  // the popup around it closes mid-hide
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("hide.done.1"), 0) << "a cancelled routine calls nobody";
    EXPECT_TRUE(view->IsHidden());
    EXPECT_NEAR(Alpha(), 0, 1e-4) << "its animation jumped to its end";

    parent->SetActive(true);
    view->ShowView();
    EXPECT_TRUE(view->IsShowing());
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("show.done.1"), 1);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_NEAR(Alpha(), 1, 1e-4);

    // Mid-show, the view's own object switched off from outside.
    view->HideView();
    Headless::Advance(1);
    view->ShowView();
    Headless::Advance(0.2);
    object->SetActive(false);
    EXPECT_TRUE(view->IsHidden());
    view->ShowView();
    Headless::Advance(1);
    EXPECT_EQ(journal.Count("show.done.1"), 2);
    EXPECT_TRUE(view->IsVisible());
}

TEST_F(ViewTest, APausedGameStillOpensItsPopups) {
    MakeView(ShowAnimation(), HideAnimation());
    Listen();
    Headless::Step();
    Time::SetTimeScale(0);
    view->HideView();
    Headless::Advance(0.6);
    EXPECT_EQ(journal.Count("hide.done.1"), 1);
    EXPECT_NEAR(Alpha(), 0, 1e-4);
    Time::SetTimeScale(1);
}

TEST_F(ViewTest, ListenersOfADestroyedOwnerAreDropped) {
    MakeView(ShowAnimation(), HideAnimation());
    GameObject* screen = GameObject::Create("Screen");
    int calls = 0;
    view->HideBehavior.onCallback_Completed.AddListener([&] { ++calls; }, screen);
    Destroy(screen);
    Headless::Step();
    view->HideView();
    Headless::Advance(1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace uitoolkit
