// The game's one shared uniform random generator. Unseeded (seeded from the device's entropy)
// in the player's build; tests, bots and replays call Seed() to make every draw repeatable.
// The draws use our own mapping from the raw generator, so a seed gives the same numbers on
// every platform and standard library.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// A generator of its own with the same draws as Random (xoshiro256**, our own mapping to
// ranges), for a part of the game whose draws must not depend on what else drew before it.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 0) { Seed(seed); }
    // An integer from a to b - 1; a when b <= a.
    int Range(int a, int b);
    // A real number from a to b, both included.
    float Range(float a, float b);
    // A real number from 0 to 1, both included.
    float Value();
    void Seed(uint64_t seed);
    // The raw 64-bit draw the others are made from.
    uint64_t Next();

  private:
    uint64_t state[4];
};

class Random {
  public:
    // An integer from a to b - 1; a when b <= a.
    static int Range(int a, int b);
    // A real number from a to b, both included.
    static float Range(float a, float b);
    // A real number from 0 to 1, both included.
    static float Value();
    // Makes the following draws repeatable.
    static void Seed(uint64_t seed);
    // Seeds from the device's entropy (the start-up state of the player's build).
    static void SeedFromEntropy();
    // The raw 64-bit draw the others are made from.
    static uint64_t Next();

    // The stream of this name (created on first use): its own generator, seeded from the
    // shared seed and the name whenever Seed() or SeedFromEntropy() runs, so its draws depend
    // only on the seed and on its own earlier draws. The board deals from Stream("deal"):
    // the same seed gives the same board whatever the music or the sounds drew first. The
    // reference stays valid for the program's life.
    static RandomStream& Stream(std::string_view name);
};

}  // namespace engine
