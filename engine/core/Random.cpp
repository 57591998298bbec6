#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {
// xoshiro256** with splitmix64 seeding: small, fast and the same everywhere.
struct Generator {
    uint64_t s[4];
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t seed) {
        for (auto& v : s) v = SplitMix(seed);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Shared() {
    static Generator g = [] {
        Generator fresh{};
        std::random_device device;
        uint64_t seed = (uint64_t(device()) << 32) ^ device() ^
                        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        fresh.Seed(seed);
        return fresh;
    }();
    return g;
}
}  // namespace

uint64_t Random::Next() {
    return Shared().Next();
}

void Random::Seed(uint64_t seed) {
    Shared().Seed(seed);
}

void Random::SeedFromEntropy() {
    std::random_device device;
    Seed((uint64_t(device()) << 32) ^ device() ^
         uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both ends are reachable.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

}  // namespace engine
