// WAV files made in memory, for the decoder's and the clips' tests.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

struct WavDesc {
    int format = 1;  // 1: PCM
    int channels = 1;
    int rate = 8000;  // frames a second
    int bits = 16;    // per sample
    // The "data" chunk's bytes, as they are.
    std::vector<uint8_t> data;
    // An odd-sized "LIST" chunk before "data", which a reader must skip (padding included).
    bool extraChunk = false;
};

// A RIFF WAVE file with the fields of `desc`.
inline std::vector<uint8_t> WavFile(const WavDesc& desc) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t extra = desc.extraChunk ? 10 : 0;
    tag("RIFF");
    u32(uint32_t(4 + 24 + extra + 8 + desc.data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(uint16_t(desc.format));
    u16(uint16_t(desc.channels));
    u32(uint32_t(desc.rate));
    u32(uint32_t(desc.rate * desc.channels * desc.bits / 8));
    u16(uint16_t(desc.channels * desc.bits / 8));
    u16(uint16_t(desc.bits));
    if (desc.extraChunk) {
        tag("LIST");
        u32(1);  // odd length: padded to 2
        out.push_back('x');
        out.push_back(0);
    }
    tag("data");
    u32(uint32_t(desc.data.size()));
    out.insert(out.end(), desc.data.begin(), desc.data.end());
    return out;
}

// A 16-bit PCM WAV file of `frames` frames; sample i is i x 97 (wrapping), so every sample is
// known.
inline std::vector<uint8_t> Pcm16Wav(int channels, int rate, int frames) {
    WavDesc desc{.channels = channels, .rate = rate, .bits = 16};
    const size_t samples = size_t(frames) * size_t(channels);
    for (size_t i = 0; i < samples; ++i) {
        uint16_t v = uint16_t(i * 97);
        desc.data.push_back(uint8_t(v));
        desc.data.push_back(uint8_t(v >> 8));
    }
    return WavFile(desc);
}

}  // namespace testsupport
