// The app entry's start-up sequence, the same for every backend: a backend that records what
// it is asked shows the order of the duties and hooks, and what happens when one fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/platform/app/App.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"

namespace {

using engine::AppDesc;

struct RecordingBackend : engine::AppBackend {
    std::vector<std::string>& calls;
    bool opens = true;
    int frames = 3;
    explicit RecordingBackend(std::vector<std::string>& calls) : calls(calls) {}

    const char* Name() const override { return "recording"; }
    int Open(const AppDesc&) override {
        calls.push_back("Open");
        return opens ? engine::APP_EXIT_OK : engine::APP_EXIT_NO_SURFACE;
    }
    void InstallAudio() override { calls.push_back("InstallAudio"); }
    std::unique_ptr<engine::KeyValueStore> OpenStore(const AppDesc&) override {
        calls.push_back("OpenStore");
        auto store = std::make_unique<engine::MemoryStore>();
        store->SetInt("from-backend", 1);
        return store;
    }
    int Run(const AppDesc&, engine::AppFrame frame) override {
        calls.push_back("Run");
        for (int i = 0; i < frames; ++i) frame(1.0 / 60);
        return 0;
    }
    void Close() override { calls.push_back("Close"); }
};

struct AppTest : ::testing::Test {
    void SetUp() override { engine::Headless::Start(); }
    void TearDown() override {
        engine::Headless::Start();
        engine::Storage::Use(nullptr);
    }
    AppDesc Recorded() {
        AppDesc desc;
        desc.seed = 5;
        desc.prepare = [this] {
            calls.push_back("prepare");
            return prepares;
        };
        desc.start = [this] {
            calls.push_back("start");
            storeSeen = engine::Storage::Current().GetInt("from-backend", 0);
        };
        desc.frame = [this](double) { calls.push_back("frame"); };
        desc.stop = [this] { calls.push_back("stop"); };
        return desc;
    }
    std::vector<std::string> calls;
    bool prepares = true;
    int64_t storeSeen = -1;
};

TEST_F(AppTest, TheDutiesAndHooksRunInTheSequenceEveryBackendShares) {
    RecordingBackend backend(calls);
    EXPECT_EQ(engine::RunApp(backend, Recorded()), engine::APP_EXIT_OK);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"prepare", "Open", "InstallAudio", "OpenStore", "start",
                                        "Run", "frame", "frame", "frame", "stop", "Close"}));
    EXPECT_EQ(storeSeen, 1) << "the first scene starts with the platform's store in place";
    EXPECT_FALSE(engine::Storage::HasInstalled()) << "the store is closed at the end";
}

TEST_F(AppTest, TheSeedIsSetBeforeAnythingElseRuns) {
    RecordingBackend backend(calls);
    AppDesc desc = Recorded();
    std::vector<int> draws;
    desc.prepare = [&] {
        draws.push_back(engine::Random::Range(0, 1'000'000));
        return true;
    };
    engine::RunApp(backend, desc);
    engine::RunApp(backend, desc);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(AppTest, OptionsRefusedByPrepareEndTheAppBeforeAnythingOpens) {
    RecordingBackend backend(calls);
    prepares = false;
    EXPECT_EQ(engine::RunApp(backend, Recorded()), engine::APP_EXIT_BAD_OPTIONS);
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare"}));
}

TEST_F(AppTest, ASurfaceThatCannotOpenEndsTheAppAndClosesWhatOpened) {
    RecordingBackend backend(calls);
    backend.opens = false;
    EXPECT_EQ(engine::RunApp(backend, Recorded()), engine::APP_EXIT_NO_SURFACE);
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "Open", "Close"}));
}

TEST_F(AppTest, AThrowAwayStoreLeavesThePlatformsStoreUnopened) {
    RecordingBackend backend(calls);
    AppDesc desc = Recorded();
    desc.memoryStore = true;
    engine::RunApp(backend, desc);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenStore"), 0);
    EXPECT_EQ(storeSeen, 0) << "the run saw a fresh memory store";
}

TEST_F(AppTest, TheHeadlessBackendRunsFixedStepsUntilTheAppQuits) {
    engine::HeadlessPlatform headless({.fixedStep = 0.1, .maxSeconds = 100});
    AppDesc desc;
    desc.width = 300;
    desc.height = 500;
    int frames = 0;
    desc.frame = [&](double seconds) {
        EXPECT_DOUBLE_EQ(seconds, 0.1);
        if (++frames == 4) engine::Application::Quit();
    };
    EXPECT_EQ(engine::RunApp(headless, desc), engine::APP_EXIT_OK);
    EXPECT_EQ(frames, 4);
}

}  // namespace
