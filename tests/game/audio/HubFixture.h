// A headless run over the real assets with a fresh memory store, both audio switches on, the
// recording audio backend, and the service hub built by the game's own builder.
#pragma once

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/headless/Headless.h"
#include "game/data/Config.h"
#include "game/services/GameHub.h"
#include "tests/support/GameRun.h"

namespace audiotest {

struct HubTest : testsupport::GameRunTest {
    testsupport::GameRunDesc RunDesc() const override { return {.sound = true, .music = true}; }
    // Builds the hub and runs one frame, as the boot scene would.
    game::GameHub& BuildHub() {
        game::CreateGameHub();
        engine::Headless::Step();
        return *game::GameHub::One();
    }
    static engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }
};

}  // namespace audiotest
