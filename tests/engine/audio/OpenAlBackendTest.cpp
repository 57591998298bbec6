// Plays through a real OpenAL device. OpenAL Soft's null driver (ALSOFT_DRIVERS=null) gives a
// device on machines with no sound card, so this runs in CI; where no device opens at all the
// tests skip with a message.
#include "engine/platform/openal/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using audiotest::Tone;

namespace {

class OpenAl : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keep a machine's own driver choice; otherwise use the device that needs no hardware.
        setenv("ALSOFT_DRIVERS", "null", 0);
        backend = OpenAlAudioBackend::Create();
        if (!backend) GTEST_SKIP() << "no OpenAL device opens on this machine";
    }
    // Waits (real time, the device mixes in its own thread) until `done` or 5 s have passed.
    template <class Fn>
    bool WaitFor(Fn done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            backend->Update();
        }
        return true;
    }
    VoiceId Play(const AudioClipPtr& clip, bool loop = false) {
        VoiceId id = Audio::NextVoiceId();
        EXPECT_TRUE(backend->Play(id, {.clip = clip, .loop = loop}));
        return id;
    }

    std::unique_ptr<OpenAlAudioBackend> backend;
};

TEST_F(OpenAl, OneShotsShareTheClipBufferAndTheSourcePoolGrowsThenIsReused) {
    AudioClipPtr click = Tone("Audio/click2", 0.05);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 5; ++i) voices.push_back(Play(click));
    EXPECT_EQ(backend->BufferCount(), 1) << "one upload per clip";
    EXPECT_EQ(backend->SourceCount(), 5) << "overlapping sounds each take a source";
    for (VoiceId v : voices) EXPECT_TRUE(backend->IsPlaying(v));

    ASSERT_TRUE(WaitFor([&] { return backend->BusySourceCount() == 0; }))
        << "a 50 ms clip never finished";
    for (VoiceId v : voices) EXPECT_FALSE(backend->IsPlaying(v));

    Play(click);
    Play(Tone("Audio/blockCash", 0.05, 2));
    EXPECT_EQ(backend->SourceCount(), 5) << "finished sources go back to the pool";
    EXPECT_EQ(backend->BufferCount(), 2);
}

TEST_F(OpenAl, LoopingTrackSoundsUntilStoppedAndPausesInPlace) {
    VoiceId track = Play(Tone("Audio/bg1", 0.02, 2), true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend->Update();
    EXPECT_TRUE(backend->IsPlaying(track)) << "five times its length and still sounding";

    backend->SetPaused(track, true);
    EXPECT_TRUE(backend->IsPlaying(track)) << "a held track still counts as playing";
    backend->SetPaused(track, false);
    backend->SetVolume(track, 0.3f, true);
    EXPECT_TRUE(backend->IsPlaying(track));

    backend->Stop(track);
    EXPECT_FALSE(backend->IsPlaying(track));
    EXPECT_EQ(backend->BusySourceCount(), 0);
}

TEST_F(OpenAl, BuffersGoWithTheirClipsAndOddChannelCountsAreRefused) {
    {
        AudioClipPtr passing = Tone("Audio/tmp", 0.01);
        Play(passing);
        ASSERT_TRUE(WaitFor([&] { return backend->BusySourceCount() == 0; }));
    }
    EXPECT_EQ(backend->BufferCount(), 1);
    Play(Tone("Audio/next", 0.01));
    EXPECT_EQ(backend->BufferCount(), 1) << "the released clip's buffer was deleted";

    LogCapture log;
    AudioClipPtr surround = Tone("Audio/surround", 0.01, 6);
    EXPECT_FALSE(backend->Play(Audio::NextVoiceId(), {.clip = surround}));
    EXPECT_FALSE(backend->Play(Audio::NextVoiceId(), {.clip = surround}));
    EXPECT_EQ(log.Count("Audio/surround has 6 channels"), 1);
}

TEST_F(OpenAl, PlayersSoundThroughTheInstalledBackend) {
    Engine::Reset();
    backend.reset();  // one context at a time
    ASSERT_TRUE(OpenAlAudioBackend::Install());
    EXPECT_EQ(Audio::Backend().Name(), "openal");
    auto* player = GameObject::Create("Sound")->AddComponent<AudioSource>();
    player->clip = Tone("Audio/bg", 0.02);
    player->loop = true;
    player->Play();
    player->PlayOneShot(Tone("Audio/click", 0.02));
    EXPECT_EQ(player->SoundingCount(), 2);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    Engine::Reset();
    Audio::SetBackend(nullptr);
}

}  // namespace

namespace {

// Run by CTest a second time with a driver list that opens nothing (see CMakeLists.txt); it
// skips wherever a device opens.
TEST(OpenAlNoDevice, GameRunsSilentAfterOneLogLine) {
    Engine::Reset();
    Audio::SetBackend(nullptr);
    LogCapture log;
    if (OpenAlAudioBackend::Install()) {
        Audio::SetBackend(nullptr);
        GTEST_SKIP() << "a device opened; run with ALSOFT_DRIVERS=none to check the silent path";
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "audio: no audio device could be opened; the game runs silent"});
    ASSERT_NE(Audio::Recorder(), nullptr) << "the silent backend stays in place";
    auto* player = GameObject::Create("Sound")->AddComponent<AudioSource>();
    player->PlayOneShot(Tone("Audio/click2", 0.1));
    EXPECT_EQ(player->SoundingCount(), 1) << "players behave as with a device";
    Engine::Reset();
}

}  // namespace

// A streamed track plays through three short buffers refilled every frame, loops past its
// end without a gap and gives its buffers back when it stops; the whole track is never
// uploaded.
TEST_F(OpenAl, AStreamedTrackPlaysThroughItsRefilledQueueAndLoops) {
    AudioClipPtr source = Tone("Audio/song", 0.5, 2);
    AudioData data;
    data.channels = source->Channels();
    data.sampleRate = source->SampleRate();
    data.samples = source->Samples();
    AudioClipPtr song = AudioClip::CreateStreamed("Audio/song", data);
    ASSERT_TRUE(song->Streamed());

    VoiceId looping = Play(song, true);
    EXPECT_EQ(backend->BufferCount(), 0) << "a streamed clip is never uploaded whole";
    EXPECT_EQ(backend->StreamBufferCount(), OpenAlAudioBackend::STREAM_BUFFERS);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend->Update();
    }
    EXPECT_TRUE(backend->IsPlaying(looping)) << "three times its length and still sounding";
    backend->Stop(looping);
    EXPECT_EQ(backend->StreamBufferCount(), 0);

    VoiceId once = Play(song, false);
    EXPECT_TRUE(backend->IsPlaying(once));
    ASSERT_TRUE(WaitFor([&] { return !backend->IsPlaying(once); }))
        << "a half-second track never ended";
    EXPECT_EQ(backend->StreamBufferCount(), 0);
    EXPECT_EQ(backend->BusySourceCount(), 0);
}
