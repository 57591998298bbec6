#include "tests/assets/audio/AudioChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace audio_check {
namespace {

constexpr double SILENCE_DB = -200.0;

double ToDb(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : SILENCE_DB;
}

// One second-order section in direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting of loudness meters: a +4 dB shelf around 1.5 kHz (the head's effect)
// and a 38 Hz high-pass, built from the audio-EQ cookbook so any sample rate works. The
// generator measures with the same two filters, so both sides agree on every target.
std::pair<Biquad, Biquad> KWeighting(int rate) {
    const double pi = std::numbers::pi;
    double a = std::pow(10.0, 4.0 / 40.0);
    double w = 2.0 * pi * 1500.0 / rate;
    double alpha = std::sin(w) / (2.0 * (1.0 / std::sqrt(2.0)));
    double cw = std::cos(w), sa = 2.0 * std::sqrt(a) * alpha;
    double a0 = (a + 1) - (a - 1) * cw + sa;
    Biquad shelf{a * ((a + 1) + (a - 1) * cw + sa) / a0, -2 * a * ((a - 1) + (a + 1) * cw) / a0,
                 a * ((a + 1) + (a - 1) * cw - sa) / a0, 2 * ((a - 1) - (a + 1) * cw) / a0,
                 ((a + 1) - (a - 1) * cw - sa) / a0};
    w = 2.0 * pi * 38.0 / rate;
    alpha = std::sin(w) / (2.0 * 0.5);
    cw = std::cos(w);
    a0 = 1 + alpha;
    Biquad highPass{(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0,
                    (1 - alpha) / a0};
    return {shelf, highPass};
}

// Per-frame K-weighted power summed over channels.
std::vector<double> WeightedPower(const Pcm& pcm) {
    size_t frames = pcm.Frames();
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < pcm.channels; ++c) {
        auto [shelf, highPass] = KWeighting(pcm.sampleRate);
        for (size_t i = 0; i < frames; ++i) {
            double z = highPass.Step(shelf.Step(pcm.samples[i * pcm.channels + c]));
            power[i] += z * z;
        }
    }
    return power;
}

double PowerToLufs(double meanPower) {
    return meanPower > 0.0 ? -0.691 + 10.0 * std::log10(meanPower) : SILENCE_DB;
}

double Rms(const Pcm& pcm, size_t firstFrame, size_t frames, int channel) {
    double sum = 0.0;
    for (size_t i = firstFrame; i < firstFrame + frames; ++i) {
        double v = pcm.samples[i * pcm.channels + channel];
        sum += v * v;
    }
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

}  // namespace

std::optional<Pcm> DecodeOggFile(const std::string& path, std::string* error) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &out);
    if (frames <= 0 || !out) {
        if (error) *error = frames == -1 ? "cannot open the file" : "not decodable Ogg Vorbis";
        std::free(out);
        return std::nullopt;
    }
    Pcm pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    pcm.samples.resize(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = float(out[i] / 32768.0);
    std::free(out);
    return pcm;
}

double PeakDb(const Pcm& pcm) {
    float peak = 0.0f;
    for (float v : pcm.samples) peak = std::max(peak, std::fabs(v));
    return ToDb(peak);
}

size_t LongestFullScaleRun(const Pcm& pcm) {
    size_t longest = 0;
    for (int c = 0; c < pcm.channels; ++c) {
        size_t run = 0;
        for (size_t i = 0; i < pcm.Frames(); ++i) {
            run = std::fabs(pcm.samples[i * pcm.channels + c]) >= 0.999f ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

double MaxMomentaryLoudness(const Pcm& pcm) {
    std::vector<double> power = WeightedPower(pcm);
    size_t window = size_t(std::lround(0.4 * pcm.sampleRate));
    size_t hop = size_t(std::lround(0.1 * pcm.sampleRate));
    if (power.size() < window) power.resize(window, 0.0);
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    double best = 0.0;
    for (size_t start = 0; start + window <= power.size(); start += hop)
        best = std::max(best, (prefix[start + window] - prefix[start]) / double(window));
    return PowerToLufs(best);
}

double MeanLoudness(const Pcm& pcm) {
    std::vector<double> power = WeightedPower(pcm);
    if (power.empty()) return SILENCE_DB;
    double sum = 0.0;
    for (double p : power) sum += p;
    return PowerToLufs(sum / double(power.size()));
}

double EdgeLevelDb(const Pcm& pcm, double seconds, bool atEnd) {
    size_t frames = std::min(pcm.Frames(), size_t(std::lround(seconds * pcm.sampleRate)));
    size_t first = atEnd ? pcm.Frames() - frames : 0;
    double worst = 0.0;
    for (int c = 0; c < pcm.channels; ++c) worst = std::max(worst, Rms(pcm, first, frames, c));
    return ToDb(worst);
}

double LoopJumpRatio(const Pcm& pcm) {
    size_t frames = pcm.Frames();
    if (frames < 2) return 0.0;
    double worst = 0.0;
    for (int c = 0; c < pcm.channels; ++c) {
        std::vector<float> steps(frames - 1);
        for (size_t i = 0; i + 1 < frames; ++i)
            steps[i] = std::fabs(pcm.samples[(i + 1) * pcm.channels + c] -
                                 pcm.samples[i * pcm.channels + c]);
        auto at = steps.begin() + std::ptrdiff_t(double(steps.size() - 1) * 0.999);
        std::nth_element(steps.begin(), at, steps.end());
        double typical = std::max(double(*at), 1e-6);
        double jump = std::fabs(pcm.samples[c] - pcm.samples[(frames - 1) * pcm.channels + c]);
        worst = std::max(worst, jump / typical);
    }
    return worst;
}

double LoopEdgeDropDb(const Pcm& pcm, double seconds) {
    size_t frames = std::min(pcm.Frames() / 2, size_t(std::lround(seconds * pcm.sampleRate)));
    double worst = 0.0;
    for (int c = 0; c < pcm.channels; ++c) {
        double whole = ToDb(Rms(pcm, 0, pcm.Frames(), c));
        double head = ToDb(Rms(pcm, 0, frames, c));
        double tail = ToDb(Rms(pcm, pcm.Frames() - frames, frames, c));
        worst = std::max(worst, whole - std::min(head, tail));
    }
    return worst;
}

}  // namespace audio_check
