#include "game/screens/meta/audio/SoundManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/Config.h"
#include "game/screens/meta/audio/AudioAssets.h"

namespace game {

const std::vector<SoundManager::ClipField>& SoundManager::ClipFields() {
    static const std::vector<ClipField> fields = {
        {"click1", &SoundManager::click1},
        {"click2", &SoundManager::click2},
        {"click3", &SoundManager::click3},
        {"block_click", &SoundManager::block_click},
        {"blockMoveFinish", &SoundManager::blockMoveFinish},
        {"blockCash", &SoundManager::blockCash},
        {"blockClear", &SoundManager::blockClear},
        {"free_block", &SoundManager::free_block},
        {"game_over", &SoundManager::game_over},
        {"gold", &SoundManager::gold},
        {"horeo", &SoundManager::horeo},
        {"no_more_move", &SoundManager::no_more_move},
        {"phaogiay", &SoundManager::phaogiay},
        {"sfx_popup", &SoundManager::sfx_popup},
        {"sfx_wind", &SoundManager::sfx_wind},
        {"showBoard", &SoundManager::showBoard},
        {"win", &SoundManager::win},
        {"showView", &SoundManager::showView},
        {"hideView", &SoundManager::hideView},
        {"winstarPop", &SoundManager::winstarPop},
        {"notification", &SoundManager::notification},
        {"reward", &SoundManager::reward},
        {"spin", &SoundManager::spin},
    };
    return fields;
}

void SoundManager::LoadClips() {
    for (const ClipField& field : ClipFields())
        this->*field.clip = engine::AudioClip::Load(engine::Str(CLIP_FOLDER, field.name));
    voice = LoadNumberedClips(VOICE_FOLDER);
}

void SoundManager::Awake() {
    _audioSource = FindOwnAudioSource(*this, "SoundManager");
}

void SoundManager::PlayOnce(const engine::AudioClipPtr& clip) {
    if (!Config::isSound) return;
    // A clip the scene left unset plays nothing, like a missing asset.
    if (auto* source = _audioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void SoundManager::PlaySound_Click() {
    PlayOnce(click2);
}
void SoundManager::PlaySound_BlockClick() {
    PlayOnce(block_click);
}
void SoundManager::PlaySound_Wind() {
    PlayOnce(sfx_wind);
}
void SoundManager::PlaySound_BlockMoveFinish() {
    PlayOnce(blockMoveFinish);
}
void SoundManager::PlaySound_FreeBlock() {
    PlayOnce(free_block);
}

void SoundManager::PlaySound_Voice(int index) {
    if (!Config::isSound) return;
    if (index < 1 || index > static_cast<int>(voice.size())) {
        engine::LogWarning(engine::Str("PlaySound_Voice(", index, "): there are ", voice.size(),
                                       " voice clips, counted from 1; nothing played"));
        return;
    }
    PlayOnce(voice[index - 1]);
}

void SoundManager::PlaySound_Clear() {
    PlayOnce(blockClear);
}
void SoundManager::PlaySound_NoMoreMove() {
    PlayOnce(no_more_move);
}
void SoundManager::PlaySound_ShowBoard() {
    PlayOnce(showBoard);
}
void SoundManager::PlaySound_GameOver() {
    PlayOnce(game_over);
}
void SoundManager::PlaySound_Win() {
    PlayOnce(win);
}
void SoundManager::PlaySound_WinStarPop() {
    PlayOnce(winstarPop);
}
void SoundManager::PlaySound_ShowView() {
    PlayOnce(showView);
}
void SoundManager::PlaySound_HideView() {
    PlayOnce(hideView);
}
void SoundManager::PlaySound_Popup() {
    PlayOnce(sfx_popup);
}
void SoundManager::PlaySound_Cash() {
    PlayOnce(blockCash);
}
void SoundManager::PlaySound_Reward() {
    PlayOnce(reward);
}
void SoundManager::PlaySound_PhaoGiay() {
    PlayOnce(phaogiay);
}
void SoundManager::PlaySound_Notification() {
    PlayOnce(notification);
}
void SoundManager::PlaySound_Spin() {
    PlayOnce(spin);
}
void SoundManager::PlaySound_Gold() {
    PlayOnce(gold);
}
void SoundManager::PlaySound_Horeo() {
    PlayOnce(horeo);
}

}  // namespace game
