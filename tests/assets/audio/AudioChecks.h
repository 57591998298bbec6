// Measurements the audio asset check applies to decoded clips: level, clipping, loudness
// and how a loop's end meets its start. Kept apart from the asset tests so the same
// functions can be tried on small synthetic signals whose answers are known.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace audio_check {

/// Decoded sound: interleaved samples in -1..1.
struct Pcm {
    int channels = 0;            ///< 1 mono, 2 stereo
    int sampleRate = 0;          ///< samples per second per channel
    std::vector<float> samples;  ///< interleaved, frames * channels values

    /// Number of sample frames (samples per channel).
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    /// Length in seconds.
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

/// Decodes an Ogg Vorbis file; on failure returns nothing and sets *error to the reason.
std::optional<Pcm> DecodeOggFile(const std::string& path, std::string* error);

/// Sample peak over all channels in dBFS (-200 for digital silence).
double PeakDb(const Pcm& pcm);

/// Longest run of consecutive samples of one channel at or above 0.999 of full scale.
size_t LongestFullScaleRun(const Pcm& pcm);

/// K-weighted loudness (LUFS) of the loudest 400 ms window, hopping 100 ms; a clip shorter
/// than 400 ms counts as padded with silence. Channels' powers are summed.
double MaxMomentaryLoudness(const Pcm& pcm);

/// K-weighted loudness (LUFS) averaged over the whole clip, without gating.
double MeanLoudness(const Pcm& pcm);

/// RMS level in dBFS of `seconds` at the start (atEnd false) or the end of the clip.
double EdgeLevelDb(const Pcm& pcm, double seconds, bool atEnd);

/// How far a loop's last sample jumps to its first, as a multiple of the 99.9th percentile
/// of the clip's own sample-to-sample steps (worst channel). Below 1 the join is no
/// rougher than the music itself; an integer number of sine cycles reads about 1.
double LoopJumpRatio(const Pcm& pcm);

/// How many dB the quieter of a loop's first and last `seconds` lies under the RMS level
/// of the whole loop: large when the loop fades in or out or is padded with silence.
double LoopEdgeDropDb(const Pcm& pcm, double seconds);

}  // namespace audio_check
