#include "game/screens/meta/audio/MusicManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HubFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using audiotest::HubTest;
using game::Config;
using game::MusicManager;

namespace {

using MusicManagerTest = HubTest;

// The index named by the "random play <index>" line, or -1.
int LoggedIndex(const engine::LogCapture& log) {
    for (const std::string& line : log.Lines())
        if (line.rfind("random play ", 0) == 0) return std::stoi(line.substr(12));
    return -1;
}

TEST_F(MusicManagerTest, FirstStartChoosesATrackAndLoopsItFromTheStart) {
    MusicManager& music = *BuildHub().Music();
    ASSERT_EQ(music.listBgMusic.size(), 2u);
    engine::LogCapture log;
    music.PlayMusicBG();

    int index = LoggedIndex(log);
    ASSERT_TRUE(index == 0 || index == 1) << "logged: " << testing::PrintToString(log.Lines());
    EXPECT_EQ(music._audioSource->clip, music.listBgMusic[index]);
    auto plays = Recorder().Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Audio/Music/" + std::to_string(index + 1));
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FALSE(plays[0].oneShot);
    engine::Headless::Advance(60);  // longer than either track
    EXPECT_TRUE(music._audioSource->IsPlaying());
}

TEST_F(MusicManagerTest, StoppedAndStartedAgainItRestartsTheSameTrack) {
    MusicManager& music = *BuildHub().Music();
    engine::LogCapture log;
    music.PlayMusicBG();
    engine::Headless::Advance(2);
    music.StopMusicBG();
    EXPECT_FALSE(music._audioSource->IsPlaying());
    engine::Headless::Advance(1);
    music.PlayMusicBG();

    EXPECT_EQ(log.Count("random play "), 1) << "the track is chosen once per run";
    auto plays = Recorder().Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, plays[1].clip);
    EXPECT_NE(plays[0].voice, plays[1].voice) << "a new sounding from the beginning";
    EXPECT_TRUE(music._audioSource->IsPlaying());
}

TEST_F(MusicManagerTest, WithMusicOffNothingIsChosenUntilMusicIsSwitchedOn) {
    Config::SetMusic(false);
    MusicManager& music = *BuildHub().Music();
    engine::LogCapture log;
    music.PlayMusicBG();
    EXPECT_FALSE(music._audioSource->clip);
    EXPECT_TRUE(Recorder().Plays().empty());
    EXPECT_FALSE(log.Contains("random play"));

    Config::SetMusic(true);
    music.PlayMusicBG();
    EXPECT_TRUE(music._audioSource->clip);
    EXPECT_EQ(log.Count("random play "), 1);
    EXPECT_TRUE(music._audioSource->IsPlaying());
}

TEST_F(MusicManagerTest, EveryTrackOfTheListCanBeChosen) {
    std::set<int> chosen;
    for (uint64_t seed = 1; seed <= 32 && chosen.size() < 2; ++seed) {
        engine::Headless::Start({.seed = seed, .assetsRoot = TILE_ASSETS_DIR});
        MusicManager& music = *BuildHub().Music();
        engine::LogCapture log;
        music.PlayMusicBG();
        chosen.insert(LoggedIndex(log));
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1}));
}

TEST_F(MusicManagerTest, MusicOnWhileTracksDownloadStartsWhenTheyArriveAndOnlyOnce) {
    // The tracks are on their way (the browser's late package): listed, but silent.
    engine::Resources::SetPendingCheck(
        [](std::string_view path) { return path == "Audio/Music/1" || path == "Audio/Music/2"; });
    MusicManager& music = *BuildHub().Music();
    EXPECT_EQ(music.listBgMusic.size(), 2u) << "downloading tracks count as there";
    music.PlayMusicBG();
    EXPECT_TRUE(Recorder().Plays().empty());
    EXPECT_FALSE(music._audioSource->IsPlaying());

    engine::Resources::SetPendingCheck(nullptr);
    music.PlayMusicIfIdle();
    ASSERT_EQ(Recorder().Plays().size(), 1u);
    EXPECT_EQ(Recorder().Plays()[0].clip, music._audioSource->clip->Name());
    EXPECT_TRUE(music._audioSource->IsPlaying());
    engine::Headless::Advance(1);
    music.PlayMusicIfIdle();
    EXPECT_EQ(Recorder().Plays().size(), 1u) << "a sounding track is not restarted";

    // With music switched off nothing starts.
    music.StopMusicBG();
    Config::SetMusic(false);
    music.PlayMusicIfIdle();
    EXPECT_EQ(Recorder().Plays().size(), 1u);
}

TEST_F(MusicManagerTest, StoppingTheMusicLeavesSoundEffectsSounding) {
    game::GameHub& hub = BuildHub();
    hub.Music()->PlayMusicBG();
    hub.Sound()->PlaySound_Win();
    hub.Music()->StopMusicBG();
    EXPECT_EQ(hub.Sound()->_audioSource->SoundingCount(), 1);
    EXPECT_FALSE(hub.Music()->_audioSource->IsPlaying());
}

TEST_F(MusicManagerTest, NoTracksOrNoPlayerLogsAndPlaysNothing) {
    engine::LogCapture log;
    auto* bare = engine::GameObject::Create("LonelyMusic");
    auto* noPlayer = bare->AddComponent<MusicManager>();
    EXPECT_TRUE(log.Contains("LonelyMusic"));
    noPlayer->LoadTracks();
    noPlayer->PlayMusicBG();
    noPlayer->StopMusicBG();

    auto* object = engine::GameObject::Create("SilentMusic");
    object->AddComponent<engine::AudioSource>();
    auto* noTracks = object->AddComponent<MusicManager>();
    noTracks->PlayMusicBG();
    EXPECT_TRUE(log.Contains("no background tracks"));
    EXPECT_TRUE(Recorder().Plays().empty());
}

}  // namespace
