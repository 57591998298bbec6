// The browser program: the page shell (web/index.html) loads the start data package into the
// virtual file system under /assets and then this program, which opens the WebGL canvas,
// installs the localStorage store and OpenAL audio, and plays a scene.
//
// The page address chooses what runs: ?scene=NAME (default the gallery) and ?seed=N (a fixed
// random seed; without it the seed comes from the device's entropy), the same as the desktop
// program's --scene and --seed. An unknown scene or a bad seed is logged and the default used.
#include <charconv>
#include <cstdint>
#include <string>

#include "Gallery.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/openal/OpenAlAudioBackend.h"
#include "engine/platform/web/LocalStorageStore.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/storage/Storage.h"

namespace {

// Where the data packages put the assets in the virtual file system.
constexpr const char* ASSETS_ROOT = "/assets";

void SeedRandom() {
    std::string text = engine::WebPlatform::QueryParameter("seed");
    if (!text.empty()) {
        uint64_t seed = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (error == std::errc() && end == text.data() + text.size()) {
            engine::Random::Seed(seed);
            return;
        }
        engine::LogWarning(
            engine::Str("Web: ?seed= wants a whole number, not '", text, "'; using a random seed"));
    }
    engine::Random::SeedFromEntropy();
}

std::string ChosenScene() {
    std::string scene = engine::WebPlatform::QueryParameter("scene");
    if (scene.empty()) return tileorchard::GALLERY_SCENE;
    if (engine::SceneManager::BuildIndexOf(scene) < 0) {
        engine::LogWarning(
            engine::Str("Web: no scene named '", scene, "'; showing ", tileorchard::GALLERY_SCENE));
        return tileorchard::GALLERY_SCENE;
    }
    return scene;
}

}  // namespace

int main() {
    engine::Resources::SetRoot(ASSETS_ROOT);
    SeedRandom();
    engine::Storage::Use(engine::LocalStorageStore::Open());
    // Without audio the game runs silent after one log line.
    engine::OpenAlAudioBackend::Install();

    tileorchard::RegisterGalleryScene();
    std::string scene = ChosenScene();
    if (!engine::WebPlatform::Open()) {
        engine::LogError("Web: the game cannot draw in this browser (see the line above)");
        return 1;
    }
    // The canvas sets the screen size first: scenes lay themselves out for it.
    engine::SceneManager::LoadScene(scene);
    engine::WebPlatform::Run();
    return 0;
}
