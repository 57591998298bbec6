#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace enginetest;

namespace {
struct Owner : Component {
    std::vector<std::string> events;
    Routine GameWait(double s) {
        events.push_back("begin");
        co_await WaitForSeconds{s};
        events.push_back("game@" + std::to_string(Time::FrameCount()));
    }
    Routine RealWait(double s) {
        co_await WaitForSecondsRealtime{s};
        events.push_back("real@" + std::to_string(Time::FrameCount()));
    }
    Routine Ticks(int n, double every) {
        for (int i = 0; i < n; ++i) {
            co_await WaitForSeconds{every};
            events.push_back("tick");
        }
    }
    Routine Child() {
        events.push_back("child-begin");
        co_await NextFrame{};
        events.push_back("child-end");
    }
    Routine Parent() {
        co_await Child();
        events.push_back("parent-after-child");
    }
};
}  // namespace

struct RoutineTest : EngineTest {
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("O")->AddComponent<Owner>();
    }
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesWhenDue) {
    owner->StartRoutine(owner->GameWait(0.1));
    EXPECT_EQ(owner->events, std::vector<std::string>{"begin"});
    Step(5);  // 5/60 s < 0.1 s
    EXPECT_EQ(owner->events.size(), 1u);
    Step();  // 6/60 = 0.1 s
    EXPECT_EQ(owner->events.back(), "game@6");
}

TEST_F(RoutineTest, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    Time::SetTimeScale(0);
    owner->StartRoutine(owner->GameWait(0.05));
    owner->StartRoutine(owner->RealWait(0.05));
    Step(10);
    EXPECT_EQ(owner->events, (std::vector<std::string>{"begin", "real@3"}));
    Time::SetTimeScale(1);
    Step(3);
    EXPECT_EQ(owner->events.back(), "game@13");
}

TEST_F(RoutineTest, RoutinesDueOnOneFrameAllResumeOnItInStartOrder) {
    // The first one ends there; the ones after it must not slip to the next frame.
    owner->StartRoutine(owner->RealWait(0.1));
    owner->StartRoutine(owner->GameWait(0.1));
    owner->StartRoutine(owner->RealWait(0.1));
    Step(6);
    EXPECT_EQ(owner->events, (std::vector<std::string>{"begin", "real@6", "game@6", "real@6"}));
}

TEST_F(RoutineTest, ChainedWaitsDoNotDrift) {
    // 0.025 s waits at 60 fps: each resumption overshoots, but the deadlines stay exact,
    // so 40 waits take 1 s (60 frames), not 40 * 2 frames.
    owner->StartRoutine(owner->Ticks(40, 0.025));
    Step(59);
    EXPECT_LT(owner->events.size(), 40u);
    Step(2);
    EXPECT_EQ(owner->events.size(), 40u);
}

TEST_F(RoutineTest, EndsWhenOwnerDeactivatedOrDestroyedOrStopped) {
    owner->StartRoutine(owner->Ticks(100, 0.01));
    owner->gameObject().SetActive(false);
    owner->gameObject().SetActive(true);
    Step(10);
    EXPECT_TRUE(owner->events.empty());

    RoutineHandle h = owner->StartRoutine(owner->Ticks(100, 0.01));
    Step(2);
    size_t seen = owner->events.size();
    owner->StopRoutine(h);
    Step(5);
    EXPECT_EQ(owner->events.size(), seen);

    owner->StartRoutine(owner->Ticks(100, 0.01));
    Destroy(&owner->gameObject());
    Step(5);  // the routine's frame is freed with its owner (checked by the sanitizer build)
}

TEST_F(RoutineTest, NestedRoutineAndWaitUntil) {
    owner->StartRoutine(owner->Parent());
    EXPECT_EQ(owner->events, std::vector<std::string>{"child-begin"});
    Step();
    EXPECT_EQ(owner->events,
              (std::vector<std::string>{"child-begin", "child-end", "parent-after-child"}));

    bool flag = false;
    struct Waiter : Component {
        int done = 0;
        Routine Run(bool& f) {
            co_await WaitUntil{[&] { return f; }};
            ++done;
        }
    };
    auto* w = owner->gameObject().AddComponent<Waiter>();
    w->StartRoutine(w->Run(flag));
    Step(3);
    EXPECT_EQ(w->done, 0);
    flag = true;
    Step();
    EXPECT_EQ(w->done, 1);
}

// A wait whose predicate refers to several pieces of the routine's state (kept in the
// routine's own locals, captured by reference): each is read when the wait is checked, and
// nothing the routine owns is freed twice (checked by the sanitizer build).
TEST_F(RoutineTest, WaitUntilChecksItsPredicateOnTheRoutinesOwnLocals) {
    struct Waiter : Component {
        int done = 0;
        Routine Run(const std::string& seen, const int& tries) {
            const std::string wanted(64, 'x');  // owns memory: stays in the routine's frame
            const int least = 2;
            co_await WaitUntil{
                [&wanted, &seen, &tries, least] { return seen == wanted && tries >= least; }};
            ++done;
        }
    };
    std::string seen;
    int tries = 0;
    auto* w = owner->gameObject().AddComponent<Waiter>();
    w->StartRoutine(w->Run(seen, tries));
    Step(2);
    seen = std::string(64, 'x');
    Step();
    EXPECT_EQ(w->done, 0) << "one of the two conditions still fails";
    tries = 2;
    Step();
    EXPECT_EQ(w->done, 1);
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsRefused) {
    owner->gameObject().SetActive(false);
    LogCapture log;
    EXPECT_FALSE(owner->StartRoutine(owner->GameWait(0.1)));
    EXPECT_TRUE(owner->events.empty());
    EXPECT_TRUE(log.Contains("Routine not started"));
}

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnObject) {
    struct SelfStop : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            gameObject().SetActive(false);
            ++after;  // still runs to the next suspension point
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = owner->gameObject().AddComponent<SelfStop>();
    s->StartRoutine(s->Run());
    Step(3);
    EXPECT_EQ(s->after, 1);
}
