#include "game/services/MainThreadExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "tests/support/Scenes.h"

using game::MainThreadExecutor;

namespace {

using testsupport::SceneOf;

// A headless run with one executor on a scene object, and a record of what ran where.
class MainThreadExecutorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Headless::Start();
        mainThread = std::this_thread::get_id();
        executorObject = engine::GameObject::Create("Executor");
        executorObject->AddComponent<MainThreadExecutor>();
    }
    void TearDown() override { engine::Headless::Start(); }

    // An action that records `tag` and whether it ran on the main thread.
    engine::Function<void()> Record(std::string tag) {
        return [this, tag] {
            std::lock_guard<std::mutex> guard(ranLock);
            ran.push_back(tag);
            if (std::this_thread::get_id() != mainThread) offMain++;
        };
    }
    std::vector<std::string> Ran() {
        std::lock_guard<std::mutex> guard(ranLock);
        return ran;
    }

    std::thread::id mainThread;
    engine::GameObject* executorObject = nullptr;
    std::mutex ranLock;
    std::vector<std::string> ran;
    int offMain = 0;
};

TEST_F(MainThreadExecutorTest, QueuedActionsRunNextFrameInTheirOrder) {
    MainThreadExecutor::ExecuteInUpdate(Record("a"));
    MainThreadExecutor::ExecuteInUpdate(Record("b"));
    MainThreadExecutor::ExecuteInUpdate(Record("c"));
    EXPECT_TRUE(Ran().empty()) << "nothing runs at the call";
    engine::Headless::Step();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MainThreadExecutor::QueuedCount(), 0u);
    engine::Headless::Step();
    EXPECT_EQ(Ran().size(), 3u) << "each action runs once";
}

TEST_F(MainThreadExecutorTest, AnActionQueuedByARunningActionWaitsForTheNextFrame) {
    MainThreadExecutor::ExecuteInUpdate([this] {
        Record("first")();
        MainThreadExecutor::ExecuteInUpdate(Record("queued inside"));
    });
    MainThreadExecutor::ExecuteInUpdate(Record("second"));
    engine::Headless::Step();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"first", "second"}));
    engine::Headless::Step();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"first", "second", "queued inside"}));
}

TEST_F(MainThreadExecutorTest, ActionsFromManyThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 2000;
    std::atomic<bool> producing{true};
    std::vector<std::thread> producers;
    for (int t = 0; t < THREADS; ++t)
        producers.emplace_back([this, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                MainThreadExecutor::ExecuteInUpdate(
                    Record(std::to_string(t) + ":" + std::to_string(i)));
        });
    // Frames run while the threads are still queueing: appends race the batch take-over.
    std::thread joiner([&] {
        for (auto& p : producers) p.join();
        producing = false;
    });
    while (producing) engine::Headless::Step();
    joiner.join();
    engine::Headless::Step();  // whatever came after the last frame's take-over

    auto all = Ran();
    ASSERT_EQ(all.size(), size_t(THREADS * PER_THREAD));
    EXPECT_EQ(offMain, 0);
    std::map<int, int> next;
    for (const std::string& tag : all) {
        int thread = std::stoi(tag.substr(0, tag.find(':')));
        int index = std::stoi(tag.substr(tag.find(':') + 1));
        ASSERT_EQ(index, next[thread]) << "thread " << thread << " out of order";
        next[thread]++;
    }
}

TEST_F(MainThreadExecutorTest, AnActionFromAnotherThreadRunsOnTheNextFrameNotBefore) {
    std::thread([this] { MainThreadExecutor::ExecuteInUpdate(Record("from worker")); }).join();
    EXPECT_TRUE(Ran().empty());
    engine::Headless::Step();
    EXPECT_EQ(Ran(), std::vector<std::string>{"from worker"});
    EXPECT_EQ(offMain, 0);
}

