#pragma once

#include <span>
#include <vector>

namespace tovanest {

// The board's seeded random source. Its whole state is one seed; every draw seeds the engine's
// global generator with it, draws once and keeps the seed read back afterwards. The board's
// sequence therefore depends only on its starting seed and the draws it makes, whatever other
// code draws from the global generator in between.
class GameRandom {
public:
    // Takes the global generator's current seed.
    GameRandom();
    // Seeds the global generator with aSeed and starts from it.
    explicit GameRandom(int aSeed);

    int GetSeed() const { return m_seed; }
    void SetSeed(int seed) { m_seed = seed; }

    // An int in 0..9999.
    int Next();
    // A float between min and max, both ends possible.
    float Next(float min, float max);
    // An int in [aMin, aMax); aMin when both are equal.
    int Range(int aMin, int aMax);
    // A weighted index: one draw r in [0, total of the weights), then the first index whose running
    // sum exceeds r; 0 when no index qualifies (every weight 0, or no weights). Negative weights
    // count as 0 (logged as a data error).
    int GetWeightRandomIndex(std::span<const int> weight);
    // Up to `count` different entries of `candidates`, each drawn with Range from those still
    // left, in the order drawn.
    std::vector<int> PickDistinct(std::vector<int> candidates, int count);

    // Written directly by the level set-up.
    int m_seed = 0;
};

}  // namespace tovanest
