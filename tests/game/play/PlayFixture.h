// A headless run with a fresh memory store and a fresh run state, for the level screen's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"

namespace playtest {

struct PlayTest : ::testing::Test {
    void SetUp() override {
        engine::Headless::Start({.assetsRoot = TILE_ASSETS_DIR});
        engine::Storage::Use(std::make_unique<engine::MemoryStore>());
        game::Config::ResetRunState();
        game::Config::SetSound(false);
        game::Config::SetMusic(false);
    }
    void TearDown() override {
        engine::Headless::Start();
        game::Config::ResetRunState();
        engine::Storage::Use(nullptr);
    }
};

}  // namespace playtest
