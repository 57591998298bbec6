#include "game/screens/meta/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"

using audiotest::HubTest;
using game::Config;
using game::SoundManager;

namespace {

struct OperationCase {
    const char* operation;
    engine::Function<void(SoundManager&)> play;
    const char* clip;
};

// Every operation with the clip it must sound.
const std::vector<OperationCase>& Operations() {
    static const std::vector<OperationCase> cases = {
        {"PlaySound_Click", &SoundManager::PlaySound_Click, "Audio/click2"},
        {"PlaySound_BlockClick", &SoundManager::PlaySound_BlockClick, "Audio/block_click"},
        {"PlaySound_Wind", &SoundManager::PlaySound_Wind, "Audio/sfx_wind"},
        {"PlaySound_BlockMoveFinish", &SoundManager::PlaySound_BlockMoveFinish,
         "Audio/blockMoveFinish"},
        {"PlaySound_FreeBlock", &SoundManager::PlaySound_FreeBlock, "Audio/free_block"},
        {"PlaySound_Voice(1)", [](SoundManager& s) { s.PlaySound_Voice(1); }, "Audio/voice/1"},
        {"PlaySound_Voice(2)", [](SoundManager& s) { s.PlaySound_Voice(2); }, "Audio/voice/2"},
        {"PlaySound_Voice(3)", [](SoundManager& s) { s.PlaySound_Voice(3); }, "Audio/voice/3"},
        {"PlaySound_Voice(4)", [](SoundManager& s) { s.PlaySound_Voice(4); }, "Audio/voice/4"},
        {"PlaySound_Voice(5)", [](SoundManager& s) { s.PlaySound_Voice(5); }, "Audio/voice/5"},
        {"PlaySound_Clear", &SoundManager::PlaySound_Clear, "Audio/blockClear"},
        {"PlaySound_NoMoreMove", &SoundManager::PlaySound_NoMoreMove, "Audio/no_more_move"},
        {"PlaySound_ShowBoard", &SoundManager::PlaySound_ShowBoard, "Audio/showBoard"},
        {"PlaySound_GameOver", &SoundManager::PlaySound_GameOver, "Audio/game_over"},
        {"PlaySound_Win", &SoundManager::PlaySound_Win, "Audio/win"},
        {"PlaySound_WinStarPop", &SoundManager::PlaySound_WinStarPop, "Audio/winstarPop"},
        {"PlaySound_ShowView", &SoundManager::PlaySound_ShowView, "Audio/showView"},
        {"PlaySound_HideView", &SoundManager::PlaySound_HideView, "Audio/hideView"},
        {"PlaySound_Popup", &SoundManager::PlaySound_Popup, "Audio/sfx_popup"},
        {"PlaySound_Cash", &SoundManager::PlaySound_Cash, "Audio/blockCash"},
        {"PlaySound_Reward", &SoundManager::PlaySound_Reward, "Audio/reward"},
        {"PlaySound_PhaoGiay", &SoundManager::PlaySound_PhaoGiay, "Audio/phaogiay"},
        {"PlaySound_Notification", &SoundManager::PlaySound_Notification, "Audio/notification"},
        {"PlaySound_Spin", &SoundManager::PlaySound_Spin, "Audio/spin"},
        {"PlaySound_Gold", &SoundManager::PlaySound_Gold, "Audio/gold"},
        {"PlaySound_Horeo", &SoundManager::PlaySound_Horeo, "Audio/horeo"},
    };
    return cases;
}

using SoundManagerTest = HubTest;

TEST_F(SoundManagerTest, EachOperationPlaysItsClipOnceAsAOneShot) {
    SoundManager& sound = *BuildHub().Sound();
    ASSERT_TRUE(sound._audioSource);
    for (const OperationCase& c : Operations()) {
        SCOPED_TRACE(c.operation);
        Recorder().Clear();
        c.play(sound);
        auto plays = Recorder().Plays();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].clip, c.clip);
        EXPECT_TRUE(plays[0].oneShot);
        EXPECT_FALSE(plays[0].loop);
        EXPECT_EQ(plays[0].sourceId, sound._audioSource->SourceId());
    }
}

