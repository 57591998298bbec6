// Checks the shipped sounds against assets/Audio/manifest.json and the clip names the
// game's sound players use: every clip exists, decodes, has the expected layout and a
// sane length, is neither silent nor clipped, sits at its loudness target, starts and
// ends without a click, and every music loop joins its end to its start smoothly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/assets/audio/AudioChecks.h"

namespace audio_check {
namespace {

namespace fs = std::filesystem;

const fs::path AUDIO_DIR = fs::path(TILE_ASSETS_DIR) / "Audio";

// The single-clip fields of the sound player, each played by one sound operation (click1
// and click3 by none, but the player still holds them). Voices and music are lists.
const std::vector<std::string> SOUND_FIELDS = {
    "click1",       "click2",       "click3",     "block_click", "blockMoveFinish",
    "blockCash",    "blockClear",   "free_block", "game_over",   "gold",
    "horeo",        "no_more_move", "phaogiay",   "sfx_popup",   "sfx_wind",
    "showBoard",    "win",          "showView",   "hideView",    "winstarPop",
    "notification", "reward",       "spin"};
constexpr int VOICE_COUNT = 5;  // the bar calls voices 1 to 5
constexpr int MIN_MUSIC_TRACKS = 2;

constexpr int SAMPLE_RATE = 44100;
constexpr double MAX_EFFECT_SECONDS = 3.0;
constexpr double MIN_MUSIC_SECONDS = 30.0;
constexpr double MAX_MUSIC_SECONDS = 120.0;
constexpr double LOUDNESS_TOLERANCE_DB = 1.0;  // lossy coding moves loudness a few tenths
constexpr double PEAK_LIMIT_DB = -0.3;         // the renderer's ceiling is -1 dBFS
constexpr double AUDIBLE_PEAK_DB = -30.0;
constexpr double QUIET_EDGE_DB = -40.0;        // level of an effect's first and last moments
constexpr double START_EDGE_SECONDS = 0.0001;  // a few samples: the step out of silence
constexpr double END_EDGE_SECONDS = 0.005;
constexpr double MAX_LOOP_JUMP_RATIO = 1.5;
constexpr double LOOP_EDGE_SECONDS = 0.5;
constexpr double MAX_LOOP_EDGE_DROP_DB = 10.0;

struct Clip {
    std::string field;  // sound player field, "voice" or "listBgMusic"
    int index = 0;      // 1-based for voice and music entries, 0 otherwise
    std::string file;   // relative to assets/Audio
    std::string kind;   // "effect", "voice" or "music"
    int channels = 0;
    double seconds = 0.0;
    double loudness = 0.0;  // target in LUFS
};

// gtest prints a failing case's parameter with this.
void PrintTo(const Clip& clip, std::ostream* out);

std::string Describe(const Clip& clip) {
    return clip.index ? clip.field + "[" + std::to_string(clip.index) + "] " + clip.file
                      : clip.field + " " + clip.file;
}

void PrintTo(const Clip& clip, std::ostream* out) {
    *out << Describe(clip);
}

// The manifest's clips; an unreadable manifest gives none (the manifest test fails then).
std::vector<Clip> LoadClips(std::string* error = nullptr) {
    std::ifstream in(AUDIO_DIR / "manifest.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<Clip> clips;
    if (doc.is_discarded() || !doc.contains("clips") || !doc["clips"].is_array()) {
        if (error) *error = "assets/Audio/manifest.json is missing or malformed";
        return clips;
    }
    for (const auto& c : doc["clips"]) {
        Clip clip;
        clip.field = c.value("field", "");
        clip.index = c.value("index", 0);
        clip.file = c.value("file", "");
        clip.kind = c.value("kind", "");
        clip.channels = c.value("channels", 0);
        clip.seconds = c.value("seconds", 0.0);
        clip.loudness = c.value("loudness", 0.0);
        clips.push_back(clip);
    }
    return clips;
}

TEST(AudioManifest, NamesEveryClipTheSoundPlayersUse) {
    std::string error;
    std::vector<Clip> clips = LoadClips(&error);
    ASSERT_FALSE(clips.empty()) << error;

    std::map<std::string, int> singles;
    std::set<int> voices, music;
    for (const Clip& clip : clips) {
        SCOPED_TRACE(Describe(clip));
        if (clip.field == "voice") {
            EXPECT_EQ(clip.kind, "voice");
            EXPECT_TRUE(voices.insert(clip.index).second) << "voice index listed twice";
        } else if (clip.field == "listBgMusic") {
            EXPECT_EQ(clip.kind, "music");
            EXPECT_TRUE(music.insert(clip.index).second) << "music index listed twice";
        } else {
            EXPECT_EQ(clip.kind, "effect");
            ++singles[clip.field];
        }
        EXPECT_TRUE(fs::is_regular_file(AUDIO_DIR / clip.file)) << "file missing";
    }
    for (const std::string& field : SOUND_FIELDS)
        EXPECT_EQ(singles[field], 1) << field << " must be listed exactly once";
    EXPECT_EQ(singles.size(), SOUND_FIELDS.size()) << "the manifest names an unknown field";
    // Voices and tracks are addressed 1, 2, ... without gaps.
    for (int i = 1; i <= VOICE_COUNT; ++i) EXPECT_TRUE(voices.count(i)) << "voice " << i;
    EXPECT_EQ(int(voices.size()), VOICE_COUNT);
    EXPECT_GE(int(music.size()), MIN_MUSIC_TRACKS);
    for (int i = 1; i <= int(music.size()); ++i) EXPECT_TRUE(music.count(i)) << "track " << i;
}

TEST(AudioManifest, EveryShippedOggIsListed) {
    std::set<std::string> listed;
    for (const Clip& clip : LoadClips()) listed.insert(clip.file);
    for (const auto& entry : fs::recursive_directory_iterator(AUDIO_DIR)) {
        if (entry.path().extension() != ".ogg") continue;
        std::string rel = fs::relative(entry.path(), AUDIO_DIR).generic_string();
        EXPECT_TRUE(listed.count(rel)) << rel << " is not in the manifest";
    }
}

class AudioClip : public ::testing::TestWithParam<Clip> {};

TEST_P(AudioClip, DecodesWithTheExpectedLayoutLevelAndEdges) {
    const Clip& clip = GetParam();
    std::string error;
    std::optional<Pcm> pcm = DecodeOggFile((AUDIO_DIR / clip.file).string(), &error);
    ASSERT_TRUE(pcm) << clip.file << ": " << error;

    bool isMusic = clip.kind == "music";
    EXPECT_EQ(pcm->channels, isMusic ? 2 : 1);
    EXPECT_EQ(pcm->channels, clip.channels);
    EXPECT_EQ(pcm->sampleRate, SAMPLE_RATE);
    EXPECT_NEAR(pcm->Seconds(), clip.seconds, 0.002) << "length differs from the manifest";
    if (isMusic) {
        EXPECT_GE(pcm->Seconds(), MIN_MUSIC_SECONDS);
        EXPECT_LE(pcm->Seconds(), MAX_MUSIC_SECONDS);
    } else {
        EXPECT_GT(pcm->Seconds(), 0.02);
        EXPECT_LE(pcm->Seconds(), MAX_EFFECT_SECONDS);
    }

    double peak = PeakDb(*pcm);
    EXPECT_GT(peak, AUDIBLE_PEAK_DB) << "nearly silent";
    EXPECT_LT(peak, PEAK_LIMIT_DB) << "too close to full scale";
    EXPECT_LT(LongestFullScaleRun(*pcm), 2u) << "clipped";

    double loudness = isMusic ? MeanLoudness(*pcm) : MaxMomentaryLoudness(*pcm);
    EXPECT_NEAR(loudness, clip.loudness, LOUDNESS_TOLERANCE_DB) << "off its loudness target";

    if (isMusic) {
        EXPECT_LE(LoopJumpRatio(*pcm), MAX_LOOP_JUMP_RATIO) << "the loop's end jumps to its start";
        EXPECT_LE(LoopEdgeDropDb(*pcm, LOOP_EDGE_SECONDS), MAX_LOOP_EDGE_DROP_DB)
            << "the loop fades in or out or has a gap at its join";
    } else {
        // A one-shot that starts or stops mid-wave clicks on every play.
        EXPECT_LT(EdgeLevelDb(*pcm, START_EDGE_SECONDS, false), QUIET_EDGE_DB) << "abrupt start";
        EXPECT_LT(EdgeLevelDb(*pcm, END_EDGE_SECONDS, true), QUIET_EDGE_DB) << "abrupt end";
    }
}

std::string ClipTestName(const ::testing::TestParamInfo<Clip>& info) {
    std::string name =
        info.param.index ? info.param.field + std::to_string(info.param.index) : info.param.field;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AudioClip, ::testing::ValuesIn(LoadClips()), ClipTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AudioClip);

}  // namespace
}  // namespace audio_check
