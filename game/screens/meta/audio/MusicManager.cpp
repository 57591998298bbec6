#include "game/screens/meta/audio/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/Config.h"
#include "game/screens/meta/audio/AudioAssets.h"

namespace game {

void MusicManager::LoadTracks() {
    listBgMusic = LoadNumberedClips(MUSIC_FOLDER);
}

void MusicManager::Awake() {
    _audioSource = FindOwnAudioSource(*this, "MusicManager");
}

void MusicManager::PlayMusicBG() {
    if (!Config::isMusic) return;
    auto* source = _audioSource.Get();
    if (!source) return;  // reported when the component was created
    // The track is chosen once per run: the player keeps it as its clip from then on.
    if (!source->clip) {
        if (listBgMusic.empty()) {
            engine::LogWarning(engine::Str("MusicManager on \"", gameObject().Path(),
                                           "\": no background tracks to play"));
            return;
        }
        int index = engine::Random::Range(0, static_cast<int>(listBgMusic.size()));
        engine::Log(engine::Str("random play ", index));
        source->clip = listBgMusic[index];
        source->loop = true;
    }
    source->Play();
}

void MusicManager::PlayMusicIfIdle() {
    if (!Config::isMusic) return;
    auto* source = _audioSource.Get();
    if (!source || source->IsPlaying()) return;
    if (listBgMusic.empty()) LoadTracks();
    PlayMusicBG();
}

void MusicManager::StopMusicBG() {
    if (auto* source = _audioSource.Get()) source->Stop();
}

}  // namespace game
