#include "engine/assets/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "tests/support/Wav.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scratch assets root, removed afterwards; the previous root is restored.
class ScratchRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = Resources::Root();
        root = fs::temp_directory_path() /
               ("tile_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        Resources::SetRoot(root.string() + "/");
    }
    void TearDown() override {
        Resources::SetRoot(previous);
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Write(const std::string& rel, const std::string& text) {
        Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::string previous;
    fs::path root;
};

ImageData Checker(int w, int h) {
    ImageData img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int i = 0; i < w * h; ++i) {
        img.rgba[i * 4 + 0] = uint8_t(i * 7);
        img.rgba[i * 4 + 1] = uint8_t(255 - i);
        img.rgba[i * 4 + 2] = uint8_t(i % 2 ? 255 : 0);
        img.rgba[i * 4 + 3] = uint8_t(i % 3 ? 255 : 128);
    }
    return img;
}

// A RIFF WAVE file with the given format fields and sample bytes; an extra chunk before
// "data" checks that unknown chunks are skipped.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits,
                         const std::vector<uint8_t>& data) {
    return testsupport::WavFile({.format = format,
                                 .channels = channels,
                                 .rate = rate,
                                 .bits = bits,
                                 .data = data,
                                 .extraChunk = true});
}

}  // namespace

TEST_F(ScratchRoot, ImageRoundTripsThroughPngWithExtensionFound) {
    ImageData img = Checker(5, 3);
    Write("Sprite/fruits/7.png", EncodePng(img));
    ImageData loaded = Resources::LoadImage("Sprite/fruits/7");
    EXPECT_EQ(loaded.width, 5);
    EXPECT_EQ(loaded.height, 3);
    EXPECT_EQ(loaded.rgba, img.rgba);
    // Naming the extension finds the same file.
    EXPECT_EQ(Resources::LoadImage("Sprite/fruits/7.png").rgba, img.rgba);
}

TEST_F(ScratchRoot, WavSixteenAndEightBitDecode) {
    // Stereo 16-bit: frames (1, -2), (32767, -32768).
    Write("Audio/click1.wav", Wav(1, 2, 22050, 16, {1, 0, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80}));
    AudioData a = Resources::LoadAudio("Audio/click1");
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.sampleRate, 22050);
    EXPECT_EQ(a.samples, (std::vector<int16_t>{1, -2, 32767, -32768}));
    EXPECT_EQ(a.FrameCount(), 2u);

    // 8-bit samples are unsigned around 128.
    AudioData b = DecodeWav(Wav(1, 1, 8000, 8, {128, 255, 0}), "eight");
    EXPECT_EQ(b.samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8}));
}

TEST_F(ScratchRoot, OggIsPreferredOverWavAndBadOggIsRefused) {
    Write("Audio/music.wav", Wav(1, 1, 8000, 16, {0, 0}));
    Write("Audio/music.ogg", std::string("OggS not really vorbis"));
    LogCapture log;
    AudioData a = Resources::LoadAudio("Audio/music");
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(log.Contains("Audio/music: cannot decode Ogg Vorbis"));
}

TEST_F(ScratchRoot, JsonLoadsWithTmjFirst) {
    Write("NewLevel/Level1.tmj", std::string(R"({"width": 9})"));
    Write("NewLevel/Level1.json", std::string(R"({"width": 1})"));
    EXPECT_EQ(Resources::LoadJson("NewLevel/Level1")["width"], 9);
}

TEST_F(ScratchRoot, FontTextAndBytes) {
    Write("Fonts/Main.ttf", std::vector<uint8_t>{0, 1, 0, 0, 42});
    Write("Data/readme.txt", std::string("hello"));
    Write("Data/table.bin", std::vector<uint8_t>{9, 8, 7});
    EXPECT_EQ(Resources::LoadFont("Fonts/Main").size(), 5u);
    EXPECT_EQ(Resources::LoadText("Data/readme"), "hello");
    EXPECT_EQ(Resources::LoadText("Data/readme.txt"), "hello");
    EXPECT_EQ(Resources::LoadBytes("Data/table.bin"), (std::vector<uint8_t>{9, 8, 7}));
}

