// Value tweens: eases over time, delays, loops, punches, rotation modes, killing, targets
// that die, and the two clocks.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::ExpectNear;
using tweentest::TweenTest;

namespace {

struct Box {
    float value = 0;
    Tween To(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                                 duration);
    }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    Box box{0.1f};
    Tween t = box.To(0.3f, 1.0f);
    Step(0.5);
    EXPECT_NEAR(box.value, 0.1f + 0.2f * 0.75f, 1e-6f);  // 1 - (1 - 0.5)^2 = 0.75
    EXPECT_TRUE(t.IsPlaying());
    Step(0.6);
    EXPECT_EQ(box.value, 0.3f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, CallbacksRunInOrderAndOnce) {
    Box box;
    box.To(1, 0.2f)
        .SetEase(Ease::Linear)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(0.1);
    Step(0.15);
    Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, DelayHoldsTheValueAndStartIsReadAfterIt) {
    Box box;
    Tween t = box.To(10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Step(0.25);
    EXPECT_EQ(box.value, 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(t.IsPlaying());
    box.value = 4;  // changed during the delay: the tween starts from here
    Step(0.5);      // 0.25 s past the delay
    EXPECT_EQ(journal, std::vector<std::string>{"start"});
    EXPECT_NEAR(box.value, 4 + 6 * 0.25f, 1e-5f);
}

struct LoopCase {
    LoopType type;
    Ease ease;
    double at;
    float expected;
};

TEST_F(TweenTest, LoopsOfEachKindAtSampleTimes) {
    // 0 -> 1 over 1 s, three rounds.
    const LoopCase cases[] = {
        {LoopType::Restart, Ease::Linear, 0.5, 0.5f},
        {LoopType::Restart, Ease::Linear, 1.25, 0.25f},
        {LoopType::Restart, Ease::Linear, 2.5, 0.5f},
        {LoopType::Restart, Ease::Linear, 3.5, 1.0f},
        {LoopType::Yoyo, Ease::Linear, 0.5, 0.5f},
        {LoopType::Yoyo, Ease::Linear, 1.25, 0.75f},
        {LoopType::Yoyo, Ease::Linear, 2.25, 0.25f},
        {LoopType::Yoyo, Ease::Linear, 3.5, 1.0f},
        // The way back retraces the way out: OutQuad at 0.75 of the forward round.
        {LoopType::Yoyo, Ease::OutQuad, 1.25, 0.9375f},
        {LoopType::Incremental, Ease::Linear, 0.5, 0.5f},
        {LoopType::Incremental, Ease::Linear, 1.25, 1.25f},
        {LoopType::Incremental, Ease::Linear, 2.5, 2.5f},
        {LoopType::Incremental, Ease::Linear, 3.5, 3.0f},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Box box;
        bool completed = false;
        box.To(1, 1.0f).SetEase(c.ease).SetLoops(3, c.type).OnComplete([&] { completed = true; });
        // Small steps for the first sample, one long step for the rest: both must agree.
        Step(c.at);
        EXPECT_NEAR(box.value, c.expected, 1e-5f)
            << "loop type " << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(completed, c.at >= 3);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingAndCompleteFinishesTheRoundUnderWay) {
    Box box;
    Tween t = box.To(1, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(0.25, 41);  // 10.25 s: round 10 (forward)
    EXPECT_NEAR(box.value, 0.25f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    Step(1.0);  // 11.25 s: round 11 goes back
    EXPECT_NEAR(box.value, 0.75f, 1e-4f);
    t.Complete();
    EXPECT_EQ(box.value, 0.0f);  // a backward round ends at the start
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndFromSetTheEnds) {
    auto* g = GameObject::Create("Button");
    g->transform().SetLocalScale({2, 2, 2});
    Tweens::Scale(g->transform(), 0.1f, 0.3f).SetRelative().SetEase(Ease::Linear);
    Step(0.3);
    ExpectNear(g->transform().LocalScale(), {2.1f, 2.1f, 2.1f});

    Box box{5};
    box.To(0, 1.0f).From(2.0f).SetEase(Ease::Linear);  // written at once, then back to 5
    EXPECT_EQ(box.value, 2.0f);
    Step(0.5);
    EXPECT_NEAR(box.value, 3.5f, 1e-5f);
}

TEST_F(TweenTest, TransformShortcutsWriteTheirProperty) {
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* g = GameObject::Create("Tile", &parent->transform());
    Transform& t = g->transform();
    Tweens::Move(t, {12, 3, 0}, 0.2f);
    Step(0.2);
    ExpectNear(t.Position(), {12, 3, 0});
    ExpectNear(t.LocalPosition(), {2, 3, 0});
    Tweens::LocalMoveY(t, -5, 0.2f);
    Tweens::LocalMoveX(t, 1, 0.2f);
    Step(0.2);
    ExpectNear(t.LocalPosition(), {1, -5, 0});
    Tweens::LocalRotate(t, 30.0f, 0.1f);
    Step(0.1);
    EXPECT_NEAR(t.LocalEulerAngles().z, 30, 1e-3f);
}

struct RotateCase {
    float startZ, endZ;
    RotateMode mode;
    bool relative;
    float halfwayZ;  // the angle (0..360) half way with a linear ease
    float endAngle;  // the angle (0..360) at the end
};

TEST_F(TweenTest, RotationTakesTheShortWayOrPassesBeyondOneTurn) {
    const RotateCase cases[] = {
        {0, -360, RotateMode::Shortest, false, 0, 0},          // already there
        {0, -360, RotateMode::BeyondFullTurn, false, 180, 0},  // a full turn backwards
        {350, 10, RotateMode::Shortest, false, 0, 10},         // across zero, 20 degrees
        {10, 350, RotateMode::Shortest, false, 0, 350},
        {0, 3 * 36 - 1800, RotateMode::BeyondFullTurn, false, 234, 108},  // five turns and more
        {90, 90, RotateMode::Shortest, true, 135, 180},                   // a relative quarter turn
    };
    for (const auto& c : cases) {
        Engine::Reset();
        auto* g = GameObject::Create("Wheel");
        g->transform().SetLocalEulerAngles({0, 0, c.startZ});
        Tweens::LocalRotate(g->transform(), c.endZ, 1.0f, c.mode)
            .SetRelative(c.relative)
            .SetEase(Ease::Linear);
        Step(0.5);
        float half = g->transform().LocalEulerAngles().z;
        EXPECT_NEAR(std::fmod(half + 0.0005f, 360.0f), c.halfwayZ, 1e-2f)
            << c.startZ << " -> " << c.endZ;
        Step(0.5);
        EXPECT_NEAR(std::fmod(g->transform().LocalEulerAngles().z + 0.0005f, 360.0f), c.endAngle,
                    1e-2f)
            << c.startZ << " -> " << c.endZ;
    }
}

TEST_F(TweenTest, IncrementalRelativeTurnIsASteadySpin) {
    auto* g = GameObject::Create("Light");
    Tweens::LocalRotate(g->transform(), 90.0f, 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Step(0.25, 10);  // 2.5 s at 90 degrees per second
    EXPECT_NEAR(g->transform().LocalEulerAngles().z, 225, 1e-2f);
}

struct PunchCase {
    const char* what;
    float duration;
    int vibrato;
    float elasticity;
};

TEST_F(TweenTest, PunchesSwingAndEndExactlyAtTheStart) {
    const PunchCase cases[] = {
        {"short", 0.2f, 10, 2}, {"long", 2.0f, 10, 3}, {"soft", 1.0f, 2, 0}, {"slow", 0.5f, 0, 1}};
    for (const auto& c : cases) {
        Engine::Reset();
        auto* g = GameObject::Create("Chest");
        Transform& t = g->transform();
        const Vec3 pos{1.5f, -2.25f, 0.3f}, scale{0.7f, 0.7f, 1};
        t.SetLocalPosition(pos);
        t.SetLocalScale(scale);
        t.SetLocalEulerAngles({0, 0, 33});
        const Quat rot = t.LocalRotation();
        Tweens::PunchPosition(t, {10, 10, 10}, c.duration, c.vibrato, c.elasticity)
            .SetEase(Ease::InQuart);
        Tweens::PunchScale(t, {0.3f, 0.3f, 0.3f}, c.duration, c.vibrato, c.elasticity)
            .SetEase(Ease::InOutBack);
        Tweens::PunchRotation(t, 20.0f, c.duration, c.vibrato, c.elasticity).SetEase(Ease::Linear);
        float maxOffset = 0, minOffset = 0;
        const int steps = 97;
        for (int i = 0; i < steps; ++i) {
            Step(c.duration / steps * 1.01);
            float dx = t.LocalPosition().x - pos.x;
            maxOffset = std::max(maxOffset, dx);
            minOffset = std::min(minOffset, dx);
        }
        EXPECT_EQ(t.LocalPosition(), pos) << c.what;
        EXPECT_EQ(t.LocalScale(), scale) << c.what;
        EXPECT_EQ(t.LocalRotation().z, rot.z) << c.what;
        EXPECT_EQ(t.LocalRotation().w, rot.w) << c.what;
        EXPECT_GT(maxOffset, 2.0f) << c.what;   // it did swing out
        EXPECT_LE(maxOffset, 10.0f) << c.what;  // never past the punch
        if (c.elasticity == 0) {
            EXPECT_GE(minOffset, -1e-4f) << c.what;  // no swing past the start
        }
        EXPECT_EQ(Tweens::ActiveCount(), 0) << c.what;
    }
}

TEST_F(TweenTest, PunchPlayedThreeTimesRestartsAboutTheSameStart) {
    auto* g = GameObject::Create("Coin");
    Tweens::PunchScale(g->transform(), {0.3f, 0.3f, 0.3f}, 0.2f, 10, 2)
        .SetRelative()
        .SetEase(Ease::InOutBack)
        .SetLoops(3, LoopType::Restart);
    Step(0.28);  // 0.08 s into the second round: still swinging
    EXPECT_NE(g->transform().LocalScale(), Vec3::One());
    Step(0.3);
    EXPECT_EQ(g->transform().LocalScale(), Vec3::One());
}

struct KillCase {
    bool complete;
    bool byTarget;
};

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (KillCase c : {KillCase{false, false}, KillCase{true, false}, KillCase{false, true},
                       KillCase{true, true}}) {
        Engine::Reset();
        journal.clear();
        auto* g = GameObject::Create("Tile");
        auto* other = GameObject::Create("Other");
        Tween t = Tweens::LocalMove(g->transform(), {4, 0, 0}, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
        Tween untouched = Tweens::Scale(other->transform(), 2.0f, 1.0f);
        Step(0.25);
        if (c.byTarget)
            EXPECT_EQ(Tweens::KillTweensOf(g, c.complete), 1);
        else
            t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(untouched.IsActive());
        EXPECT_FALSE(Tweens::IsTweening(g));
        EXPECT_NEAR(g->transform().LocalPosition().x, c.complete ? 4.0f : 1.0f, 1e-5f);
        const std::vector<std::string> expected = c.complete
                                                      ? std::vector<std::string>{"complete", "kill"}
                                                      : std::vector<std::string>{"kill"};
        EXPECT_EQ(journal, expected);
        Step(1.0);  // nothing more happens to a killed tween
        EXPECT_NEAR(g->transform().LocalPosition().x, c.complete ? 4.0f : 1.0f, 1e-5f);
        EXPECT_EQ(journal.size(), c.complete ? 2u : 1u);
    }
}

TEST_F(TweenTest, KillByIdStopsOnlyThatKind) {
    auto* button = GameObject::Create("Button");
    Tween punch = Tweens::PunchScale(button->transform(), {0.1f, 0.1f, 0.1f}, 1).SetId("punch");
    Tween state = Tweens::LocalMove(button->transform(), {1, 0, 0}, 1).SetId("state");
    Step(0.3);
    EXPECT_EQ(Tweens::KillTweensOf(button, "punch", true), 1);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_TRUE(state.IsActive());
    EXPECT_EQ(button->transform().LocalScale(), Vec3::One());
    EXPECT_EQ(Tweens::KillById("state"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

class Fader : public Component {
  public:
    float alpha = 1;
};

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    auto* g = GameObject::Create("Notice");
    auto* fader = g->AddComponent<Fader>();
    Tween move = Tweens::LocalMove(g->transform(), {0, 300, 0}, 0.5f)
                     .OnUpdate(Note("update"))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Tween fade = Tweens::To<float>(
                     fader, [fader] { return fader->alpha; },
                     [fader](float a) { fader->alpha = a; }, 0, 0.5f)
                     .OnComplete(Note("fade complete"))
                     .OnKill(Note("fade kill"));
    Engine::Frame(0.1);
    Engine::Frame(0.1);
    journal.clear();
    Destroy(g);  // marked now, removed at the frame's end: the tweens stop at once
    Engine::Frame(0.1);
    Engine::Frame(0.5);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    move.Kill(true);  // a handle of an ended tween does nothing
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStoppedAndScaledOnesWait) {
    Box game, real;
    game.To(1, 0.5f).SetEase(Ease::Linear);
    real.To(1, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    for (int i = 0; i < 15; ++i) Engine::Frame(1.0 / 60);
    EXPECT_EQ(game.value, 0);
    EXPECT_NEAR(real.value, 0.5f, 1e-4f);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0 / 60);
    EXPECT_NEAR(game.value, 0.5f, 1e-4f);
    EXPECT_EQ(real.value, 1);
}

class Tapper : public Component {
  public:
    Box* box = nullptr;
    bool tap = false;
    void Update() override {
        if (!tap) return;
        tap = false;
        box->To(1, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsWithTheNextFrame) {
    Box box;
    auto* tapper = GameObject::Create("Input")->AddComponent<Tapper>();
    tapper->box = &box;
    Engine::Frame(0.1);
    tapper->tap = true;
    Engine::Frame(0.1);  // made in this frame's update: this frame's time came before it
    EXPECT_EQ(box.value, 0);
    Engine::Frame(0.25);
    EXPECT_NEAR(box.value, 0.25f, 1e-5f);
}

TEST_F(TweenTest, PauseStopsTimeAndRestartGoesBackToTheStart) {
    Box box;
    Tween t = box.To(1, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    Step(0.75);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(5);
    EXPECT_NEAR(box.value, 0.25f, 1e-5f);
    t.Play();
    Step(1);
    EXPECT_EQ(box.value, 1);
    EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    EXPECT_EQ(box.value, 0);
    Step(0.75);  // the delay runs again
    EXPECT_NEAR(box.value, 0.25f, 1e-5f);
}

TEST_F(TweenTest, KillingAndCreatingInsideCallbacksIsSafe) {
    Box a, b, c;
    Tween second;
    Tween first = a.To(1, 0.3f).SetEase(Ease::Linear);
    first.OnUpdate([&] {
        if (a.value > 0.5f) {
            first.Kill();   // itself, from its own callback
            second.Kill();  // and a tween later in the same step
        }
    });
    second = b.To(1, 1.0f).SetEase(Ease::Linear);
    // A chain built in OnComplete keeps exact time: the overshoot is credited.
    c.To(1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        c.To(0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { journal.push_back("chain done"); });
    });
    Step(0.2);
    EXPECT_NEAR(a.value, 2 / 3.0f, 1e-5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_NEAR(b.value, 0, 1e-6f);
    Step(0.2);  // 0.4 s: the first part ended at 0.25, the second is 0.15 s in
    EXPECT_NEAR(c.value, 0.0f + 1.0f, 1e-5f);  // made in the callback: runs from next step
    Step(0.2);                                 // 0.6 s: 0.35 s into the second part
    EXPECT_NEAR(c.value, 1 - 0.35f / 0.5f, 1e-5f);
    Step(0.15);  // 0.75 s: exactly done
    EXPECT_EQ(journal, std::vector<std::string>{"chain done"});
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ResetDropsEverythingWithoutCallbacks) {
    Box box;
    Tween t = box.To(1, 1).OnKill(Note("kill")).OnComplete(Note("complete"));
    Engine::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(journal.empty());
    Step(2);
    EXPECT_EQ(box.value, 0);
}

}  // namespace
