// A headless run with a fresh memory store and a fresh run state, for the level screen's tests.
#pragma once

#include "tests/support/GameRun.h"

namespace playtest {

struct PlayTest : testsupport::GameRunTest {
    testsupport::GameRunDesc RunDesc() const override { return {.sound = false, .music = false}; }
};

}  // namespace playtest
