#include "engine/platform/openal/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct OpenAlAudioBackend::State {
    struct Buffer {
        ALuint id = 0;
        std::weak_ptr<const AudioClip> clip;  // the buffer goes when the clip does
    };
    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip;  // keeps the buffer's clip alive while it sounds
        bool paused = false;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    std::unordered_map<uint64_t, Buffer> buffers;  // by clip id
    std::vector<ALuint> sources;                   // every source made
    std::vector<ALuint> idle;                      // sources free for the next voice
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_set<uint64_t> refusedClips;  // clips already reported as unplayable
    bool reportedSourceLimit = false;

    ALuint BufferFor(const AudioClipPtr& clip);
    ALuint TakeSource();
    void Release(Voice& voice);
    void DropUnusedBuffers();
};

namespace {
// Writes one line for an OpenAL failure and tells whether there was one.
bool Failed(std::string_view what) {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    const char* name = error == AL_INVALID_NAME        ? "invalid name"
                       : error == AL_INVALID_ENUM      ? "invalid enum"
                       : error == AL_INVALID_VALUE     ? "invalid value"
                       : error == AL_INVALID_OPERATION ? "invalid operation"
                       : error == AL_OUT_OF_MEMORY     ? "out of memory"
                                                       : "unknown error";
    LogWarning(Str("audio: OpenAL ", what, " failed: ", name));
    return true;
}
}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create() {
    auto state = std::make_unique<State>();
    state->device = alcOpenDevice(nullptr);
    if (!state->device) {
        LogWarning("audio: no audio device could be opened; the game runs silent");
        return nullptr;
    }
    state->context = alcCreateContext(state->device, nullptr);
    if (!state->context || !alcMakeContextCurrent(state->context)) {
        LogWarning("audio: the audio device gave no context; the game runs silent");
        if (state->context) alcDestroyContext(state->context);
        alcCloseDevice(state->device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(state->device, ALC_DEVICE_SPECIFIER);
    state->deviceName = name ? name : "";
    alGetError();  // start with a clear error state
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(state)));
}

bool OpenAlAudioBackend::Install() {
    auto backend = Create();
    if (!backend) return false;
    Log(Str("audio: OpenAL device \"", backend->DeviceName(), "\""));
    Audio::SetBackend(std::move(backend));
    return true;
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<State> s) : state(std::move(s)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    StopAll();
    if (!state->sources.empty())
        alDeleteSources(ALsizei(state->sources.size()), state->sources.data());
    for (auto& [clipId, buffer] : state->buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state->context);
    alcCloseDevice(state->device);
}

ALuint OpenAlAudioBackend::State::BufferFor(const AudioClipPtr& clipPtr) {
    const AudioClip& clip = *clipPtr;
    if (auto it = buffers.find(clip.Id()); it != buffers.end()) return it->second.id;
    ALenum format = clip.Channels() == 1   ? AL_FORMAT_MONO16
                    : clip.Channels() == 2 ? AL_FORMAT_STEREO16
                                           : 0;
    if (format == 0) {
        if (refusedClips.insert(clip.Id()).second)
            LogWarning(Str("audio: ", clip.Name(), " has ", clip.Channels(),
                           " channels; only mono and stereo play"));
        return 0;
    }
    DropUnusedBuffers();
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (Failed(Str("buffer for ", clip.Name()))) return 0;
    const auto& samples = clip.Samples();
    alBufferData(id, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)),
                 ALsizei(clip.SampleRate()));
    if (Failed(Str("upload of ", clip.Name()))) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers[clip.Id()] = Buffer{id, clipPtr};
    return id;
}

ALuint OpenAlAudioBackend::State::TakeSource() {
    if (!idle.empty()) {
        ALuint source = idle.back();
        idle.pop_back();
        return source;
    }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // The device has a ceiling (OpenAL Soft: 256 by default); past it sounds are dropped.
        if (!reportedSourceLimit)
            LogWarning(Str("audio: the device gives no more than ", sources.size(),
                           " sounds at once; further sounds are dropped"));
        reportedSourceLimit = true;
        return 0;
    }
    sources.push_back(source);
    // Every sound is 2D: fixed at the listener, no distance falloff.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    return source;
}

void OpenAlAudioBackend::State::Release(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    idle.push_back(voice.source);
    voice.source = 0;
}

void OpenAlAudioBackend::State::DropUnusedBuffers() {
    // A clip no one holds can no longer be asked for, and no voice uses it (voices hold it).
    std::erase_if(buffers, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

bool OpenAlAudioBackend::Play(VoiceId id, const VoiceDesc& desc) {
    if (!desc.clip || desc.clip->Empty()) return false;
    ALuint buffer = state->BufferFor(desc.clip);
    if (!buffer) return false;
    ALuint source = state->TakeSource();
    if (!source) return false;
    alGetError();
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, desc.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, desc.muted ? 0.0f : desc.volume);
    alSourcePlay(source);
    if (Failed(Str("play of ", desc.clip->Name()))) {
        alSourcei(source, AL_BUFFER, 0);
        state->idle.push_back(source);
        return false;
    }
    state->voices[id] = State::Voice{source, desc.clip, false};
    return true;
}

void OpenAlAudioBackend::Stop(VoiceId id) {
    auto it = state->voices.find(id);
    if (it == state->voices.end()) return;
    state->Release(it->second);
    state->voices.erase(it);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId id) const {
    auto it = state->voices.find(id);
    if (it == state->voices.end()) return false;
    if (it->second.paused) return true;
    ALint sourceState = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &sourceState);
    return sourceState == AL_PLAYING || sourceState == AL_PAUSED || sourceState == AL_INITIAL;
}

void OpenAlAudioBackend::SetVolume(VoiceId id, float volume, bool muted) {
    if (auto it = state->voices.find(id); it != state->voices.end())
        alSourcef(it->second.source, AL_GAIN, muted ? 0.0f : volume);
}

void OpenAlAudioBackend::SetPaused(VoiceId id, bool paused) {
    auto it = state->voices.find(id);
    if (it == state->voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (paused)
        alSourcePause(it->second.source);
    else
        alSourcePlay(it->second.source);  // a paused source goes on where it was held
}

void OpenAlAudioBackend::Update() {
    for (auto it = state->voices.begin(); it != state->voices.end();) {
        if (IsPlaying(it->first)) {
            ++it;
            continue;
        }
        state->Release(it->second);
        it = state->voices.erase(it);
    }
}

void OpenAlAudioBackend::StopAll() {
    for (auto& [id, voice] : state->voices) state->Release(voice);
    state->voices.clear();
}

int OpenAlAudioBackend::SourceCount() const {
    return int(state->sources.size());
}

int OpenAlAudioBackend::BusySourceCount() const {
    return int(state->sources.size() - state->idle.size());
}

int OpenAlAudioBackend::BufferCount() const {
    return int(state->buffers.size());
}

std::string_view OpenAlAudioBackend::DeviceName() const {
    return state->deviceName;
}

}  // namespace engine
