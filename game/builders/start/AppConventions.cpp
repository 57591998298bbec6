#include "game/builders/start/AppConventions.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sdk/HouseAds.h"
#include "engine/sdk/Sdk.h"
#include "game/data/Config.h"
#include "game/data/GameTypes.h"
#include "game/popups/LevelScreenHost.h"
#include "game/services/MainThreadExecutor.h"
#include "game/ui/Popup.h"

namespace game {

namespace {

struct ConventionState {
    bool focused = true;
    bool inBackground = false;
    // The level screen this pause belongs to, while the app holds it paused.
    const LevelScreenHost* pausedHost = nullptr;
    // The pause popup holds the pause: the player resumes it, not the app's coming back.
    bool waitsForPlayer = false;
};

ConventionState& State() {
    static ConventionState state;
    return state;
}

bool AdShowing() {
    return engine::sdk::Sdk::IsInstalled() && engine::sdk::Sdk::House() &&
           engine::sdk::Sdk::House()->Showing().has_value();
}

void PauseLevel() {
    LevelScreenHost* host = LevelScreenHost::Current();
    if (!host || !host->IsActive() || Config::gameState != GAME_STATE::PLAYING) return;
    // As the pause button: the pause popup opens and waits for the player's choice.
    host->PauseGame();
    State().pausedHost = host;
    State().waitsForPlayer = Config::gameState == GAME_STATE::PAUSE;
    if (!State().waitsForPlayer) {
        // No pause popup on this screen: the app holds the pause itself, and time stands.
        Config::gameState = GAME_STATE::PAUSE;
        engine::Time::SetTimeScale(0);
    }
    engine::Log(State().waitsForPlayer
                    ? "AppConventions: the level pauses under the pause popup"
                    : "AppConventions: the level pauses while the app is not in front");
}

bool InFront() {
    return State().focused && !State().inBackground;
}

// Coming back to the front may bring an app-open ad over the level (it is shown on the frame
// after the notice); the level waits under it, and goes on once nothing covers it.
void ResumeLevelWhenUncovered() {
    const LevelScreenHost* paused = State().pausedHost;
    if (!paused || !InFront()) return;
    if (State().waitsForPlayer) {
        State().pausedHost = nullptr;
        return;
    }
    if (AdShowing()) {
        MainThreadExecutor::ExecuteInUpdate(ResumeLevelWhenUncovered);
        return;
    }
    State().pausedHost = nullptr;
    LevelScreenHost* host = LevelScreenHost::Current();
    // Only the pause this left behind is undone; a level that ended or a new screen stays.
    if (host != paused || Config::gameState != GAME_STATE::PAUSE) return;
    engine::Time::SetTimeScale(1);
    host->SetUnPause();
    engine::Log("AppConventions: the level goes on");
}

}  // namespace

bool AnswerBack() {
    if (AdShowing()) {
        engine::Log("AppConventions: back waits while a full-screen ad shows");
        return true;
    }
    // The topmost popup closes as its close button would, or back waits for it.
    if (BackToTopmostPopup()) return true;
    const std::string& scene = engine::SceneManager::GetActiveScene().Name();
    if (scene != SCENE_PLAY) return false;
    LevelScreenHost* host = LevelScreenHost::Current();
    if (host && host->IsActive() && Config::gameState == GAME_STATE::PLAYING) {
        // As the pause button: the attempt is kept, the pause popup offers the way out.
        engine::Log("AppConventions: back pauses the level");
        host->PauseGame();
        return true;
    }
    // The entrance, or an end of the level whose screen is on its way: nothing to leave yet.
    engine::Log(engine::Str("AppConventions: back waits on the level screen (",
                            ToString(Config::gameState), ")"));
    return true;
}

void AnswerFocus(bool focused, bool inBackground) {
    ConventionState& state = State();
    state.focused = focused;
    state.inBackground = inBackground;
    if (!focused || inBackground)
        PauseLevel();
    else if (state.pausedHost)
        MainThreadExecutor::ExecuteInUpdate(ResumeLevelWhenUncovered);
}

bool IsPausedByApp() {
    return State().pausedHost != nullptr && !State().waitsForPlayer &&
           Config::gameState == GAME_STATE::PAUSE;
}

void InstallAppConventions() {
    State() = {};
    engine::Application::SetBackHandler(AnswerBack);
    engine::Application::SetFocusListener("app-conventions", [](bool focused) {
        AnswerFocus(focused, engine::Application::IsPaused());
    });
    engine::Application::SetPauseListener(
        "app-conventions", [](bool paused) { AnswerFocus(State().focused, paused); });
}

}  // namespace game
