#include "game/services/PreLoadScenManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void PreLoadScenManager::Start() {
    engine::Time::SetTargetFrameRate(LoadSceneManager::TARGET_FRAME_RATE);
    std::shared_ptr<engine::AsyncOperation> operation =
        engine::SceneManager::LoadSceneAsync(NEXT_BUILD_INDEX);
    if (!operation) {
        engine::LogError("PreLoadScenManager: no scene to load after the boot; it stays");
        loadBar.Fail();
        return;
    }
    operation->SetAllowSceneActivation(false);
    StartRoutine(loadBar.Run(operation, _loader, LoadTime));
}

void PreLoadScenManager::Inspect(nlohmann::json& fields) const {
    loadBar.Inspect(fields);
    fields["loadTime"] = LoadTime;
}

}  // namespace game
