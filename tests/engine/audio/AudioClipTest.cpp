#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "engine/core/Log.h"
#include "tests/support/Wav.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testsupport::Pcm16Wav;

class ClipFiles : public audiotest::AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        previous = Resources::Root();
        root = fs::temp_directory_path() /
               ("tile_audio_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "Audio");
        Resources::SetRoot(root.string() + "/");
    }
    void TearDown() override {
        Resources::SetRoot(previous);
        fs::remove_all(root);
        AudioTest::TearDown();
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string previous;
    fs::path root;
};

TEST_F(ClipFiles, LoadsByPathAndSharesOneDecodedClip) {
    Write("Audio/block_click.wav", Pcm16Wav(2, 22050, 11025));
    AudioClipPtr clip = AudioClip::Load("Audio/block_click");
    EXPECT_FALSE(clip->Decoded()) << "decoded when first needed, not at load";
    ASSERT_FALSE(clip->Empty());
    EXPECT_TRUE(clip->Decoded());
    EXPECT_EQ(clip->Name(), "Audio/block_click");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 11025u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_EQ(AudioClip::Load("Audio/block_click"), clip) << "decoded once, then cached";

    player->PlayOneShot(clip);
    EXPECT_EQ(Recorder().PlayedClips(), std::vector<std::string>{"Audio/block_click"});
}

TEST_F(ClipFiles, MissingClipLogsOnceAndPlaysNothing) {
    LogCapture log;
    AudioClipPtr clip = AudioClip::Load("Audio/not_there");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->Empty());
    EXPECT_EQ(clip->Name(), "Audio/not_there");
    EXPECT_EQ(clip->Length(), 0.0);
    AudioClip::Load("Audio/not_there");
    player->PlayOneShot(clip);
    player->clip = clip;
    player->Play();

    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Audio/not_there"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Recorder().Events().empty());
}

TEST_F(ClipFiles, UndecodableClipLogsOnceWhenFirstPlayedAndPlaysNothing) {
    Write("Audio/broken.ogg", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 1, 2});
    LogCapture log;
    AudioClipPtr clip = AudioClip::Load("Audio/broken");
    EXPECT_TRUE(log.Lines().empty()) << "found on disk: nothing to say yet";
    player->PlayOneShot(clip);
    player->PlayOneShot(clip);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Audio/broken"));
    EXPECT_TRUE(clip->Empty());
    EXPECT_TRUE(Recorder().Events().empty());
}

TEST_F(ClipFiles, PendingClipStaysSilentThenPlaysOnceItsFileArrives) {
    bool pending = true;
    Resources::SetPendingCheck(
        [&](std::string_view path) { return pending && path == "Audio/late"; });
    LogCapture log;
    AudioClipPtr clip = AudioClip::Load("Audio/late");
    player->PlayOneShot(clip);
    EXPECT_TRUE(clip->Empty());
    EXPECT_FALSE(clip->Decoded()) << "an empty result while downloading is not kept";
    EXPECT_TRUE(Recorder().Events().empty());
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.text;

    // The package is in: the same clip, held by the player's owner, now decodes and plays.
    Write("Audio/late.wav", Pcm16Wav(1, 8000, 400));
    pending = false;
    EXPECT_EQ(AudioClip::Load("Audio/late"), clip);
    player->PlayOneShot(clip);
    EXPECT_EQ(clip->FrameCount(), 400u);
    EXPECT_EQ(Recorder().PlayedClips(), std::vector<std::string>{"Audio/late"});
    Resources::SetPendingCheck(nullptr);
}

TEST_F(ClipFiles, ClearingTheCacheKeepsHeldClipsValid) {
    Write("Audio/gold.wav", Pcm16Wav(1, 8000, 800));
    AudioClipPtr held = AudioClip::Load("Audio/gold");
    AudioClip::ClearCache();
    AudioClipPtr fresh = AudioClip::Load("Audio/gold");
    EXPECT_NE(fresh, held);
    EXPECT_NE(fresh->Id(), held->Id());
    EXPECT_EQ(held->FrameCount(), 800u);
}

}  // namespace

namespace {

// A track longer than STREAM_LONGER_THAN (the game's own music) is kept encoded: loading it
// decodes nothing, and its stream reads, piece by piece, exactly the sound that decoding it
// whole gives, again after a rewind. A short sound is decoded as before.
TEST(StreamedClip, ALongTrackIsKeptEncodedAndStreamsItsWholeSound) {
    const std::string previous = Resources::Root();
    Resources::SetRoot(TILE_ASSETS_DIR);
    AudioClip::ClearCache();
    AudioClipPtr track = AudioClip::Load("Audio/Music/1");
    ASSERT_FALSE(track->Empty());
    EXPECT_TRUE(track->Streamed());
    EXPECT_TRUE(track->Samples().empty()) << "nothing decoded whole";
    EXPECT_GT(track->Length(), AudioClip::STREAM_LONGER_THAN);

    const AudioData whole = Resources::LoadAudio("Audio/Music/1");
    ASSERT_EQ(track->FrameCount(), whole.FrameCount());
    ASSERT_EQ(track->Channels(), whole.channels);
    auto stream = track->OpenStream();
    ASSERT_NE(stream, nullptr);
    std::vector<int16_t> piece(4096 * size_t(whole.channels));
    size_t at = 0;
    bool same = true;
    for (size_t got; (got = stream->Read(piece.data(), 4096)) > 0; at += got)
        same = same && std::equal(piece.begin(), piece.begin() + got * whole.channels,
                                  whole.samples.begin() + at * whole.channels);
    EXPECT_TRUE(same) << "the stream's samples differ from the whole decode";
    EXPECT_EQ(at, whole.FrameCount());
    ASSERT_TRUE(stream->Rewind());
    ASSERT_EQ(stream->Read(piece.data(), 1000), 1000u);
    EXPECT_TRUE(
        std::equal(piece.begin(), piece.begin() + 1000 * whole.channels, whole.samples.begin()));

    AudioClipPtr click = AudioClip::Load("Audio/click2");
    EXPECT_FALSE(click->Streamed());
    EXPECT_FALSE(click->Samples().empty());
    AudioClip::ClearCache();
    Resources::SetRoot(previous);
}

}  // namespace
