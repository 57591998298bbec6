// Sequences: timelines of nested tweens and callbacks, stepped in small or huge steps.
#include <cmath>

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
                                 duration)
            .SetEase(Ease::Linear);
    }
};

// A tile flying into its bar place: its group pops up and tilts, then settles, while the
// tile slides home; a sound at 0.1 s, a landing at the end.
struct FlyIn : TweenTest {
    GameObject* tile = nullptr;
    GameObject* group = nullptr;
    Sequence sequence;
    void SetUp() override {
        TweenTest::SetUp();
        tile = GameObject::Create("Tile");
        group = GameObject::Create("Group", &tile->transform());
        tile->transform().SetLocalPosition({3, -4, 0});
        Transform& g = group->transform();
        sequence = Tweens::CreateSequence();
        sequence.Insert(0, Tweens::Scale(g, 1.1f, 0.1f).SetEase(Ease::OutQuad))
            .Insert(0, Tweens::Rotate(g, 12.0f, 0.1f))
            .Insert(0.1, Tweens::Scale(g, 1.0f, 0.2f).SetEase(Ease::InQuad))
            .Insert(0.1, Tweens::Rotate(g, 0.0f, 0.2f).SetEase(Ease::InQuad))
            .InsertCallback(0.1, Note("wind"))
            .Insert(0, Tweens::LocalMove(tile->transform(), {0, 0, 0}, 0.3f).SetEase(Ease::OutQuad))
            .SetTarget(tile)
            .OnComplete(Note("landed"));
    }
    float Scale() const { return group->transform().LocalScale().x; }
};