// Each fault gives an empty result and exactly one log line naming the asset and the fault.
TEST_F(ScratchRoot, FaultsLogOneLineAndGiveEmptyResults) {
    Write("Sprite/broken.png", std::string("not a png at all"));
    Write("Sprite/empty.png", std::string());
    Write("Audio/float.wav", Wav(3, 1, 8000, 32, {0, 0, 0, 0}));
    Write("Audio/nodata.wav", Wav(1, 1, 8000, 16, {}));
    Write("Audio/riff.wav", std::string("RIFX...."));
    Write("Data/bad.json", std::string("{\"a\": [1, 2,}"));

    struct Case {
        const char* what;
        engine::Function<bool()> emptyResult;
        const char* fragment;
    };
    const Case cases[] = {
        {"missing image", [] { return Resources::LoadImage("Sprite/none").Empty(); },
         "image Sprite/none: not found"},
        {"garbage png", [] { return Resources::LoadImage("Sprite/broken").Empty(); },
         "image Sprite/broken: cannot decode"},
        {"empty png", [] { return Resources::LoadImage("Sprite/empty").Empty(); },
         "image Sprite/empty: the file is empty"},
        {"missing sound", [] { return Resources::LoadAudio("Audio/none").Empty(); },
         "sound Audio/none: not found"},
        {"float wav", [] { return Resources::LoadAudio("Audio/float").Empty(); }, "only PCM WAV"},
        {"wav without samples", [] { return Resources::LoadAudio("Audio/nodata").Empty(); },
         "no samples"},
        {"not riff", [] { return Resources::LoadAudio("Audio/riff").Empty(); }, "not a RIFF WAVE"},
        {"bad json", [] { return Resources::LoadJson("Data/bad").is_null(); },
         "json Data/bad: malformed"},
        {"missing json", [] { return Resources::LoadJson("Data/none").is_null(); },
         "json Data/none: not found"},
        {"missing font", [] { return Resources::LoadFont("Fonts/none").empty(); },
         "font Fonts/none: not found"},
        {"missing bytes", [] { return Resources::LoadBytes("x.bin").empty(); },
         "file x.bin: not found"},
        {"missing text", [] { return Resources::LoadText("Data/none").empty(); },
         "text Data/none: not found"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.emptyResult()) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.fragment))
            << c.what << ": " << testing::PrintToString(log.Lines());
    }
}

TEST_F(ScratchRoot, PendingAssetsGiveEmptyResultsWithOneInfoLineUntilTheyArrive) {
    // Files of a package still downloading, named as callers ask for them (no extension).
    Resources::SetPendingCheck([](std::string_view path) {
        return path == "Audio/late" || path == "NewLevel/Level30" || path == "Data/late.bin";
    });
    struct Case {
        const char* what;
        engine::Function<bool()> emptyResult;
    };
    const Case cases[] = {
        {"sound", [] { return Resources::LoadAudio("Audio/late").Empty(); }},
        {"json", [] { return Resources::LoadJson("NewLevel/Level30").is_null(); }},
        {"bytes", [] { return Resources::LoadBytes("Data/late.bin").empty(); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.emptyResult()) << c.what;
        EXPECT_TRUE(c.emptyResult()) << c.what << ", asked again";
        EXPECT_EQ(log.Entries().size(), 1u)
            << c.what << ": " << testing::PrintToString(log.Lines());
        for (const auto& entry : log.Entries()) EXPECT_EQ(entry.level, LogLevel::Info) << c.what;
        EXPECT_TRUE(log.Contains("still downloading")) << c.what;
    }
    {
        // Paths outside the pending set are still missing files, reported as errors.
        LogCapture log;
        EXPECT_TRUE(Resources::LoadAudio("Audio/none").Empty());
        EXPECT_TRUE(log.Contains("sound Audio/none: not found"));
    }

    // The file arrives and the platform clears the check: it loads like any other.
    Write("NewLevel/Level30.tmj", std::string("{\"width\": 3}"));
    Resources::SetPendingCheck(nullptr);
    LogCapture log;
    EXPECT_FALSE(Resources::IsPending("Audio/late"));
    EXPECT_EQ(Resources::LoadJson("NewLevel/Level30")["width"], 3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Resources, TruncatedWavKeepsTheWholeFramesItHas) {
    std::vector<uint8_t> wav = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3, 0});
    wav.resize(wav.size() - 1);  // cut inside the third sample
    AudioData a = DecodeWav(wav, "cut");
    EXPECT_EQ(a.samples, (std::vector<int16_t>{1, 2}));
}

TEST(Resources, JsonErrorNamesThePosition) {
    std::string error;
    EXPECT_FALSE(ParseJson("[1, 2", &error).has_value());
    EXPECT_NE(error.find("line 1, column 6"), std::string::npos) << error;
}

// Decodes a real Ogg Vorbis clip from the shipped sounds (skipped while there is none).
TEST(Resources, ShippedOggClipDecodes) {
    std::string previous = Resources::Root();
    Resources::SetRoot(TILE_ASSETS_DIR);
    bool present = Resources::Resolve("Audio/blockClear", AUDIO_EXTENSIONS).has_value();
    AudioData clip = present ? Resources::LoadAudio("Audio/blockClear") : AudioData{};
    Resources::SetRoot(previous);
    if (!present) GTEST_SKIP() << "no Audio/blockClear.ogg in the assets";
    EXPECT_GE(clip.channels, 1);
    EXPECT_GT(clip.sampleRate, 8000);
    EXPECT_GT(clip.Duration(), 0.01);
}
