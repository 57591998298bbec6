// A clean engine with the recording backend, one player on an object, and clips made in
// memory at a chosen length.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace audiotest {

inline constexpr int RATE = 8000;

// A clip of `seconds` of a quiet square wave.
inline engine::AudioClipPtr Tone(std::string name, double seconds, int channels = 1) {
    engine::AudioData data;
    data.channels = channels;
    data.sampleRate = RATE;
    size_t frames = size_t(seconds * RATE);
    data.samples.resize(frames * channels);
    for (size_t i = 0; i < data.samples.size(); ++i) data.samples[i] = (i / 8) % 2 ? 3000 : -3000;
    return engine::AudioClip::Create(std::move(name), std::move(data));
}

struct AudioTest : ::testing::Test {
    void SetUp() override {
        engine::Engine::Reset();
        engine::Audio::SetBackend(nullptr);
        object = engine::GameObject::Create("Hub");
        player = object->AddComponent<engine::AudioSource>();
    }
    void TearDown() override { engine::Engine::Reset(); }
    engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }
    // Runs frames covering about `seconds` of real time, at 60 frames a second.
    static void Run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine::Engine::Frame(1.0 / 60);
    }

    engine::GameObject* object = nullptr;
    engine::AudioSource* player = nullptr;
};

}  // namespace audiotest