TEST_F(FlyIn, OneLongStepGivesEveryNestedTweenItsFinalValue) {
    Step(1.0);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_NEAR(group->transform().EulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(tile->transform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"wind", "landed"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(FlyIn, ValuesAtSampleTimesDoNotDependOnTheStepSize) {
    for (double dt : {0.2, 0.05, 1.0 / 60, 1.0 / 7}) {
        Engine::Reset();
        journal.clear();
        SetUp();
        double t = 0;
        while (t + dt <= 0.2 + 1e-9) {
            Step(dt);
            t += dt;
        }
        Step(0.2 - t);  // land exactly on 0.2 s
        // The second scale started from the first one's end (1.1): 1.1 - 0.1 * InQuad(0.5).
        EXPECT_NEAR(Scale(), 1.075f, 1e-5f) << "dt " << dt;
        float along = 1 - (1 - 0.2f / 0.3f) * (1 - 0.2f / 0.3f);
        ExpectNear(tile->transform().LocalPosition(), Vec3{3, -4, 0} * (1 - along));
        EXPECT_EQ(journal, std::vector<std::string>{"wind"}) << "dt " << dt;
    }
}

TEST_F(FlyIn, KillingTheSequenceByItsTargetSkipsTheLanding) {
    Step(0.15);
    EXPECT_EQ(Tweens::KillTweensOf(tile), 1);
    Vec3 left = tile->transform().LocalPosition();
    Step(1.0);
    EXPECT_EQ(tile->transform().LocalPosition(), left);
    EXPECT_EQ(journal, std::vector<std::string>{"wind"});
}

TEST_F(FlyIn, CompletingTheSequencePlaysTheRestAtOnce) {
    Step(0.05);
    sequence.Complete();
    EXPECT_EQ(journal, (std::vector<std::string>{"wind", "landed"}));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(tile->transform().LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(FlyIn, DestroyingANestedTargetLeavesTheRestPlaying) {
    Step(0.05);
    Destroy(group);
    Engine::Frame(0.0);  // the group goes at the frame's end
    Step(1.0);
    EXPECT_EQ(tile->transform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"wind", "landed"}));
}

struct CallbackCase {
    const char* what;
    int loops;
    LoopType type;
    std::vector<std::string> expected;
};

TEST_F(TweenTest, SequenceCallbacksFireInTimeOrderExactlyOncePerPass) {
    const std::vector<std::string> pass = {"0.1", "0.2a", "0.2b", "0.3", "end"};
    const std::vector<std::string> back = {"0.3", "0.2b", "0.2a", "0.1"};
    auto concat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        out.push_back("complete");
        return out;
    };
    const CallbackCase cases[] = {
        {"once", 1, LoopType::Restart, concat({pass})},
        {"restart x3", 3, LoopType::Restart, concat({pass, pass, pass})},
        {"yoyo x2", 2, LoopType::Yoyo, concat({pass, back})},
    };
    for (const auto& c : cases) {
        for (double dt : {100.0, 0.05, 1.0 / 60}) {
            Engine::Reset();
            journal.clear();
            Sequence s = Tweens::CreateSequence();
            // Inserted out of order; equal times keep the order they were added in.
            s.InsertCallback(0.3, Note("0.3"))
                .InsertCallback(0.2, Note("0.2a"))
                .InsertCallback(0.1, Note("0.1"))
                .InsertCallback(0.2, Note("0.2b"))
                .AppendInterval(0.1)
                .AppendCallback(Note("end"))
                .SetLoops(c.loops, c.type)
                .OnComplete(Note("complete"));
            for (int i = 0; i < 400 && s.IsActive(); ++i) Step(dt);
            EXPECT_EQ(journal, c.expected) << c.what << " dt " << dt;
        }
    }
}

TEST_F(TweenTest, AppendJoinInsertAndPrependPlaceTweensOnTheTimeline) {
    Box a, b, c, d, e;
    Sequence s = Tweens::CreateSequence();
    s.Append(a.To(1, 0.5f))                     // 0.0 - 0.5
        .Join(b.To(1, 0.25f))                   // 0.0 - 0.25
        .AppendInterval(0.5)                    // 0.5 - 1.0
        .Append(c.To(1, 0.5f).SetDelay(0.25f))  // 1.0 - 1.75 (its delay counts)
        .Insert(0.25, d.To(1, 0.5f))            // 0.25 - 0.75
        .Prepend(e.To(1, 1.0f));                // everything moves 1 s later
    EXPECT_DOUBLE_EQ(s.Duration(), 2.75);
    Step(1.25);
    EXPECT_EQ(e.value, 1);
    EXPECT_NEAR(a.value, 0.5f, 1e-5f);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(d.value, 0);
    Step(1.0);  // 2.25 s
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(c.value, 0);  // still in its own delay
    Step(0.25);             // 2.5 s
    EXPECT_NEAR(c.value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, EndlessRestartingSequenceRewindsItsTweensEachRound) {
    auto* icon = GameObject::Create("Icon");
    Transform& t = icon->transform();
    Sequence s = Tweens::CreateSequence();
    s.Insert(1, Tweens::Scale(t, 1.1f, 0.5f).SetEase(Ease::Linear))
        .Insert(2, Tweens::LocalRotate(t, -360.0f, 2.0f, RotateMode::BeyondFullTurn)
                       .SetEase(Ease::InOutExpo))
        .Insert(5, Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetDelay(1.5f)
        .SetLoops(-1, LoopType::Restart);
    Step(1.5 + 1.25);  // first round, half way up
    EXPECT_NEAR(t.LocalScale().x, 1.05f, 1e-5f);
    Step(5.5);  // 1.25 s into the second round: the pop-up again from 1
    EXPECT_NEAR(t.LocalScale().x, 1.05f, 1e-5f);
    Step(1.75);  // 3 s into the round: half way through the full turn
    EXPECT_NEAR(t.LocalEulerAngles().z, 180, 1e-2f);
    EXPECT_TRUE(s.IsPlaying());
    s.Kill();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysItsTweensBackwards) {
    Box a, b;
    Sequence s = Tweens::CreateSequence();
    s.Append(a.To(1, 0.4f)).Append(b.To(2, 0.4f)).SetLoops(-1, LoopType::Yoyo);
    Step(0.6);
    EXPECT_EQ(a.value, 1);
    EXPECT_NEAR(b.value, 1, 1e-5f);
    Step(0.4);  // 0.2 s back from the end
    EXPECT_NEAR(b.value, 1, 1e-5f);
    EXPECT_EQ(a.value, 1);
    Step(0.4);  // 0.6 s back: b at its start, a half way back
    EXPECT_EQ(b.value, 0);
    EXPECT_NEAR(a.value, 0.5f, 1e-5f);
    Step(0.8);  // forward again: 0.6 s into the third round
    EXPECT_EQ(a.value, 1);
    EXPECT_NEAR(b.value, 1, 1e-5f);
}

TEST_F(TweenTest, NestedTweenWithOwnLoopsInsideASequence) {
    Box a;
    Sequence s = Tweens::CreateSequence();
    s.Append(a.To(1, 0.4f).SetLoops(5, LoopType::Yoyo)).OnComplete(Note("done"));
    EXPECT_DOUBLE_EQ(s.Duration(), 2.0);
    Step(0.5);  // second round of the nested tween: on its way back
    EXPECT_NEAR(a.value, 0.75f, 1e-5f);
    Step(1.5);
    EXPECT_EQ(a.value, 1);  // five rounds end forward
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
}

TEST_F(TweenTest, NestedSequencesKeepOneTimeOrder) {
    Sequence inner = Tweens::CreateSequence();
    inner.InsertCallback(0.1, Note("inner 0.3")).InsertCallback(0.3, Note("inner 0.5"));
    Sequence outer = Tweens::CreateSequence();
    outer.InsertCallback(0.25, Note("outer 0.25"))
        .Insert(0.2, inner)
        .InsertCallback(0.4, Note("outer 0.4"))
        .OnComplete(Note("complete"));
    Step(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer 0.25", "inner 0.3", "outer 0.4",
                                                 "inner 0.5", "complete"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, KillingFromASequenceCallbackStopsTheRestOfTheStep) {
    Box a, late;
    Sequence s = Tweens::CreateSequence();
    s.InsertCallback(0.1,
                     [&] {
                         journal.push_back("0.1");
                         s.Kill();
                     })
        .InsertCallback(0.2, Note("0.2"))
        .Insert(0.15, late.To(1, 0.1f))
        .Append(a.To(1, 0.1f))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"0.1", "kill"}));
    EXPECT_EQ(late.value, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenMadeInASequenceCallbackIsCreditedTheOvershoot) {
    Box box;
    Sequence s = Tweens::CreateSequence();
    s.InsertCallback(0.1, [&] { box.To(1, 1.0f); }).AppendInterval(1.0);
    Step(0.5);  // the callback's moment is 0.4 s behind the clock
    EXPECT_EQ(box.value, 0);
    Step(0.1);
    EXPECT_NEAR(box.value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SequenceRefusesChangesOnceItPlays) {
    LogCapture log;
    Box a, b;
    Sequence s = Tweens::CreateSequence();
    s.Append(a.To(1, 1.0f));
    Step(0.1);
    Tween late = b.To(1, 1.0f);
    s.Append(late);
    EXPECT_TRUE(log.Contains("only be added before it plays"));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
    Step(0.5);
    EXPECT_NEAR(b.value, 0.5f, 1e-5f);  // it stayed an ordinary tween
    // A tween inside a sequence is controlled through its sequence.
    Tween nested;
    Sequence other = Tweens::CreateSequence();
    other.Append(nested = Box{}.To(1, 1));
    nested.Kill();
    EXPECT_TRUE(log.Contains("inside a sequence"));
    EXPECT_TRUE(nested.IsActive());
}

}  // namespace
