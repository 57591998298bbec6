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

AudioClip::AudioClip(std::string name, std::string path)
    : name(std::move(name)), pendingPath(std::move(path)), id(nextClipId++) {}

const AudioData& AudioClip::Data() const {
    // A file still downloading stays to decode: the clip is silent until it arrives, and the
    // first use after that decodes it.
    if (!pendingPath.empty() && !Resources::IsPending(pendingPath)) {
        // The loader writes the log line for a file that will not decode.
        data = Resources::LoadAudio(pendingPath, STREAM_LONGER_THAN);
        pendingPath.clear();
    }
    return data;
}

AudioClipPtr AudioClip::Create(std::string name, AudioData data) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(data));
}

AudioClipPtr AudioClip::CreateStreamed(std::string name, AudioData data) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::move(data));
    clip->streamed = true;
    return clip;
}

AudioClipPtr AudioClip::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    AudioClipPtr clip;
    if (Resources::Resolve(path, AUDIO_EXTENSIONS) || Resources::IsPending(path))
        clip = std::make_shared<const AudioClip>(key, key);
    else
        clip = Create(key, Resources::LoadAudio(path));  // logs the missing file
    cache.emplace(std::move(key), clip);
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
