// PreLoadScenManager: the simpler of the boot scene's two loading controllers
// (LoadSceneManager.h): it fills its bar over LoadTime seconds of game time while the scene
// with build index 1 is prepared, then switches to it and sends "game_loaded" to the second
// analytics service. It reads no saved state and starts no music.
#pragma once

#include "game/services/LoadSceneManager.h"

namespace game {

class PreLoadScenManager : public engine::Component, public engine::Inspectable {
  public:
    // The bar's image; its fill amount shows the progress.
    engine::Ref<engine::ui::Image> _loader;
    // Seconds of game time the bar takes to fill (set in the scene).
    float LoadTime = 1.5f;
    // The bar and the switch; its holdActivation is set by the scene.
    SceneLoadBar loadBar;

    // The scene it loads: the one registered second.
    static constexpr int NEXT_BUILD_INDEX = 1;

    const char* InspectName() const override { return "PreLoadScenManager"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;
};

}  // namespace game
