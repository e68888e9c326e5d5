/*
 * Pins down the board's random source, which keeps its own seed and borrows the platform's global
 * generator for each draw. A draw starts the global generator at the stored seed and stores the
 * seed it ends on, so equal seeds give equal sequences whatever else draws in between. Several
 * tests rely on this by running a twin from the same seed: equal seeds afterwards show that both
 * sides used the same number of draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "board/GameRandom.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/text/Random.h"

namespace tovanest {
namespace {

// A default-constructed source copies the global seed, so the global one has to be set first.
// Constructing with a number works the other way round and writes that number to the global
// generator too.
TEST(GameRandomTest, ConstructorsTakeOrSetTheGlobalSeed) {
    platform::Random::setSeed(4242);
    const GameRandom fromGlobal;
    EXPECT_EQ(fromGlobal.GetSeed(), 4242);

    const GameRandom seeded(77);
    EXPECT_EQ(seeded.GetSeed(), 77);
    EXPECT_EQ(platform::Random::getSeed(), 77);

    GameRandom r(1);
    r.SetSeed(900);
    EXPECT_EQ(r.GetSeed(), 900);
    EXPECT_EQ(r.m_seed, 900);
}

// A mixed sequence of draws, with other code drawing from the global generator in between when
// `disturb` is set.
struct Draws {
    // Three entries per round plus the closing seed, 151 in all.
    std::vector<int> ints;
    std::vector<float> floats;
};

Draws DrawSequence(int seed, bool disturb) {
    GameRandom r;
    r.m_seed = seed;
    Draws d;
    // The weights sum to 10: draws 0 to 2 pick index 0, 3 to 7 index 2, 8 and 9 index 3; index 1
    // has no share.
    const std::array<int, 4> weights{3, 0, 5, 2};
    for (int i = 0; i < 50; ++i) {
        if (disturb) {
            // Moves the global generator to an unrelated state each round (seeds 7, 38, 69 and so
            // on), so a source that simply carried on from it would give different numbers.
            platform::Random::setSeed(i * 31 + 7);
            platform::Random::range(0, 100);
            platform::Random::value();
        }
        d.ints.push_back(r.Next());
        if (disturb) platform::Random::range(-5.0f, 5.0f);
        d.ints.push_back(r.Range(5, 50));
        d.floats.push_back(r.Next(0.5f, 2.5f));
        d.ints.push_back(r.GetWeightRandomIndex(weights));
    }
    // The end state is compared along with the values.
    d.ints.push_back(r.m_seed);
    return d;
}

TEST(GameRandomTest, SameSeedGivesTheSameSequenceWhateverOthersDraw) {
    const Draws quiet = DrawSequence(12345, false);
    const Draws disturbed = DrawSequence(12345, true);
    EXPECT_EQ(quiet.ints, disturbed.ints);
    EXPECT_EQ(quiet.floats, disturbed.floats);
    // Rules out a generator that ignores its seed, which would pass the two checks above.
    EXPECT_NE(DrawSequence(12346, false).ints, quiet.ints);
}

TEST(GameRandomTest, EachDrawIsOneStepOfTheGlobalGenerator) {
    GameRandom r;
    r.m_seed = 99;
    const int value = r.Range(0, 1000);

    platform::Random::setSeed(99);
    EXPECT_EQ(platform::Random::range(0, 1000), value);
    EXPECT_EQ(platform::Random::getSeed(), r.m_seed);  // the global generator is left after the draw

    const int before = r.m_seed;
    r.Next();
    EXPECT_NE(r.m_seed, before);  // the seed moves with every draw
}

TEST(GameRandomTest, RangesAndBounds) {
    GameRandom r;
    r.m_seed = 2024;
    // An empty range yields its lower bound.
    EXPECT_EQ(r.Range(3, 3), 3);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound of a whole-number range is excluded, so 0 is the sole result; for the
        // float draw below, the upper bound is accepted.
        EXPECT_EQ(r.Range(0, 1), 0);
        const int n = r.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 9999);
        const int k = r.Range(-2, 3);
        ASSERT_GE(k, -2);
        ASSERT_LT(k, 3);
        sawLow |= k == -2;
        sawHigh |= k == 2;
        const float f = r.Next(1.5f, 2.0f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(GameRandomTest, WeightedIndexFollowsTheRunningSum) {
    // Against a twin source: the pick is the first index whose running sum exceeds one draw in
    // [0, total).
    const std::vector<std::vector<int>> tables{{2, 0, 3, 5}, {1}, {0, 4}, {7, 7, 7}, {1, 1}};
    // For {2, 0, 3, 5} the running sums are 2, 2, 5, 10. A draw of 2 is not below either 2 but is
    // below 5, so index 2 is expected.
    for (const auto& weights : tables) {
        int total = 0;
        for (int w : weights) total += w;
        GameRandom r;
        GameRandom twin;
        r.m_seed = twin.m_seed = 31337;
        for (int i = 0; i < 300; ++i) {
            const int draw = twin.Range(0, total);
            int expected = 0, running = 0;
            for (std::size_t k = 0; k < weights.size(); ++k) {
                running += weights[k];
                if (draw < running) {
                    expected = static_cast<int>(k);
                    break;
                }
            }
            ASSERT_EQ(r.GetWeightRandomIndex(weights), expected);
        }
        // After 300 picks the seeds still agree, so each pick cost exactly one draw, even for the
        // single-entry table.
        EXPECT_EQ(r.m_seed, twin.m_seed);
    }
}

TEST(GameRandomTest, WeightedIndexEdgeCases) {
    GameRandom r;
    r.m_seed = 5;
    const std::array<int, 3> lastOnly{0, 0, 7};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.GetWeightRandomIndex(lastOnly), 2);

    // All weights zero: index 0, and still exactly one draw.
    GameRandom twin;
    r.m_seed = twin.m_seed = 8;
    const std::array<int, 3> zeros{0, 0, 0};
    EXPECT_EQ(r.GetWeightRandomIndex(zeros), 0);
    // The result is fixed, but the call still moves the twin's seed by one step.
    twin.Range(0, 0);
    EXPECT_EQ(r.m_seed, twin.m_seed);
    EXPECT_NE(r.m_seed, 8);

    // An empty list also answers 0, which is not a valid index into it.
    EXPECT_EQ(r.GetWeightRandomIndex({}), 0);

    // (1, 1): both indexes, about equally often.
    const std::array<int, 2> even{1, 1};
    int ones = 0;
    // Each pick is 0 or 1, so the sum counts the picks of index 1; about 500 are expected.
    for (int i = 0; i < 1000; ++i) ones += r.GetWeightRandomIndex(even);
    EXPECT_GT(ones, 400);
    EXPECT_LT(ones, 600);
}

TEST(GameRandomTest, NegativeWeightsCountAsZeroAndAreReported) {
    platform::DeviceProfile profile;
    profile.isEditor = true;  // errors reach the engine log
    // The profile is a local whose address is installed, so it must be taken out again before the
    // test returns.
    platform::DeviceProfile::install(&profile);
    platform::Log::setCapture(true);
    platform::Log::clear();

    GameRandom r;
    r.m_seed = 11;
    const std::array<int, 3> weights{-5, 3, -1};
    // Counted as {0, 3, 0}, the total is 3 and draws 0 to 2 all land on index 1.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.GetWeightRandomIndex(weights), 1);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "GameRandom"));

    // Huge weights are summed without overflow.
    const std::array<int, 3> huge{2000000000, 2000000000, 5};
    // The sum is 4,000,000,005, beyond a 32-bit int. Index 2 owns just 5 of it.
    for (int i = 0; i < 50; ++i) EXPECT_LE(r.GetWeightRandomIndex(huge), 1);

    platform::Log::setCapture(false);
    platform::DeviceProfile::install(nullptr);
}

}  // namespace
}  // namespace tovanest
