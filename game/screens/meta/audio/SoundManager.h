// SoundManager: the app-wide player of short sound effects. Each PlaySound_ operation sounds
// one clip once, as a one-shot over whatever else is sounding, and only while the player's
// sound switch (Config::isSound) is on. The switch is read at every request, so a change
// takes effect with the next sound; a one-shot already sounding plays to its end.
//
// The component sits on its own object beside the AudioSource it plays through (looked up
// when it is created). The clips are scene content: the hub's builder fills them from
// assets/Audio/ with LoadClips(); a clip left empty plays nothing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SoundManager : public engine::Component {
  public:
    // Where the clips live: "Audio/<field name>", voices "Audio/voice/<n>", counted from 1.
    static constexpr std::string_view CLIP_FOLDER = "Audio/";
    static constexpr std::string_view VOICE_FOLDER = "Audio/voice/";

    // The player the one-shots go through; empty when the object carries none.
    engine::Ref<engine::AudioSource> _audioSource;

    // The clips, one per operation below (click1 and click3 are kept for scene content but
    // no operation plays them).
    engine::AudioClipPtr click1;
    engine::AudioClipPtr click2;
    engine::AudioClipPtr click3;
    engine::AudioClipPtr block_click;
    engine::AudioClipPtr blockMoveFinish;
    engine::AudioClipPtr blockCash;
    engine::AudioClipPtr blockClear;
    // The spoken cheers and warnings; PlaySound_Voice(n) plays entry n - 1.
    std::vector<engine::AudioClipPtr> voice;
    engine::AudioClipPtr free_block;
    engine::AudioClipPtr game_over;
    engine::AudioClipPtr gold;
    engine::AudioClipPtr horeo;
    engine::AudioClipPtr no_more_move;
    engine::AudioClipPtr phaogiay;
    engine::AudioClipPtr sfx_popup;
    engine::AudioClipPtr sfx_wind;
    engine::AudioClipPtr showBoard;
    engine::AudioClipPtr win;
    engine::AudioClipPtr showView;
    engine::AudioClipPtr hideView;
    engine::AudioClipPtr winstarPop;
    engine::AudioClipPtr notification;
    engine::AudioClipPtr reward;
    engine::AudioClipPtr spin;

    // One named clip field: its name (also its file name under CLIP_FOLDER) and the member.
    struct ClipField {
        std::string_view name;
        engine::AudioClipPtr SoundManager::*clip;
    };
    // Every single-clip field, in declaration order (the voices are apart).
    static const std::vector<ClipField>& ClipFields();

    // Fills every clip field from CLIP_FOLDER by its name, and `voice` with VOICE_FOLDER's
    // numbered clips 1, 2, ... up to the first number with no file. A missing clip file gets
    // one log line and an empty clip that plays nothing. Decoding waits for the first use.
    void LoadClips();

    // Animated button: a tap begins.
    void PlaySound_Click();
    // A board tile is tapped.
    void PlaySound_BlockClick();
    // A tile is on its way to the bar.
    void PlaySound_Wind();
    // A tile lands in the bar.
    void PlaySound_BlockMoveFinish();
    // A triple leaves the bar.
    void PlaySound_FreeBlock();
    // Voice clip `index`, counted from 1 (1 to voice.size()); another index logs a warning
    // and plays nothing.
    void PlaySound_Voice(int index);
    // The last tile leaves the board.
    void PlaySound_Clear();
    // The bar is full.
    void PlaySound_NoMoreMove();
    // A floor of the board slides in.
    void PlaySound_ShowBoard();
    // The lose screen opens.
    void PlaySound_GameOver();
    // A level is won (no screen of the live flow asks for it).
    void PlaySound_Win();
    // A star or reward icon pops in.
    void PlaySound_WinStarPop();
    // A screen's entrance begins.
    void PlaySound_ShowView();
    // The menu leaves for play.
    void PlaySound_HideView();
    // A popup opens.
    void PlaySound_Popup();
    // Coins or rewards change hands.
    void PlaySound_Cash();
    // The reward popup opens.
    void PlaySound_Reward();
    // The chest bursts open.
    void PlaySound_PhaoGiay();
    // A notice is shown.
    void PlaySound_Notification();
    // One tick of the spin wheel.
    void PlaySound_Spin();
    // Coins (no screen asks for it).
    void PlaySound_Gold();
    // A cheer (no screen asks for it).
    void PlaySound_Horeo();

  protected:
    void Awake() override;

  private:
    // Sounds `clip` once when the sound switch is on and there is a player.
    void PlayOnce(const engine::AudioClipPtr& clip);
};

}  // namespace game
