/*
 * Checks the conversion of text to integers, floating-point numbers and booleans, then
 * float-to-int conversion and wrapping integer arithmetic. Each table row of the parsing tests
 * goes through both forms of a parser: the try form, which reports failure by its return value,
 * and the throwing form, whose exception type shows the reason. The floating-point parsers also
 * take a culture, or use the shared current one when none is given. There is no fixture here, so a
 * test that changes that culture has to put it back itself.
 */
#include "platform/text/FormatError.h"
#include "platform/text/Numbers.h"
#include "platform/text/OverflowError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Format means the text is not a number at all, Overflow that it is well formed but out of range.
// The try functions return false for both, so only the throwing functions can tell them apart.
enum class Outcome { Ok, Format, Overflow };

// One text is checked against both widths because the outcome may differ: 2147483648 overflows 32
// bits but fits in 64. Surrounding whitespace and leading zeros are accepted, while group
// separators, decimals and hex prefixes are not. The whole text is validated before range counts,
// so a run of twenty nines followed by x is a Format error, not an Overflow.
TEST(NumbersTest, Int32AndInt64) {
    struct Case {
        const char* text;
        Outcome outcome32;
        int32_t value32;
        Outcome outcome64;
        int64_t value64;
    };
    const std::vector<Case> cases = {
        {"42", Outcome::Ok, 42, Outcome::Ok, 42},
        {"  -17\t\n", Outcome::Ok, -17, Outcome::Ok, -17},
        {"+8", Outcome::Ok, 8, Outcome::Ok, 8},
        {"007", Outcome::Ok, 7, Outcome::Ok, 7},
        {"2147483647", Outcome::Ok, INT32_MAX, Outcome::Ok, INT32_MAX},
        {"-2147483648", Outcome::Ok, INT32_MIN, Outcome::Ok, INT32_MIN},
        {"2147483648", Outcome::Overflow, 0, Outcome::Ok, 2147483648LL},
        {"-9223372036854775808", Outcome::Overflow, 0, Outcome::Ok, INT64_MIN},
        {"9223372036854775808", Outcome::Overflow, 0, Outcome::Overflow, 0},
        {"99999999999999999999999", Outcome::Overflow, 0, Outcome::Overflow, 0},
        {"", Outcome::Format, 0, Outcome::Format, 0},
        {"   ", Outcome::Format, 0, Outcome::Format, 0},
        {"-", Outcome::Format, 0, Outcome::Format, 0},
        {"1 2", Outcome::Format, 0, Outcome::Format, 0},
        {"1.0", Outcome::Format, 0, Outcome::Format, 0},
        {"1,000", Outcome::Format, 0, Outcome::Format, 0},
        {"0x10", Outcome::Format, 0, Outcome::Format, 0},
        {"--1", Outcome::Format, 0, Outcome::Format, 0},
        {"99999999999999999999x", Outcome::Format, 0, Outcome::Format, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // No row expects 123, so the value shows whether the parser wrote to its output: it must
        // on success and must not on failure.
        int32_t v32 = 123;
        EXPECT_EQ(tryParseInt32(c.text, v32), c.outcome32 == Outcome::Ok);
        switch (c.outcome32) {
            case Outcome::Ok: EXPECT_EQ(v32, c.value32); EXPECT_EQ(parseInt32(c.text), c.value32); break;
            case Outcome::Format: EXPECT_EQ(v32, 123); EXPECT_THROW(parseInt32(c.text), FormatError); break;
            case Outcome::Overflow: EXPECT_EQ(v32, 123); EXPECT_THROW(parseInt32(c.text), OverflowError); break;
        }
        int64_t v64 = 123;
        EXPECT_EQ(tryParseInt64(c.text, v64), c.outcome64 == Outcome::Ok);
        switch (c.outcome64) {
            case Outcome::Ok: EXPECT_EQ(v64, c.value64); EXPECT_EQ(parseInt64(c.text), c.value64); break;
            case Outcome::Format: EXPECT_THROW(parseInt64(c.text), FormatError); break;
            case Outcome::Overflow: EXPECT_THROW(parseInt64(c.text), OverflowError); break;
        }
    }
}

// Group separators may stand anywhere after the first digit, whatever the group size, so 1,2,3
// reads as 123 while a leading comma is a Format error. The two ends of the range differ: 1e-400
// is too small for a double and quietly becomes 0, but 1e400 is an Overflow.
TEST(NumbersTest, FloatsAndDoubles) {
    struct Case {
        const char* text;
        const char* culture;
        Outcome outcome;
        double value;
    };
    const std::vector<Case> cases = {
        {"1.5", "", Outcome::Ok, 1.5},
        {" -0.25 ", "", Outcome::Ok, -0.25},
        {"1,234.5", "", Outcome::Ok, 1234.5},
        {"1,2,3", "", Outcome::Ok, 123},
        {".5", "", Outcome::Ok, 0.5},
        {"5.", "", Outcome::Ok, 5},
        {"1e3", "", Outcome::Ok, 1000},
        {"+2.5E-2", "", Outcome::Ok, 0.025},
        {"1e-400", "", Outcome::Ok, 0},
        {"NaN", "", Outcome::Ok, std::nan("")},
        {"-Infinity", "", Outcome::Ok, -INFINITY},
        {"1.234,5", "de-DE", Outcome::Ok, 1234.5},
        {"0,75", "de-DE", Outcome::Ok, 0.75},
        {"", "", Outcome::Format, 0},
        {"abc", "", Outcome::Format, 0},
        {",5", "", Outcome::Format, 0},
        {"1.2.3", "", Outcome::Format, 0},
        {"1e", "", Outcome::Format, 0},
        {"1.5f", "", Outcome::Format, 0},
        {"1,5", "", Outcome::Ok, 15},  // a comma is a group separator in the invariant culture
        {"1e400", "", Outcome::Overflow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' " + c.culture);
        const Culture& culture = Culture::byName(c.culture);
        double d = 9;
        EXPECT_EQ(tryParseDouble(c.text, d, culture), c.outcome == Outcome::Ok);
        if (c.outcome == Outcome::Ok) {
            // NaN never compares equal, not even to itself, so it needs its own test.
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(d));
            } else {
                EXPECT_EQ(d, c.value);
            }
            // Each accepted row also fits a float, so the float parser must succeed too and give
            // the double value rounded to float.
            float f = 9;
            EXPECT_TRUE(tryParseFloat(c.text, f, culture));
            if (!std::isnan(c.value)) {
                EXPECT_EQ(f, static_cast<float>(c.value));
            }
        } else {
            // A failed parse leaves the caller's variable as it was.
            EXPECT_EQ(d, 9);
            if (c.outcome == Outcome::Format) {
                EXPECT_THROW(parseDouble(c.text, culture), FormatError);
            } else {
                EXPECT_THROW(parseDouble(c.text, culture), OverflowError);
            }
        }
    }
    // In range for a double, too large for a float.
    EXPECT_EQ(parseDouble("1e39", Culture::invariant()), 1e39);
    // The largest float is about 3.4e38.
    EXPECT_THROW(parseFloat("1e39", Culture::invariant()), OverflowError);
    EXPECT_EQ(parseFloat("0.1", Culture::invariant()), 0.1f);
    // The current culture is the default.
    Culture::setCurrent(Culture::byName("de-DE"));
    EXPECT_EQ(parseFloat("2,5"), 2.5f);
    // Restores the shared culture for later tests, and the same text now reads as 25 because the
    // comma has become a group separator.
    Culture::setCurrent(Culture::invariant());
    EXPECT_EQ(parseFloat("2,5"), 25.0f);
}

