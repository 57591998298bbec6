#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextSourceId{1};
}

AudioSource::AudioSource() : sourceId(nextSourceId++) {}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        LogWarning(Str("AudioSource on ", gameObject().Path(), ": Play while switched off"));
        return;
    }
    if (trackVoice) {
        Audio::Backend().Stop(trackVoice);
        std::erase_if(voices, [&](const Voice& v) { return v.id == trackVoice; });
        trackVoice = 0;
    }
    trackVoice = StartVoice(clip, 1, loop, false);
}

void AudioSource::Stop() {
    auto& backend = Audio::Backend();
    for (const Voice& v : voices) backend.Stop(v.id);
    voices.clear();
    trackVoice = 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarning(Str("AudioSource on ", gameObject().Path(), ": PlayOneShot without a clip"));
        return;
    }
    if (!IsActiveAndEnabled()) {
        LogWarning(Str("AudioSource on ", gameObject().Path(), ": PlayOneShot of ", oneShot->Name(),
                       " while switched off"));
        return;
    }
    StartVoice(oneShot, volumeScale, false, true);
}

bool AudioSource::IsPlaying() const {
    return trackVoice != 0 && Audio::Backend().IsPlaying(trackVoice);
}

int AudioSource::SoundingCount() const {
    auto& backend = Audio::Backend();
    return int(std::count_if(voices.begin(), voices.end(),
                             [&](const Voice& v) { return backend.IsPlaying(v.id); }));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    ApplyVolume();
    Prune();
}

void AudioSource::OnApplicationPause(bool paused) {
    auto& backend = Audio::Backend();
    for (const Voice& v : voices) backend.SetPaused(v.id, paused);
}

float AudioSource::Clamped(float scale) const {
    return std::clamp(volume * scale, 0.0f, 1.0f);
}

VoiceId AudioSource::StartVoice(const AudioClipPtr& sound, float scale, bool looping,
                                bool oneShot) {
    // An empty clip stands for a missing asset, already reported when it was loaded.
    if (!sound || sound->Empty()) return 0;
    ApplyVolume();
    Prune();
    VoiceId id = Audio::NextVoiceId();
    auto& backend = Audio::Backend();
    bool started = backend.Play(id, VoiceDesc{.clip = sound,
                                              .volume = Clamped(scale),
                                              .muted = mute,
                                              .loop = looping,
                                              .oneShot = oneShot,
                                              .sourceId = sourceId,
                                              .sourceName = gameObject().Path()});
    if (!started) return 0;
    // A sound asked for while the app is in the background waits for it to come back.
    if (Application::IsPaused()) backend.SetPaused(id, true);
    voices.push_back({id, scale});
    return id;
}

void AudioSource::ApplyVolume() {
    if (appliedVolume == volume && appliedMute == mute) return;
    appliedVolume = volume;
    appliedMute = mute;
    auto& backend = Audio::Backend();
    for (const Voice& v : voices) backend.SetVolume(v.id, Clamped(v.scale), mute);
}

void AudioSource::Prune() {
    auto& backend = Audio::Backend();
    std::erase_if(voices, [&](const Voice& v) { return !backend.IsPlaying(v.id); });
    if (trackVoice && std::none_of(voices.begin(), voices.end(),
                                   [&](const Voice& v) { return v.id == trackVoice; }))
        trackVoice = 0;
}

}  // namespace engine