TEST_F(MainThreadExecutorTest, QueueWaitsWithoutAnActiveExecutorAndSurvivesSceneLoads) {
    engine::SceneManager::Register(SceneOf("Boot", [] {}));
    engine::SceneManager::Register(SceneOf("Menu", [] {
        auto* g = engine::GameObject::Create("MenuExecutor");
        g->AddComponent<MainThreadExecutor>();
    }));
    engine::SceneManager::LoadScene("Boot");  // the executor's scene is gone
    MainThreadExecutor::ExecuteInUpdate(Record("waiting"));
    engine::Headless::Step(3);
    EXPECT_TRUE(Ran().empty());
    EXPECT_EQ(MainThreadExecutor::QueuedCount(), 1u);

    engine::SceneManager::LoadScene("Menu");
    engine::Headless::Step();
    EXPECT_EQ(Ran(), std::vector<std::string>{"waiting"});
}

TEST_F(MainThreadExecutorTest, ASwitchedOffExecutorRunsNothing) {
    executorObject->SetActive(false);
    MainThreadExecutor::ExecuteInUpdate(Record("held"));
    engine::Headless::Step(2);
    EXPECT_TRUE(Ran().empty());
    executorObject->SetActive(true);
    engine::Headless::Step();
    EXPECT_EQ(Ran(), std::vector<std::string>{"held"});
}

TEST_F(MainThreadExecutorTest, TwoExecutorsRunEachActionOnce) {
    engine::GameObject::Create("Second")->AddComponent<MainThreadExecutor>();
    engine::Headless::Step();  // both started
    MainThreadExecutor::ExecuteInUpdate(Record("once"));
    engine::Headless::Step();
    EXPECT_EQ(Ran(), std::vector<std::string>{"once"});
}

// An SDK callback that carries a reward may stand after a broken one in the same batch.
TEST_F(MainThreadExecutorTest, AFailingActionIsLoggedOnceAndTheRestOfItsBatchStillRuns) {
    engine::LogCapture log;
    MainThreadExecutor::ExecuteInUpdate(Record("before"));
    MainThreadExecutor::ExecuteInUpdate([] { throw std::runtime_error("sdk callback broke"); });
    MainThreadExecutor::ExecuteInUpdate(Record("reward, same batch"));
    MainThreadExecutor::ExecuteInUpdate([] { throw 42; });
    MainThreadExecutor::ExecuteInUpdate(Record("last, same batch"));
    engine::Headless::Step();
    EXPECT_EQ(Ran(),
              (std::vector<std::string>{"before", "reward, same batch", "last, same batch"}));
    EXPECT_EQ(log.Count("sdk callback broke"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("a queued action failed"), 2);
    EXPECT_EQ(MainThreadExecutor::QueuedCount(), 0u);

    // The failed actions are not queued again.
    MainThreadExecutor::ExecuteInUpdate(Record("next frame"));
    engine::Headless::Step();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"before", "reward, same batch", "last, same batch",
                                               "next frame"}));
    EXPECT_EQ(log.Count("a queued action failed"), 2);
}

struct Target : engine::Component {
    int calls = 0;
    void Hit() { ++calls; }
};

int plainCalls = 0;
void PlainMethod() {
    ++plainCalls;
}

TEST_F(MainThreadExecutorTest, InvokeInUpdateCallsMethodsAndSkipsDestroyedTargets) {
    auto* alive = engine::GameObject::Create("Alive")->AddComponent<Target>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<Target>();
    plainCalls = 0;
    MainThreadExecutor::InvokeInUpdate(alive, &Target::Hit);
    MainThreadExecutor::InvokeInUpdate(gone, &Target::Hit);
    MainThreadExecutor::InvokeInUpdate(&PlainMethod);
    engine::Destroy(&gone->gameObject());  // marked now, swept only at the frame's end
    engine::LogCapture log;
    engine::Headless::Step();
    EXPECT_EQ(alive->calls, 1);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_TRUE(log.Contains("gone; skipped"));
}

TEST_F(MainThreadExecutorTest, EngineResetEmptiesTheQueue) {
    MainThreadExecutor::ExecuteInUpdate(Record("stale"));
    engine::Headless::Start();
    EXPECT_EQ(MainThreadExecutor::QueuedCount(), 0u);
    engine::GameObject::Create("Executor")->AddComponent<MainThreadExecutor>();
    engine::Headless::Step();
    EXPECT_TRUE(Ran().empty());
}

}  // namespace
