/*
 * Checks the scalar helpers in Mathf, mostly through tables of inputs and expected results. The
 * first two tests cover conversion from float to int, including values that no int can hold. The
 * others cover interpolation, wrapping, angles, powers of two and the approximate comparison, with
 * attention to limits such as equal ends, empty lists and zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/scene/Mathf.h"

using platform::Mathf;

namespace {

// One input with the result expected from each of the three conversions.
struct RoundCase {
    float in;
    int round, floor, ceil;
};

TEST(Mathf, WholeNumberConversionsRoundHalfToEven) {
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. The values
    // 0.49999997 and 16777215 catch rounding done by adding 0.5 in float, which would give 1 and
    // 16777216.
    const RoundCase cases[] = {
        {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},       {3.5f, 4, 3, 4},
        {-0.5f, 0, -1, 0},   {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2},   {2.6f, 3, 2, 3},
        {-2.6f, -3, -3, -2}, {0.49999997f, 0, 0, 1}, {7.0f, 7, 7, 7},    {-7.0f, -7, -7, -7},
        {16777215.0f, 16777215, 16777215, 16777215},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::roundToInt(c.in), c.round);
        EXPECT_EQ(Mathf::floorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::ceilToInt(c.in), c.ceil);
        EXPECT_EQ(Mathf::round(c.in), static_cast<float>(c.round));
    }
}

TEST(Mathf, ConversionsOfValuesWithoutAnIntGiveIntMin) {
    // 3e9 is finite but above the int maximum of 2147483647. Positive values give INT_MIN too, so
    // the sign of the result says nothing about the input.
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), Mathf::infinity, Mathf::negativeInfinity,
                           3e9f, -3e9f};
    for (float f : cases) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Mathf::roundToInt(f), INT_MIN);
        EXPECT_EQ(Mathf::floorToInt(f), INT_MIN);
        EXPECT_EQ(Mathf::ceilToInt(f), INT_MIN);
    }
    // NaN is not equal to itself, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(Mathf::round(std::numeric_limits<float>::quiet_NaN())));
}

// The call is made while the table is built, so a row holds its result next to the expected value.
struct HelperCase {
    const char* what;
    float got;
    float want;
};

TEST(Mathf, Helpers) {
    // Some rows worked out: pingPong(4, 3) is on the way back, 6 - 4 = 2, and 7 is one past the
    // full lap of 6, so 1. smoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. lerpAngle
    // goes from 350 by half of the short +20 turn and gives 360, not wrapped to 0.
    const HelperCase cases[] = {
        {"clamp below", Mathf::clamp(-1.0f, 0.0f, 2.0f), 0.0f},
        {"clamp above", Mathf::clamp(3.0f, 0.0f, 2.0f), 2.0f},
        {"clamp01", Mathf::clamp01(1.5f), 1.0f},
        {"lerp clamps t", Mathf::lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"lerp", Mathf::lerp(2.0f, 4.0f, 0.25f), 2.5f},
        {"lerpUnclamped", Mathf::lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"inverseLerp", Mathf::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f},
        {"inverseLerp clamps", Mathf::inverseLerp(2.0f, 4.0f, 5.0f), 1.0f},
        {"inverseLerp reversed", Mathf::inverseLerp(4.0f, 2.0f, 3.5f), 0.25f},
        {"inverseLerp equal ends", Mathf::inverseLerp(2.0f, 2.0f, 3.0f), 0.0f},
        {"moveTowards step", Mathf::moveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"moveTowards down", Mathf::moveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"moveTowards arrives", Mathf::moveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"sign of zero", Mathf::sign(0.0f), 1.0f},
        {"sign negative", Mathf::sign(-0.1f), -1.0f},
        {"repeat", Mathf::repeat(7.0f, 3.0f), 1.0f},
        {"repeat negative", Mathf::repeat(-1.0f, 3.0f), 2.0f},
        {"pingPong rising", Mathf::pingPong(1.0f, 3.0f), 1.0f},
        {"pingPong falling", Mathf::pingPong(4.0f, 3.0f), 2.0f},
        {"pingPong second lap", Mathf::pingPong(7.0f, 3.0f), 1.0f},
        {"smoothStep middle", Mathf::smoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"smoothStep quarter", Mathf::smoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        {"smoothStep clamps", Mathf::smoothStep(0.0f, 10.0f, 2.0f), 10.0f},
        {"deltaAngle across zero", Mathf::deltaAngle(350.0f, 10.0f), 20.0f},
        {"deltaAngle backwards", Mathf::deltaAngle(10.0f, 350.0f), -20.0f},
        {"lerpAngle short way", Mathf::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"min list", Mathf::min({3.0f, -1.0f, 2.0f}), -1.0f},
        {"max list", Mathf::max({3.0f, -1.0f, 2.0f}), 3.0f},
        {"abs", Mathf::abs(-2.5f), 2.5f},
        {"deg2Rad", 180.0f * Mathf::deg2Rad, Mathf::pi},
        {"rad2Deg", Mathf::pi * Mathf::rad2Deg, 180.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
    }
    EXPECT_EQ(Mathf::clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::max({4, 9, 1}), 9);
    // An empty list gives 0 instead of reading a first element that is not there.
    EXPECT_EQ(Mathf::min(std::initializer_list<int>{}), 0);
    EXPECT_EQ(Mathf::nextPowerOfTwo(65), 128);
    // A value that is already a power of two stays as it is.
    EXPECT_EQ(Mathf::nextPowerOfTwo(64), 64);
    EXPECT_TRUE(Mathf::isPowerOfTwo(4096));
    // Zero needs its own check, as the usual test n & (n - 1) is 0 for it too.
    EXPECT_FALSE(Mathf::isPowerOfTwo(0));
}

TEST(Mathf, ApproximatelyIsRelativeToMagnitude) {
    EXPECT_TRUE(Mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.0001f));
    // The gap here is about 0.05, far wider than the 0.0001 refused above, but small next to
    // 100000.
    EXPECT_TRUE(Mathf::approximately(100000.0f, 100000.05f));
    EXPECT_TRUE(Mathf::approximately(0.0f, 0.0f));
    // Against zero the permitted gap is so small that even 1e-30 counts as different.
    EXPECT_FALSE(Mathf::approximately(0.0f, 1e-30f));
    EXPECT_GT(Mathf::epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::infinity));
}

}  // namespace