TEST_F(SoundManagerTest, EveryClipFieldIsLoadedFromTheFileOfItsName) {
    SoundManager& sound = *BuildHub().Sound();
    for (const auto& field : SoundManager::ClipFields()) {
        SCOPED_TRACE(std::string(field.name));
        const auto& clip = sound.*field.clip;
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), "Audio/" + std::string(field.name));
        EXPECT_FALSE(clip->Empty()) << "the asset exists and decodes";
    }
    EXPECT_EQ(SoundManager::ClipFields().size(), 23u) << "every clip field but the voices";
    EXPECT_EQ(sound.voice.size(), 5u);
}

TEST_F(SoundManagerTest, NothingSoundsWhileSoundIsOffAndTheNextRequestIsHeardOnceOn) {
    SoundManager& sound = *BuildHub().Sound();
    Config::SetSound(false);
    for (const OperationCase& c : Operations()) c.play(sound);
    engine::Headless::Step();
    EXPECT_TRUE(Recorder().Plays().empty());

    Config::SetSound(true);
    sound.PlaySound_BlockClick();
    EXPECT_EQ(Recorder().PlayedClips(), std::vector<std::string>{"Audio/block_click"});
}

TEST_F(SoundManagerTest, SwitchingSoundOffLetsASoundingOneShotPlayToItsEnd) {
    SoundManager& sound = *BuildHub().Sound();
    sound.PlaySound_Win();
    Config::SetSound(false);
    engine::Headless::Advance(0.5);
    EXPECT_EQ(sound._audioSource->SoundingCount(), 1);
    EXPECT_EQ(Recorder().ActiveVoiceCount(), 1);
}

TEST_F(SoundManagerTest, VoiceOutsideTheListLogsAndPlaysNothing) {
    SoundManager& sound = *BuildHub().Sound();
    for (int index : {0, -1, 6}) {
        SCOPED_TRACE(index);
        engine::LogCapture log;
        sound.PlaySound_Voice(index);
        EXPECT_TRUE(log.Contains("PlaySound_Voice(" + std::to_string(index) + ")"));
    }
    EXPECT_TRUE(Recorder().Plays().empty());
}

TEST_F(SoundManagerTest, OneShotsOverlapOnTheOnePlayer) {
    SoundManager& sound = *BuildHub().Sound();
    sound.PlaySound_Spin();
    sound.PlaySound_Spin();
    sound.PlaySound_WinStarPop();
    EXPECT_EQ(sound._audioSource->SoundingCount(), 3);
}

TEST_F(SoundManagerTest, WithoutAnAudioSourceItLogsTheObjectAndStaysSilent) {
    engine::LogCapture log;
    auto* object = engine::GameObject::Create("LonelySound");
    auto* sound = object->AddComponent<SoundManager>();
    EXPECT_TRUE(log.Contains("LonelySound"));
    EXPECT_FALSE(sound->_audioSource);

    sound->LoadClips();
    sound->PlaySound_Click();
    sound->PlaySound_Voice(1);
    EXPECT_TRUE(Recorder().Plays().empty());
}

TEST_F(SoundManagerTest, UnsetClipsAndMissingFilesPlayNothing) {
    auto* object = engine::GameObject::Create("BareSound");
    object->AddComponent<engine::AudioSource>();
    auto* sound = object->AddComponent<SoundManager>();
    engine::LogCapture log;
    for (const OperationCase& c : Operations()) c.play(*sound);  // no clip was ever set
    EXPECT_TRUE(log.Contains("PlaySound_Voice(1): there are 0 voice clips"));

    engine::Resources::SetRoot(TILE_SOURCE_DIR "/tests/fixtures/no-such-assets");
    sound->LoadClips();
    EXPECT_TRUE(log.Contains("Audio/click2"));
    EXPECT_TRUE(sound->voice.empty());
    sound->PlaySound_Click();
    EXPECT_TRUE(Recorder().Plays().empty());
}

}  // namespace
