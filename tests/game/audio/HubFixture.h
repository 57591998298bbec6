// A headless run over the real assets with a fresh memory store, both audio switches on, the
// recording audio backend, and the service hub built by the game's own builder.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"
#include "game/services/GameHub.h"

namespace audiotest {

struct HubTest : ::testing::Test {
    void SetUp() override {
        engine::Headless::Start({.assetsRoot = TILE_ASSETS_DIR});
        engine::Audio::SetBackend(nullptr);
        engine::Storage::Use(std::make_unique<engine::MemoryStore>());
        game::Config::ResetRunState();
        game::Config::SetSound(true);
        game::Config::SetMusic(true);
    }
    void TearDown() override {
        engine::Headless::Start();
        game::Config::ResetRunState();
        engine::Storage::Use(nullptr);
    }
    // Builds the hub and runs one frame, as the boot scene would.
    game::GameHub& BuildHub() {
        game::CreateGameHub();
        engine::Headless::Step();
        return *game::GameHub::One();
    }
    static engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }
};

}  // namespace audiotest
