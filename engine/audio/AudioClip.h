// AudioClip: a sound decoded to PCM once, shared by every player that sounds it.
//
// Clips are assets, not scene objects: they are held by std::shared_ptr (AudioClipPtr), so a
// clip lives as long as a field, a cache entry or a playing voice needs it. Every clip has an
// id unique for the run; backends key their device buffers by it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace engine {

class AudioClip;
// A shared, immutable clip; null means "no clip".
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // A clip named `name` holding `data`; an empty `data` gives an empty clip.
    static AudioClipPtr Create(std::string name, AudioData data);
    // The clip at an asset path without extension ("Audio/block_click"), decoded from Ogg
    // Vorbis or WAV on first use and cached by path. A missing or broken file gives one log
    // line (from the loader) and an empty clip that plays nothing; it is cached too, so
    // asking again logs nothing more. Never null.
    static AudioClipPtr Load(std::string_view path);
    // Forgets every cached clip (clips still held elsewhere stay valid).
    static void ClearCache();

    // The asset path or given name, for logs and the recording backend.
    const std::string& Name() const { return name; }
    // Unique for the run; never 0.
    uint64_t Id() const { return id; }
    // 1 = mono, 2 = stereo; 0 when empty.
    int Channels() const { return data.channels; }
    // Frames per second; 0 when empty.
    int SampleRate() const { return data.sampleRate; }
    // Length in frames (one sample per channel).
    size_t FrameCount() const { return data.FrameCount(); }
    // Length in seconds.
    double Length() const { return data.Duration(); }
    // Interleaved signed 16-bit samples, FrameCount() * Channels() values.
    const std::vector<int16_t>& Samples() const { return data.samples; }
    // True when there is nothing to play (missing asset, no samples).
    bool Empty() const { return data.Empty(); }

    AudioClip(std::string name, AudioData data);

  private:
    std::string name;
    AudioData data;
    uint64_t id;
};

}  // namespace engine
