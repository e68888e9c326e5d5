/*
 * Pins down two random generators: Random, which keeps one shared seed behind static functions,
 * and SystemRandom, which holds its state in each object. Fixed seeds must reproduce fixed
 * sequences, so a change in the arithmetic or in the number of draws per call shows up as a
 * failure. To reach the ends of a range without searching, the helpers compute the seed whose next
 * draw is a chosen 32-bit value. Since each draw moves the shared seed, tests set it again before
 * a draw they want to control.
 */
#include "platform/text/Random.h"
#include "platform/text/SystemRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

using namespace platform;

namespace {

// Seeds that make the next draw's mixed value u exactly `target`, found by running the
// generator's step and mix backwards; they reach the ends of every range.
uint32_t inverseOdd(uint32_t a) {
    uint32_t x = a;  // Newton iteration for the inverse modulo 2^32
    // The argument must be odd, as even numbers have no inverse modulo 2^32. An odd number is its
    // own inverse modulo 8, so the start value has 3 correct bits, and each round doubles them: 6,
    // 12, 24, 48. Four rounds already cover 32 bits.
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// Undoes the output mixing from its last operation to its first, then the linear step that
// advances the seed. It must mirror the generator exactly: if a constant or shift changes there,
// it has to change here too.
int seedForDraw(uint32_t target) {
    uint32_t x = target;
    x ^= x >> 16;
    x *= inverseOdd(0xc2b2ae35u);
    // Reverses an xor with the value shifted right by 13. The second term, shifted by 26, cancels
    // what the first brings back, and a third would shift by 39 and vanish. The shifts by 16 need
    // one term only, as 32 already clears the word.
    x ^= (x >> 13) ^ (x >> 26);
    x *= inverseOdd(0x85ebca6bu);
    x ^= x >> 16;
    const uint32_t seed = (x - 1013904223u) * inverseOdd(1664525u);
    return static_cast<int>(seed);
}

TEST(RandomTest, GoldenSequence) {
    Random::setSeed(42);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(Random::range(0, 10000));
    EXPECT_EQ(draws, (std::vector<int>{3477, 2827, 8380, 7866, 3382}));
    // The seed after five draws is checked as well, so the stored state is pinned and not just the
    // output.
    EXPECT_EQ(Random::getSeed(), 1613448261);
}

TEST(RandomTest, SameSeedRepeatsAndEveryDrawMovesTheSeed) {
    const auto run = [] {
        // A double holds every int and float exactly, so mixed results can share one vector and
        // still be compared for equality.
        std::vector<double> out;
        Random::setSeed(-123456);
        for (int i = 0; i < 20; ++i) {
            const int before = Random::getSeed();
            out.push_back(Random::range(0, 100));
            out.push_back(Random::range(-1.0f, 1.0f));
            out.push_back(Random::value());
            out.push_back(Random::range(3, 3));  // still one draw
            EXPECT_NE(Random::getSeed(), before);
        }
        out.push_back(Random::getSeed());
        return out;
    };
    EXPECT_EQ(run(), run());

    Random::setSeed(7);
    EXPECT_EQ(Random::getSeed(), 7);
    EXPECT_EQ(Random::range(3, 3), 3);
    EXPECT_NE(Random::getSeed(), 7);
    Random::setSeed(-1);
    EXPECT_EQ(Random::getSeed(), -1);  // bit-cast both ways
}

// Integer ranges exclude the second bound, and float ranges include both. With the bounds reversed
// the first one is still included, so range(10, 0) runs from 10 down to 1.
TEST(RandomTest, RangeEnds) {
    const int maxDraw = seedForDraw(0xFFFFFFFFu);
    const int minDraw = seedForDraw(0);
    struct Case {
        const char* name;
        int seed;
        int min, max;
        int expected;
    };
    const std::vector<Case> cases = {
        {"largest draw stays below max", maxDraw, 0, 10000, 9999},
        {"smallest draw gives min", minDraw, 0, 10000, 0},
        {"[0,1) is always 0", maxDraw, 0, 1, 0},
        {"equal ends", maxDraw, 3, 3, 3},
        {"mirror: smallest draw gives min", minDraw, 10, 0, 10},
        {"mirror: largest draw stays above max", maxDraw, 10, 0, 1},
        {"full int range, largest", maxDraw, INT_MIN, INT_MAX, INT_MAX - 1},
        {"full int range, smallest", minDraw, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        Random::setSeed(c.seed);
        EXPECT_EQ(Random::range(c.min, c.max), c.expected) << c.name;
    }
    Random::setSeed(maxDraw);
    EXPECT_EQ(Random::value(), 1.0f);
    Random::setSeed(maxDraw);
    EXPECT_EQ(Random::range(2.0f, 5.0f), 5.0f);
    Random::setSeed(minDraw);
    EXPECT_EQ(Random::range(2.0f, 5.0f), 2.0f);

    Random::setSeed(99);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::range(0, 10000);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10000);
        seen.insert(v);
        const float f = Random::range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    // 20000 even draws over 10000 values should hit about 8650 distinct ones, so 8000 leaves room
    // while still catching clustered output.
    EXPECT_GT(seen.size(), 8000u);
}

TEST(SystemRandomTest, MatchesTheClassicSequence) {
    SystemRandom zero(0);
    EXPECT_DOUBLE_EQ(zero.nextDouble(), 0.7262432699679598);
    EXPECT_DOUBLE_EQ(zero.nextDouble(), 0.8173253595909687);
    EXPECT_DOUBLE_EQ(zero.nextDouble(), 0.7680226893946634);

    SystemRandom fortyTwo(42);
    EXPECT_EQ(fortyTwo.next(), 1434747710);
    EXPECT_EQ(fortyTwo.next(), 302596119);
    EXPECT_EQ(fortyTwo.next(), 269548474);

    // Same seed as the first object, so the draws are its doubles scaled by 100 and truncated:
    // 0.726 gives 72, 0.817 gives 81 and 0.768 gives 76.
    SystemRandom hundred(0);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(hundred.next(100));
    EXPECT_EQ(draws, (std::vector<int>{72, 81, 76, 55, 20, 55, 90, 44, 97, 27}));

    // A negative seed behaves as its absolute value; INT_MIN as INT_MAX.
    SystemRandom a(-42), b(42), c(INT_MIN), d(INT_MAX);
    EXPECT_EQ(a.next(), b.next());
    EXPECT_EQ(c.next(), d.next());
}

TEST(SystemRandomTest, RangesAndDefaultSeed) {
    SystemRandom r(5);
    for (int i = 0; i < 2000; ++i) {
        const int v = r.next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        const int w = r.next(INT_MIN, INT_MAX);  // the large-range path
        // The lower bound needs no check, since no int is below INT_MIN.
        ASSERT_LT(w, INT_MAX);
        const double x = r.nextDouble();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    // Equal bounds are valid and return that bound; reversed bounds or a negative limit throw.
    EXPECT_EQ(r.next(5, 5), 5);
    EXPECT_EQ(r.next(0), 0);
    EXPECT_THROW(r.next(2, 1), std::invalid_argument);
    EXPECT_THROW(r.next(-1), std::invalid_argument);

    SystemRandom::setDefaultSeedSource([] { return 1234; });
    EXPECT_EQ(SystemRandom::defaultSeed(), 1234);
    SystemRandom seeded, explicitSeed(1234);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(seeded.next(), explicitSeed.next());
    // The seed source is shared by the whole class, so it is cleared to keep later
    // default-constructed objects from getting 1234.
    SystemRandom::setDefaultSeedSource({});
}

}  // namespace
