#include "engine/core/Event.h"

#include "EngineFixture.h"

using namespace engine;
using namespace enginetest;

struct EventTest : EngineTest {};

TEST_F(EventTest, CallsInOrderAndDropsListenersOfDestroyedOwners) {
    Event<int> changed;
    std::vector<std::string> calls;
    auto* screen = GameObject::Create("Screen");
    changed.AddListener([&](int v) { calls.push_back("free " + std::to_string(v)); });
    changed.AddListener([&](int v) { calls.push_back("screen " + std::to_string(v)); }, screen);
    uint64_t temp = changed.AddListener([&](int) { calls.push_back("temp"); });
    changed.RemoveListener(temp);
    changed.Invoke(1);
    Destroy(screen);
    Step();
    changed.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"free 1", "screen 1", "free 2"}));
    EXPECT_EQ(changed.Count(), 1u);
}

TEST_F(EventTest, ListenerAddedDuringInvokeWaitsForTheNextCall) {
    Event<> ping;
    int late = 0;
    ping.AddListener([&] { ping.AddListener([&] { ++late; }); });
    ping.Invoke();
    EXPECT_EQ(late, 0);
    ping.Invoke();
    EXPECT_EQ(late, 1);
}
