#include "engine/core/Random.h"

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace engine {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t EntropySeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device() ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

// FNV-1a: a stream's name as a number.
uint64_t NameHash(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) h = (h ^ uint8_t(c)) * 0x100000001b3ull;
    return h;
}

struct Streams {
    uint64_t seed = EntropySeed();
    RandomStream shared{seed};
    std::map<std::string, std::unique_ptr<RandomStream>, std::less<>> named;

    uint64_t SeedOf(std::string_view name) const { return seed ^ NameHash(name); }
    void Reseed(uint64_t value) {
        seed = value;
        shared.Seed(value);
        for (auto& [name, stream] : named) stream->Seed(SeedOf(name));
    }
};

Streams& All() {
    static Streams streams;
    return streams;
}

}  // namespace

void RandomStream::Seed(uint64_t seed) {
    for (auto& v : state) v = SplitMix(seed);
}

uint64_t RandomStream::Next() {
    uint64_t* s = state;
    uint64_t result = Rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 steps, so both ends are reachable.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

float RandomStream::Range(float a, float b) {
    return a + (b - a) * Value();
}

uint64_t Random::Next() {
    return All().shared.Next();
}

void Random::Seed(uint64_t seed) {
    All().Reseed(seed);
}

void Random::SeedFromEntropy() {
    All().Reseed(EntropySeed());
}

int Random::Range(int a, int b) {
    return All().shared.Range(a, b);
}

float Random::Value() {
    return All().shared.Value();
}

float Random::Range(float a, float b) {
    return All().shared.Range(a, b);
}

RandomStream& Random::Stream(std::string_view name) {
    Streams& all = All();
    auto it = all.named.find(name);
    if (it == all.named.end())
        it = all.named.emplace(std::string(name), std::make_unique<RandomStream>(all.SeedOf(name)))
                 .first;
    return *it->second;
}

}  // namespace engine
