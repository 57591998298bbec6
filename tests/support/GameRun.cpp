#include "tests/support/GameRun.h"

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"

namespace testsupport {

void StartGameRun(const GameRunDesc& desc) {
    engine::Headless::Start({.width = desc.width,
                             .height = desc.height,
                             .seed = desc.seed,
                             .assetsRoot = TILE_ASSETS_DIR});
    engine::Audio::SetBackend(nullptr);
    engine::Storage::Use(std::make_unique<engine::MemoryStore>());
    game::Config::ResetRunState();
    if (desc.sound) game::Config::SetSound(*desc.sound);
    if (desc.music) game::Config::SetMusic(*desc.music);
}

void EndGameRun() {
    engine::Headless::Start();
    game::Config::ResetRunState();
    engine::Storage::Use(nullptr);
}

}  // namespace testsupport
