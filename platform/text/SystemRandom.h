#pragma once

#include <array>
#include <functional>

namespace platform {

// The classic .NET pseudo-random generator (Knuth's subtractive method), value for value, so a
// seed gives the same draws as that runtime. Without an explicit seed it takes the default seed
// source: the time library installs Clock::tickCount(); with none installed, the system's
// millisecond tick count.
class SystemRandom {
public:
    SystemRandom();
    explicit SystemRandom(int seed);

    int next();                        // [0, INT32_MAX)
    int next(int maxValue);            // [0, maxValue); maxValue < 0 throws std::invalid_argument
    int next(int minValue, int maxValue);  // [minValue, maxValue); min > max throws
    double nextDouble();               // [0, 1)

    static void setDefaultSeedSource(std::function<int()> source);  // empty = system tick count
    static int defaultSeed();

private:
    int internalSample();
    double sample() { return internalSample() * (1.0 / 2147483647); }
    double sampleForLargeRange();

    std::array<int, 56> m_seedArray{};
    int m_next = 0;
    int m_nextP = 21;
};

}  // namespace platform
