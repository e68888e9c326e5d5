/*
 * Draws the board's random numbers through the platform's shared generator. The float draw and the
 * int draw each load m_seed, draw and store the new seed, and the weighted and distinct picks are
 * built on the int draw. Repeating a sequence needs the same calls in the same order, since one
 * extra draw shifts the results after it.
 */
#include "board/GameRandom.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/text/Random.h"

namespace tovanest {

GameRandom::GameRandom() : m_seed(platform::Random::getSeed()) {}

GameRandom::GameRandom(int aSeed) : m_seed(aSeed) { platform::Random::setSeed(aSeed); }

int GameRandom::Next() { return Range(0, 10000); }

float GameRandom::Next(float min, float max) {
    platform::Random::setSeed(m_seed);
    const float value = platform::Random::range(min, max);
    m_seed = platform::Random::getSeed();
    return value;
}

int GameRandom::Range(int aMin, int aMax) {
    platform::Random::setSeed(m_seed);
    const int value = platform::Random::range(aMin, aMax);
    // Without this read-back the next call would start from the same seed and repeat the number.
    m_seed = platform::Random::getSeed();
    return value;
}

int GameRandom::GetWeightRandomIndex(std::span<const int> weight) {
    // Summed wide and capped so that large tables cannot overflow; a negative weight is bad data.
    std::int64_t total = 0;
    bool negative = false;
    for (const int w : weight) {
        if (w < 0) {
            negative = true;
            continue;
        }
        total += w;
    }
    if (negative) GameDebug::LogError("GameRandom", "权重不能为负数! 负的权重按0处理");
    const int cappedTotal = static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));

    const int r = Range(0, cappedTotal);
    std::int64_t running = 0;
    // With weights 3, 0, 2 the total is 5: r = 2 gives index 0 and r = 3 gives index 2, while
    // index 1 is never chosen because the running sum does not grow there.
    for (std::size_t i = 0; i < weight.size(); ++i) {
        if (weight[i] > 0) running += weight[i];
        if (r < running) return static_cast<int>(i);
    }
    return 0;
}

std::vector<int> GameRandom::PickDistinct(std::vector<int> candidates, int count) {
    std::vector<int> chosen;
    // Entries differ by position, so a value listed twice can come out twice. A count above the
    // list's size ends with the whole list, shuffled.
    while (!candidates.empty() && static_cast<int>(chosen.size()) < count) {
        const int i = Range(0, static_cast<int>(candidates.size()));
        chosen.push_back(candidates[static_cast<std::size_t>(i)]);
        candidates.erase(candidates.begin() + i);
    }
    return chosen;
}

}  // namespace tovanest
