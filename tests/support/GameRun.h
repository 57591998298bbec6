// A headless run of the game for tests: the engine reset to a headless run over the real assets,
// the recording audio backend, a fresh memory store installed, and Config's run state reset;
// afterwards everything is put back, so the next test starts from the same place.
//
//   struct MyTest : testsupport::GameRunTest {};                     // the defaults
//   struct MyTest : testsupport::GameRunTest {                       // other settings
//       testsupport::GameRunDesc RunDesc() const override { return {.sound = true}; }
//   };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace testsupport {

struct GameRunDesc {
    int width = 540;   // screen pixels
    int height = 960;  // screen pixels
    // Seeds Random; nullopt leaves it as it is.
    std::optional<uint64_t> seed = 1;
    // Written to the fresh store through Config (SetSound, SetMusic) when given.
    std::optional<bool> sound, music;
};

// Starts the run (see the file comment).
void StartGameRun(const GameRunDesc& desc = {});
// Ends it: the engine reset, the run state reset, no store installed.
void EndGameRun();

// A test that runs inside StartGameRun(RunDesc()) and EndGameRun().
class GameRunTest : public ::testing::Test {
  protected:
    void SetUp() override { StartGameRun(RunDesc()); }
    void TearDown() override { EndGameRun(); }
    // The run's settings; the defaults unless a test overrides it.
    virtual GameRunDesc RunDesc() const { return {}; }
};

}  // namespace testsupport
