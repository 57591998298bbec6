// The player's two audio switches, shared by the pause popup (level screen) and the settings
// popup (menu). Each flip is stored at once (Config::SetSound / SetMusic) and obeyed at once:
// the next sound effect is silent or audible, and the music stops or starts its track again
// (the same track the run chose, from its beginning).
#pragma once

namespace game::AudioSwitches {

// Flips the sound-effects switch.
void ToggleSound();
// Flips the music switch; on starts the background track, off stops it.
void ToggleMusic();

}  // namespace game::AudioSwitches
