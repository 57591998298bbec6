#include "game/builders/boot/BootScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdNetworkManager.h"
#include "game/ads/AdsServices.h"
#include "game/builders/ads/AdOverlays.h"
#include "game/services/GameHub.h"
#include "game/services/LoadSceneManager.h"
#include "game/ui/SceneKit.h"
#include "game/ui/ScreenFitting.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;

// Canvas units from the screen's centre.
constexpr float LOGO_Y = 260;
constexpr float BAR_Y = -520;
constexpr engine::Vec2 LOGO_SIZE{900, 450};
constexpr engine::Vec2 BAR_SIZE{800, 96};
constexpr engine::Vec2 FILL_SIZE{768, 64};

void BuildLoadingBar(Transform* canvas, LoadSceneManager* loader) {
    engine::ui::Image* track =
        kit::Image(canvas, {.name = "LoadingBar",
                            .place = {.position = {0, BAR_Y}, .size = BAR_SIZE},
                            .sprite = "UI/loading/loading_bg"});
    engine::ui::Image* fill =
        kit::Image(&track->transform(), {.name = "Fill",
                                         .place = {.size = FILL_SIZE},
                                         .sprite = "UI/loading/loading_fill",
                                         .type = engine::ui::ImageType::Filled,
                                         .fillMethod = engine::ui::FillMethod::Horizontal,
                                         .fillAmount = 0});
    fill->fillOrigin = engine::ui::FillOrigin::Left;
    loader->_loadBarForeground = fill;
    kit::Label(canvas, {.name = "TxtLoading",
                        .place = {.position = {0, BAR_Y - 110}, .size = {700, 80}},
                        .text = BOOT_LOADING_TEXT,
                        .fontSize = 48,
                        .font = kit::TITLE_FONT,
                        .color = kit::INK});
}

}  // namespace

void CreateGameServices() {
    if (GameHub::One()) return;
    // Within a scene's build the hub wakes only when the build ends: take it from its object.
    GameObject* root = CreateGameHub();
    GameHub* hub = root ? root->GetComponent<GameHub>() : nullptr;
    if (hub && !root->IsDestroying()) {
        CreateAdsServices(*hub);
        CreateAdOverlay(&hub->gameObject().transform());
    }
}

void BuildBootScene() {
    CreateGameServices();

    kit::ScreenCamera();
    Transform* c = kit::ScreenCanvas();
    kit::Image(c, {.name = "Backdrop", .place = kit::Fill(), .sprite = "Board/backdrop"});
    kit::Image(c, {.name = "Logo",
                   .place = {.position = {0, LOGO_Y}, .size = LOGO_SIZE},
                   .sprite = "UI/logo",
                   .preserveAspect = true});

    GameObject* controller = GameObject::Create("LoadSceneManager");
    auto* loader = controller->AddComponent<LoadSceneManager>();
    // The first start's consent form is answered before the menu comes.
    loader->loadBar.holdActivation = [] { return AdNetworkManager::IsGatheringConsent(); };
    BuildLoadingBar(c, loader);
}

void RegisterBootScene() {
    if (engine::SceneManager::BuildIndexOf(BOOT_SCENE_NAME) >= 0) return;
    if (engine::SceneManager::SceneCountInBuildSettings() != 0)
        engine::LogWarning(engine::Str("RegisterBootScene: \"", BOOT_SCENE_NAME,
                                       "\" is registered after other scenes; it is not index 0"));
    engine::SceneManager::Register(engine::SceneDesc{BOOT_SCENE_NAME, BuildBootScene, {}});
}

}  // namespace game
