#include "engine/audio/AudioClip.h"

#include <atomic>
#include <unordered_map>

namespace engine {

namespace {
std::atomic<uint64_t> nextClipId{1};

std::unordered_map<std::string, AudioClipPtr>& Cache() {
    static std::unordered_map<std::string, AudioClipPtr> cache;
    return cache;
}
}  // namespace

AudioClip::AudioClip(std::string name, AudioData data)
    : name(std::move(name)), data(std::move(data)), id(nextClipId++) {}

AudioClipPtr AudioClip::Create(std::string name, AudioData data) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(data));
}

AudioClipPtr AudioClip::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The loader writes the log line for a missing or undecodable file.
    AudioClipPtr clip = Create(key, Resources::LoadAudio(path));
    cache.emplace(std::move(key), clip);
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
