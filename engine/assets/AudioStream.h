// AudioStream: a sound decoded in pieces as it plays, so a long track never sits in memory
// whole and the first frame does not wait for it (the OpenAL backend queues a few short
// buffers and refills them from here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/assets/Resources.h"

namespace engine {

class AudioStream {
  public:
    virtual ~AudioStream() = default;
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    // Decodes up to `frames` frames into `out` (interleaved, frames * Channels() values);
    // returns how many it wrote, 0 at the end of the sound.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // Goes back to the first frame; false when the sound cannot be read again.
    virtual bool Rewind() = 0;

  protected:
    int channels = 0;
    int sampleRate = 0;
};

// A stream over `audio`: its Ogg Vorbis file when it is kept encoded (AudioData::Streamed),
// else its decoded samples. Null when `audio` is empty or its file no longer decodes.
std::unique_ptr<AudioStream> OpenAudioStream(const AudioData& audio, std::string_view name);

}  // namespace engine
