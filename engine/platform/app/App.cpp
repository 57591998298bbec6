#include "engine/platform/app/App.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"

namespace engine {

int RunApp(AppBackend& backend, const AppDesc& desc) {
    if (!desc.assetsRoot.empty()) Resources::SetRoot(desc.assetsRoot);
    if (desc.seed)
        Random::Seed(*desc.seed);
    else
        Random::SeedFromEntropy();

    if (desc.prepare && !desc.prepare()) return APP_EXIT_BAD_OPTIONS;
    if (int code = backend.Open(desc); code != APP_EXIT_OK) {
        backend.Close();
        return code;
    }
    backend.InstallAudio();
    if (desc.memoryStore) {
        Log("App: the progress of this run is kept in memory only and is not saved");
        Storage::Use(std::make_unique<MemoryStore>());
    } else {
        Storage::Use(backend.OpenStore(desc));
    }
    if (desc.start) desc.start();

    // The frame keeps its own copy of the hook: in the browser it outlives this call.
    AppFrame frame = [hook = desc.frame](double seconds) {
        Engine::Frame(seconds);
        if (hook) hook(seconds);
    };
    int code = backend.Run(desc, frame);

    if (desc.stop) desc.stop();
    Engine::Reset();             // components finish while the surface's GL context exists
    Audio::SetBackend(nullptr);  // closes the audio device
    Storage::Use(nullptr);       // closes the store
    backend.Close();
    return code;
}

}  // namespace engine
