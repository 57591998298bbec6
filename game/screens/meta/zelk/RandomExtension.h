// zelk::RandomExtension: chances, weighted picks and shuffles, and zelk::Utils. Draws come from
// the engine's shared generator; the shuffles take their own generator object.
#pragma once

#include <utility>
#include <vector>

namespace zelk {

class RandomExtension {
  public:
    // True with a chance of `percent` in a hundred (always from 100 up, never from 0 down).
    static bool RandomPercentage(float percent);
    // A weighted pick. With one weight p: 0 with chance p / 100, else 1. With more: the 1-based
    // index of the weight a draw from 0 to their sum lands in (a draw on a boundary goes to the
    // earlier weight), 0 when none. Pass a vector: a braced single value, ({5.0f}), picks the
    // chance overload above.
    static int RandomPercentage(const std::vector<float>& percentages);

    // Fisher-Yates from the end with `rng`, anything with Range(0, n) giving an integer in
    // [0, n) (engine::Random serves).
    template <class Rng, class T>
    static void Shuffle(Rng& rng, std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            int k = rng.Range(0, int(n));
            --n;
            std::swap(list[n], list[size_t(k)]);
        }
    }
    template <class Rng, class T, size_t N>
    static void Shuffle(Rng& rng, T (&array)[N]) {
        size_t n = N;
        while (n > 1) {
            int k = rng.Range(0, int(n));
            --n;
            std::swap(array[n], array[size_t(k)]);
        }
    }
};

class Utils {
  public:
    // Asks the runtime to reclaim memory no longer referenced, now. The game frees memory as
    // soon as it is released (there is no collector), so there is nothing left to do.
    static void CollectGC() {}
};

}  // namespace zelk
