// The boot scene's loading controllers. Both fill a loading bar over a fixed time of game time
// while the next scene is prepared in the background, and switch to it only once both the time
// has run out and the scene is ready:
//
//   LoadSceneManager     restores the saved settings and progress (sound, music, coins, the
//                        current level, the stars per level, in that order), starts the
//                        background music when it is on, and loads the scene "Menu";
//   PreLoadScenManager   the simpler one: loads the scene with build index 1 and nothing else.
//
// The bar's fill is t / loadTime for the game time t passed so far, set once per frame while
// t < loadTime: it never reaches exactly 1, it holds at its last value while the scene is
// slower than the bar, and it stands still while the game's time scale is 0. When the switch
// is allowed the second analytics service hears "game_loaded".
//
// holdActivation lets the scene that carries the controller keep the switch back a little
// longer: the boot scene holds it while the first start's consent form waits for the player's
// answer, so the form is answered before the menu appears.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Inspectable.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Image;
}

namespace game {

// What both controllers report while they load.
enum class LoadPhase { Idle, Filling, WaitingForScene, Held, Switching, Failed };
const char* ToString(LoadPhase phase);

// The bar, the background load and the switch, shared by both controllers.
class SceneLoadBar {
  public:
    // While it answers true the prepared scene waits (unset: never held).
    engine::Function<bool()> holdActivation;

    // Starts loading `operation` (already begun, with activation held back) behind `bar`,
    // filling it over `loadTime` seconds of game time; ends once the switch is allowed.
    engine::Routine Run(std::shared_ptr<engine::AsyncOperation> operation,
                        engine::Ref<engine::ui::Image> bar, float loadTime);

    LoadPhase Phase() const { return phase; }
    // The fill last set on the bar (0 to below 1).
    float Fill() const { return fill; }
    // The background load's progress (0 to 1; 0 before it starts).
    float SceneProgress() const { return operation ? operation->Progress() : 0.0f; }
    void Fail() { phase = LoadPhase::Failed; }

    void Inspect(nlohmann::json& fields) const;

  private:
    LoadPhase phase = LoadPhase::Idle;
    float fill = 0;
    std::shared_ptr<engine::AsyncOperation> operation;
};

// The second analytics service's event sent when the switch to the next scene is allowed.
inline constexpr const char* GAME_LOADED_EVENT = "game_loaded";

class LoadSceneManager : public engine::Component, public engine::Inspectable {
  public:
    // The bar's foreground image; its fill amount (0 to 1) shows the progress.
    engine::Ref<engine::ui::Image> _loadBarForeground;
    // Seconds of game time the bar takes to fill.
    float _loadTime = 1.5f;
    // The menu load has begun (a second start of the routine stops before loading again).
    bool _isLoadMenu = false;
    // The bar and the switch; its holdActivation is set by the scene.
    SceneLoadBar loadBar;

    // Frames per second the boot asks the engine for.
    static constexpr int TARGET_FRAME_RATE = 60;

    const char* InspectName() const override { return "LoadSceneManager"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;

  private:
    engine::Routine StartLoading();
    engine::Routine LoadMenuScene();
};

}  // namespace game