TEST(NumbersTest, Bools) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    for (const Case& c : std::vector<Case>{{"True", true, true}, {"false", true, false}, {" TRUE ", true, true},
                                           {"fAlSe", true, false}, {"1", false, false}, {"yes", false, false},
                                           {"", false, false}, {"Tru", false, false}}) {
        // Starts as the opposite of the expected result, so a parser that returns true without
        // storing anything is caught.
        bool value = !c.value;
        EXPECT_EQ(tryParseBool(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(parseBool(c.text), c.value);
        } else {
            EXPECT_THROW(parseBool(c.text), FormatError) << c.text;
        }
    }
}

// Conversion drops the fraction toward zero, and NaN, the infinities and out-of-range values all
// give INT32_MIN. Floats just below 2^31 are 128 apart, so 2147483520 is the largest one that
// still converts normally; the next is 2147483648 and already gives INT32_MIN.
TEST(NumbersTest, ToInt32AndWrapping) {
    struct Case {
        float value;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {1.9f, 1}, {-1.9f, -1}, {0.0f, 0}, {-0.5f, 0}, {2147483520.0f, 2147483520},
        {2147483648.0f, INT32_MIN}, {-2147483648.0f, INT32_MIN}, {-3e9f, INT32_MIN}, {1e20f, INT32_MIN},
        {std::nanf(""), INT32_MIN}, {INFINITY, INT32_MIN}, {-INFINITY, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(toInt32(c.value), c.expected) << c.value;

    EXPECT_EQ(wrapping::add(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrapping::sub(INT32_MIN, 1), INT32_MAX);
    // Only the low 32 bits of a result are kept. Here the product is exactly 2^32, whose low 32
    // bits are all zero.
    EXPECT_EQ(wrapping::mul(65536, 65536), 0);
    EXPECT_EQ(wrapping::mul(-2, 3), -6);
    EXPECT_EQ(wrapping::mul(123456789, 987654321), -67153019);
    EXPECT_EQ(wrapping::add(2, 3), 5);
}

}  // namespace
