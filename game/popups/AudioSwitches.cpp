#include "game/popups/AudioSwitches.h"

#include "engine/core/Log.h"
#include "game/data/Config.h"
#include "game/services/GameHub.h"

namespace game::AudioSwitches {

void ToggleSound() {
    Config::SetSound(!Config::isSound);
    engine::Log(engine::Str("Audio: sound ", Config::isSound ? "on" : "off"));
}

void ToggleMusic() {
    Config::SetMusic(!Config::isMusic);
    engine::Log(engine::Str("Audio: music ", Config::isMusic ? "on" : "off"));
    MusicManager* music = GameHub::MusicIfAny();
    if (!music) return;
    if (Config::isMusic)
        music->PlayMusicBG();
    else
        music->StopMusicBG();
}

}  // namespace game::AudioSwitches
