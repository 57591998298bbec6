// The measurements themselves, on synthetic signals whose right answers are known, so a
// broken measurement cannot wave a bad clip through.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include "engine/core/Function.h"
#include "tests/assets/audio/AudioChecks.h"

namespace audio_check {
namespace {

constexpr int RATE = 44100;

// A mono signal of `seconds` built sample by sample from f(t in seconds).
Pcm Mono(double seconds, const engine::Function<double(double)>& f) {
    Pcm pcm{1, RATE, {}};
    size_t n = size_t(std::lround(seconds * RATE));
    for (size_t i = 0; i < n; ++i) pcm.samples.push_back(float(f(double(i) / RATE)));
    return pcm;
}

double Sine(double hz, double t) {
    return std::sin(2.0 * std::numbers::pi * hz * t);
}

TEST(AudioChecks, LoudnessOfAFullScaleSineMatchesTheMeterReference) {
    // A 0 dBFS 1 kHz sine on one channel reads -3.01 LUFS on a loudness meter.
    Pcm tone = Mono(2.0, [](double t) { return Sine(1000.0, t); });
    EXPECT_NEAR(MaxMomentaryLoudness(tone), -3.01, 0.15);
    EXPECT_NEAR(MeanLoudness(tone), -3.01, 0.15);
    // Half the amplitude is 6 dB quieter; two equal channels add 3 dB.
    Pcm half = Mono(2.0, [](double t) { return 0.5 * Sine(1000.0, t); });
    EXPECT_NEAR(MeanLoudness(half), -9.03, 0.15);
    Pcm stereo{2, RATE, {}};
    for (float v : half.samples) stereo.samples.insert(stereo.samples.end(), {v, v});
    EXPECT_NEAR(MeanLoudness(stereo), -6.02, 0.15);
}

TEST(AudioChecks, ShortClipsMeasureAsPaddedToTheWindow) {
    // 100 ms of tone inside a 400 ms window carries a quarter of the power: -6 dB.
    Pcm blip = Mono(0.1, [](double t) { return Sine(1000.0, t); });
    EXPECT_NEAR(MaxMomentaryLoudness(blip), -3.01 - 6.02, 0.3);
}

TEST(AudioChecks, LevelsPeaksAndClipping) {
    struct Case {
        const char* name;
        Pcm pcm;
        double peakDb;
        size_t fullScaleRun;
    };
    Case cases[] = {
        {"silence", Mono(0.5, [](double) { return 0.0; }), -200.0, 0},
        {"quiet sine", Mono(0.5, [](double t) { return 0.1 * Sine(440.0, t); }), -20.0, 0},
        // Clipped: a sine driven past full scale flattens into runs at the rails.
        {"clipped sine",
         Mono(0.5, [](double t) { return std::clamp(3.0 * Sine(440.0, t), -1.0, 1.0); }), 0.0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PeakDb(c.pcm), c.peakDb, 0.05);
        if (c.fullScaleRun == 0)
            EXPECT_EQ(LongestFullScaleRun(c.pcm), 0u);
        else
            EXPECT_GE(LongestFullScaleRun(c.pcm), c.fullScaleRun);
    }
}

TEST(AudioChecks, EdgeLevelsSeeAnAbruptStartOrEnd) {
    Pcm faded =
        Mono(0.5, [](double t) { return Sine(440.0, t) * std::sin(std::numbers::pi * t / 0.5); });
    EXPECT_LT(EdgeLevelDb(faded, 0.002, false), -40.0);
    EXPECT_LT(EdgeLevelDb(faded, 0.002, true), -40.0);
    Pcm cut = Mono(0.5, [](double t) { return 0.5 * Sine(440.0, t); });
    EXPECT_GT(EdgeLevelDb(cut, 0.005, true), -10.0);
}

TEST(AudioChecks, LoopJoinsAreJudgedByTheirSeam) {
    struct Case {
        const char* name;
        Pcm pcm;
        bool smoothJump;
        bool fullEdges;
    };
    Case cases[] = {
        // 440 whole cycles in one second: the end runs straight into the start.
        {"whole cycles", Mono(1.0, [](double t) { return 0.5 * Sine(440.0, t); }), true, true},
        // A quarter cycle short: the wave jumps from its crest back to zero.
        {"cut mid-cycle", Mono(1.0 - 0.25 / 440.0, [](double t) { return 0.5 * Sine(440.0, t); }),
         false, true},
        // Fades out at the end: the join is quiet-to-loud even without a step.
        {"faded tail",
         Mono(2.0, [](double t) { return 0.5 * Sine(440.0, t) * std::min(1.0, 2.0 - t); }), true,
         false},
        // Padded with silence, as some encoders do: a gap every time the loop comes round.
        {"silent gap", Mono(2.0, [](double t) { return t < 1.7 ? 0.5 * Sine(440.0, t) : 0.0; }),
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoopJumpRatio(c.pcm) <= 1.5, c.smoothJump) << LoopJumpRatio(c.pcm);
        EXPECT_EQ(LoopEdgeDropDb(c.pcm, 0.1) <= 10.0, c.fullEdges) << LoopEdgeDropDb(c.pcm, 0.1);
    }
}

TEST(AudioChecks, DecodingReportsMissingAndDamagedFiles) {
    std::string error;
    EXPECT_FALSE(DecodeOggFile("/nonexistent/clip.ogg", &error));
    EXPECT_EQ(error, "cannot open the file");

    auto path = std::filesystem::temp_directory_path() / "audio_check_damaged.ogg";
    std::ofstream(path, std::ios::binary) << "OggS but not really an Ogg Vorbis stream at all";
    EXPECT_FALSE(DecodeOggFile(path.string(), &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace audio_check
