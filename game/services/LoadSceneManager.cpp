#include "game/services/LoadSceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Image.h"
#include "game/data/Config.h"
#include "game/data/GameTypes.h"
#include "game/screens/meta/audio/MusicManager.h"
#include "game/services/GameHub.h"

namespace game {

const char* ToString(LoadPhase phase) {
    switch (phase) {
        case LoadPhase::Idle:
            return "idle";
        case LoadPhase::Filling:
            return "filling";
        case LoadPhase::WaitingForScene:
            return "waitingForScene";
        case LoadPhase::Held:
            return "held";
        case LoadPhase::Switching:
            return "switching";
        case LoadPhase::Failed:
            return "failed";
    }
    return "idle";
}

engine::Routine SceneLoadBar::Run(std::shared_ptr<engine::AsyncOperation> load,
                                  engine::Ref<engine::ui::Image> bar, float loadTime) {
    operation = std::move(load);
    phase = LoadPhase::Filling;
    // Game time, so the bar stands still while the game's time scale is 0. The last fill set
    // is below 1: the bar is full only in the frame the next scene replaces it.
    float t = 0;
    while (t < loadTime) {
        fill = t / loadTime;
        if (auto* image = bar.Get()) image->SetFillAmount(fill);
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
    }
    phase = LoadPhase::WaitingForScene;
    while (operation->Progress() < 0.9f) co_await engine::NextFrame{};
    if (holdActivation && holdActivation()) {
        phase = LoadPhase::Held;
        while (holdActivation && holdActivation()) co_await engine::NextFrame{};
    }
    phase = LoadPhase::Switching;
    operation->SetAllowSceneActivation(true);
    if (engine::sdk::Sdk::IsInstalled())
        engine::sdk::Sdk::Second().TrackCustomEvent(GAME_LOADED_EVENT);
}

void SceneLoadBar::Inspect(nlohmann::json& fields) const {
    fields["phase"] = ToString(phase);
    fields["progress"] = fill;
    fields["sceneProgress"] = SceneProgress();
}

void LoadSceneManager::Start() {
    StartRoutine(StartLoading());
}

engine::Routine LoadSceneManager::StartLoading() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    // The saved state, in the order the rest of the game expects it restored.
    Config::GetSound();
    Config::GetMusic();
    // Prizes a killed run showed but never granted are paid before the coins are loaded.
    Config::GrantOwedRewards();
    Config::currCoin = Config::GetCoin();
    Config::GetCurrLevel();
    Config::GetLevelStar();
    if (Config::isMusic)
        if (auto* music = GameHub::MusicIfAny()) music->PlayMusicBG();
    if (_isLoadMenu) co_return;
    co_await LoadMenuScene();
}

engine::Routine LoadSceneManager::LoadMenuScene() {
    _isLoadMenu = true;
    std::shared_ptr<engine::AsyncOperation> operation =
        engine::SceneManager::LoadSceneAsync(SCENE_MENU);
    if (!operation) {
        // LoadSceneAsync has said why; the boot screen stays, nothing is lost.
        engine::LogError("LoadSceneManager: the menu cannot be loaded; the boot screen stays");
        loadBar.Fail();
        co_return;
    }
    operation->SetAllowSceneActivation(false);
    co_await loadBar.Run(operation, _loadBarForeground, _loadTime);
}

void LoadSceneManager::Inspect(nlohmann::json& fields) const {
    loadBar.Inspect(fields);
    fields["loadTime"] = _loadTime;
    fields["isLoadMenu"] = _isLoadMenu;
}

}  // namespace game
