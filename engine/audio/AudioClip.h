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

#include "engine/assets/AudioStream.h"
#include "engine/assets/Resources.h"

namespace engine {

class AudioClip;
// A shared, immutable clip; null means "no clip".
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // Sounds longer than this (seconds) are kept encoded and decoded as they play, so a long
    // track never sits in memory whole and costs nothing before it starts.
    static constexpr double STREAM_LONGER_THAN = 10;

    // A clip named `name` holding `data`; an empty `data` gives an empty clip.
    static AudioClipPtr Create(std::string name, AudioData data);
    // The same, played through a stream like a long track (sounds made in code, tests).
    static AudioClipPtr CreateStreamed(std::string name, AudioData data);
    // The clip at an asset path without extension ("Audio/block_click"), cached by path.
    // A file that exists is decoded (Ogg Vorbis or WAV) the first time its sound is needed,
    // so a list of music tracks costs only the one that plays. A missing file gives one log
    // line now and an empty clip that plays nothing; a file that will not decode gives one
    // line when first needed and plays nothing. Asking again logs nothing more. A file still
    // downloading (Resources::IsPending) gives a clip that is silent and empty until the file
    // is there, then decodes on its next use. Never null.
    static AudioClipPtr Load(std::string_view path);
    // Forgets every cached clip (clips still held elsewhere stay valid).
    static void ClearCache();

    // The asset path or given name, for logs and the recording backend.
    const std::string& Name() const { return name; }
    // Unique for the run; never 0.
    uint64_t Id() const { return id; }
    // 1 = mono, 2 = stereo; 0 when empty.
    int Channels() const { return Data().channels; }
    // Frames per second; 0 when empty.
    int SampleRate() const { return Data().sampleRate; }
    // Length in frames (one sample per channel).
    size_t FrameCount() const { return Data().FrameCount(); }
    // Length in seconds.
    double Length() const { return Data().Duration(); }
    // Interleaved signed 16-bit samples, FrameCount() * Channels() values; empty for a
    // streamed clip.
    const std::vector<int16_t>& Samples() const { return Data().samples; }
    // Whether the sound is decoded as it plays (OpenStream) rather than held decoded: files
    // longer than STREAM_LONGER_THAN seconds (music).
    bool Streamed() const { return streamed || Data().Streamed(); }
    // A stream of the clip's sound from its start (decoded samples or the encoded file); null
    // when the clip is empty. The clip must outlive it.
    std::unique_ptr<AudioStream> OpenStream() const { return OpenAudioStream(Data(), name); }
    // True when there is nothing to play (missing, broken or still downloading asset).
    bool Empty() const { return Data().Empty(); }
    // Whether the sound has been decoded (clips from Load wait for their first use).
    bool Decoded() const { return pendingPath.empty(); }
    // Decodes the sound now, e.g. while a loading screen shows; later uses cost nothing.
    void Decode() const { Data(); }

    AudioClip(std::string name, AudioData data);
    // A clip decoded from the asset at `path` on first use.
    AudioClip(std::string name, std::string path);

  private:
    const AudioData& Data() const;

    std::string name;
    // Clips are shared as const: decoding on first use fills these in once, on the main
    // thread, and never changes what a caller has already seen.
    mutable AudioData data;
    mutable std::string pendingPath;  // the asset still to decode; empty once decoded
    uint64_t id;
    bool streamed = false;  // played through a stream although decoded (CreateStreamed)
};

}  // namespace engine
