// MusicManager: the app-wide background music. The first time music starts it draws one
// track at random from listBgMusic and keeps it for the rest of the run, looping; stopping
// and starting again plays that same track from its beginning. Music starts only while the
// player's music switch (Config::isMusic) is on; switching it off stops the player.
//
// The component sits on its own object beside the AudioSource that plays the track (looked
// up when it is created), apart from the sound effects' player, so stopping the music never
// cuts a sound effect short.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class MusicManager : public engine::Component {
  public:
    // Where the tracks live: "Audio/Music/<n>", counted from 1.
    static constexpr std::string_view MUSIC_FOLDER = "Audio/Music/";

    // The background tracks to choose from (scene content).
    std::vector<engine::AudioClipPtr> listBgMusic;
    // The player of the chosen track; empty when the object carries none.
    engine::Ref<engine::AudioSource> _audioSource;

    // Fills listBgMusic with MUSIC_FOLDER's numbered tracks 1, 2, ... up to the first number
    // with no file; only the track that is chosen is ever decoded.
    void LoadTracks();

    // Starts the background music when the music switch is on: chooses the track on the first
    // call (logging "random play <index>"), then plays it looping from its beginning.
    void PlayMusicBG();
    // Starts the music as PlayMusicBG does unless the track is sounding already: for when the
    // tracks' files arrive after start-up (the browser's late download), so music that was on
    // but silent begins. Tracks not found at start are looked for again.
    void PlayMusicIfIdle();
    // Stops the track.
    void StopMusicBG();

  protected:
    void Awake() override;
};

}  // namespace game
