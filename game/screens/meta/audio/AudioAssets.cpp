#include "game/screens/meta/audio/AudioAssets.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

engine::Ref<engine::AudioSource> FindOwnAudioSource(engine::Component& owner,
                                                    std::string_view ownerKind) {
    auto* source = owner.gameObject().GetComponent<engine::AudioSource>();
    if (!source)
        engine::LogError(engine::Str(ownerKind, " on \"", owner.gameObject().Path(),
                                     "\": the object has no AudioSource; it will stay silent"));
    return source;
}

std::vector<engine::AudioClipPtr> LoadNumberedClips(std::string_view folder) {
    std::vector<engine::AudioClipPtr> clips;
    for (int n = 1;; ++n) {
        std::string path = engine::Str(folder, n);
        // A file still downloading counts: its clip plays once the file is in.
        if (!engine::Resources::Resolve(path, engine::AUDIO_EXTENSIONS) &&
            !engine::Resources::IsPending(path))
            break;
        clips.push_back(engine::AudioClip::Load(path));
    }
    if (clips.empty())
        engine::LogWarning(engine::Str("no audio clips ", folder, "1, ", folder, "2, ... under ",
                                       engine::Resources::Root()));
    return clips;
}

}  // namespace game
