// AudioSource: a sound player on a game object. It sounds its own `clip` (Play, Stop, loop)
// and any number of one-shots (PlayOneShot) at the same time; one-shots overlap without
// limit. `volume` and `mute` act on everything the player sounds, including what is already
// playing (`mute` is the player's master switch: sounds go on silently and are heard again
// when it is cleared). Sounds are 2D: no position, no distance falloff.
//
// The player follows its object: switching the object or the component off ends every
// sound it plays, and it holds its sounds while the app is in the background.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    // The clip Play() starts; changing it does not touch what is already sounding.
    AudioClipPtr clip;
    // Whether Play() repeats the clip until Stop().
    bool loop = false;
    // Loudness of everything this player sounds, 0 to 1 (clamped); changes reach sounds
    // already playing by the end of the frame.
    float volume = 1;
    // Silences everything this player sounds while set; time goes on for muted sounds.
    bool mute = false;
    // Starts `clip` when the player is enabled. Off by default: scene content that only
    // holds a player for later requests stays silent.
    bool playOnAwake = false;

    // Starts `clip` from its beginning, ending the clip's previous sounding (one-shots go on).
    // Nothing happens with no clip or an empty one, or while the player is switched off.
    void Play();
    // Ends everything this player sounds: its clip and every one-shot.
    void Stop();
    // Sounds `oneShot` once at `volumeScale` (0 to 1) times `volume`, over whatever else is
    // playing. An empty clip (a missing asset) plays nothing.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // Whether the clip started by Play() is still sounding (muted or paused counts).
    bool IsPlaying() const;
    // How many sounds of this player are sounding now: its clip and its one-shots.
    int SoundingCount() const;
    // Unique for the run; the recording backend names players by it.
    uint64_t SourceId() const { return sourceId; }

    AudioSource();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

  private:
    struct Voice {
        VoiceId id;
        float scale;  // the one-shot's scale; 1 for the clip
    };
    float Clamped(float scale) const;
    VoiceId StartVoice(const AudioClipPtr& sound, float scale, bool looping, bool oneShot);
    void ApplyVolume();
    void Prune();

    std::vector<Voice> voices;  // what this player started and may still sound
    VoiceId trackVoice = 0;     // the voice of `clip` started by Play()
    float appliedVolume = 1;    // `volume` and `mute` as last given to the backend
    bool appliedMute = false;
    uint64_t sourceId;
};

}  // namespace engine
