// The game's one shared uniform random generator. Unseeded (seeded from the device's entropy)
// in the player's build; tests, bots and replays call Seed() to make every draw repeatable.
// The draws use our own mapping from the raw generator, so a seed gives the same numbers on
// every platform and standard library.
#pragma once

#include <cstdint>

namespace engine {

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
};

}  // namespace engine
