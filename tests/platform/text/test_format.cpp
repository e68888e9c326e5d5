/*
 * Checks the exact text that the format functions produce for numbers, booleans, strings, dates
 * and time spans, and the errors they raise for malformed templates. Most tests build a table of
 * named rows and pass it to the fixture's check method, which runs each row and compares the
 * result with the expected text. Calls without a culture argument depend on the current culture,
 * which is shared state, so the fixture sets it to the invariant culture before and after each
 * test. The expected strings are byte-exact, with non-ASCII characters written as UTF-8 escapes.
 */
#include "platform/text/Format.h"
#include "platform/text/FormatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One table row. The format call is wrapped in a callable because each row passes different
// argument types, which a plain data field could not hold. It runs only when check reaches the
// row, so it sees the culture that is current then. A lambda that captures by reference must not
// outlive the test body.
struct FormatCase {
    const char* name;
    std::function<std::string()> run;
    const char* expected;
};

class FormatTest : public ::testing::Test {
protected:
    // Rows that name no culture expect a dot as decimal separator and a comma between groups, so
    // the invariant culture has to be current before the test body starts.
    void SetUp() override { Culture::setCurrent(Culture::invariant()); }
    // CultureSymbols ends with de-DE still current. Without this reset the setting would leak into
    // tests outside this fixture that run later in the same process.
    void TearDown() override { Culture::setCurrent(Culture::invariant()); }

    // Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The
    // comparison is by content, as the left side is a std::string, and the row name in the message
    // tells which entry failed.
    static void check(const std::vector<FormatCase>& cases) {
        for (const FormatCase& c : cases) {
            EXPECT_EQ(c.run(), c.expected) << c.name;
        }
    }
};

// Without a format, a float is rounded to 7 significant digits and a double to 15, then trailing
// zeros go. So 0.1 + 0.2, stored as 0.30000000000000004, prints as 0.3. Scientific notation takes
// over when the integer part needs more digits than that precision: 1234567 stays fixed, while
// 16777216 has eight digits and becomes 1.677722E+07. At the small end the switch lies between
// 0.0001 and 0.00001.
TEST_F(FormatTest, DefaultTextOfValues) {
    check({
        {"float 1.5", [] { return format("{0}", 1.5f); }, "1.5"},
        {"float third, 7 digits", [] { return format("{0}", 1.0f / 3.0f); }, "0.3333333"},
        {"float 1e8", [] { return format("{0}", 1e8f); }, "1E+08"},
        {"float 1e-5", [] { return format("{0}", 1e-5f); }, "1E-05"},
        {"float 0.0001 stays fixed", [] { return format("{0}", 0.0001f); }, "0.0001"},
        {"float 1234567 stays fixed", [] { return format("{0}", 1234567.0f); }, "1234567"},
        {"float 2^24 rounds to 7 digits", [] { return format("{0}", 16777216.0f); }, "1.677722E+07"},
        {"float 0.1", [] { return format("{0}", 0.1f); }, "0.1"},
        {"float -2.5", [] { return format("{0}", -2.5f); }, "-2.5"},
        {"double third, 15 digits", [] { return format("{0}", 1.0 / 3.0); }, "0.333333333333333"},
        {"double 0.1 + 0.2", [] { return format("{0}", 0.1 + 0.2); }, "0.3"},
        {"double 1e15", [] { return format("{0}", 1e15); }, "1E+15"},
        {"double 1e14", [] { return format("{0}", 1e14); }, "100000000000000"},
        {"double 123456789", [] { return format("{0}", 123456789.0); }, "123456789"},
        {"negative zero", [] { return format("{0}", -0.0); }, "0"},
        {"NaN", [] { return format("{0}", std::nan("")); }, "NaN"},
        {"infinity", [] { return format("{0}", -std::numeric_limits<double>::infinity()); }, "-Infinity"},
        {"bool true", [] { return format("{0}", true); }, "True"},
        {"bool false", [] { return format("{0}", false); }, "False"},
        {"int", [] { return format("{0}", -42); }, "-42"},
        {"int64 min", [] { return format("{0}", std::numeric_limits<int64_t>::min()); }, "-9223372036854775808"},
        {"uint64 max", [] { return format("{0}", std::numeric_limits<uint64_t>::max()); }, "18446744073709551615"},
        {"char and string", [] { return format("{0}{1}{2}", 'a', std::string("bc"), "d"); }, "abcd"},
        {"TimeSpan", [] { return format("{0}", TimeSpan::fromSeconds(-90)); }, "-00:01:30"},
        {"DateTime", [] { return format("{0}", DateTime(2024, 3, 7, 10, 0, 0)); }, "03/07/2024 10:00:00"},
        {"DateTime custom", [] { return format("{0:HH:mm}", DateTime(2024, 3, 7, 7, 5, 0)); }, "07:05"},
        {"toText", [] { return toText(1.5f); }, "1.5"},
    });
}

// A placeholder is an index, then an optional comma with a width, then an optional colon with a
// format. The format is applied first and the padding after it: 2.25 under F1 gives 2.3, which
// width 6 fills with three spaces on the left. A negative width pads on the right. Width counts
// characters, not bytes, so the two-byte character in width 3 gets two spaces.
TEST_F(FormatTest, CompositeSyntax) {
    check({
        {"two-digit pieces", [] { return format("{0:00}:{1:00}", 7, 5); }, "07:05"},
        {"D4", [] { return format("{0:D4}", 12); }, "0012"},
        {"reused and reordered", [] { return format("{1}-{0}-{1}", "a", "b"); }, "b-a-b"},
        {"escaped braces", [] { return format("{{{0}}}", 1); }, "{1}"},
        {"right aligned", [] { return format("[{0,5}]", 42); }, "[   42]"},
        {"left aligned", [] { return format("[{0,-5}]", 42); }, "[42   ]"},
        {"alignment with format", [] { return format("[{0,6:F1}]", 2.25); }, "[   2.3]"},
        {"alignment counts characters", [] { return format("[{0,3}]", "\xC3\xA4"); }, "[  \xC3\xA4]"},
        {"no placeholders", [] { return format("plain"); }, "plain"},
        {"text ignores its format", [] { return format("{0:X4}", "abc"); }, "abc"},
        {"countdown text", [] { return format("{0:00}:{1:00}:{2:00}", 100, 0, 5); }, "100:00:05"},
    });
}

// Each template must raise FormatError instead of returning partial text. The rows cover an index
// without an argument, unbalanced braces, a non-numeric index, a comma without a width, and format
// letters that are unknown or do not suit the argument's type, such as D on a double or R on an
// int.
TEST_F(FormatTest, CompositeErrors) {
    const std::vector<std::function<std::string()>> bad = {
        [] { return format("{1}", 1); },
        [] { return format("{0}"); },
        [] { return format("{0", 1); },
        [] { return format("0}", 1); },
        [] { return format("{a}", 1); },
        [] { return format("{0,}", 1); },
        [] { return format("{0:D}", 1.5); },
        [] { return format("{0:X}", 1.5f); },
        [] { return format("{0:Q}", 1); },
        [] { return format("{0:R}", 1); },
    };
    // These rows carry no names, so the position in the list identifies a failure. Add new rows at
    // the end to keep the existing numbers stable.
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(bad[i](), FormatError) << "case " << i;
    }
}

// Rounding works on the decimal digits, half away from zero, not on the binary value. The double
// 2.675 is stored slightly below 2.675, yet its 15-digit form is exactly 2.675, so F2 gives 2.68.
// Hexadecimal output takes its width from the argument type: -1 yields FFFF as int16_t and sixteen
// F digits as int64_t, so changing an argument's type changes the text.
TEST_F(FormatTest, StandardNumericFormats) {
    check({
        {"F2 of 2.675 rounds on the 15-digit form", [] { return format("{0:F2}", 2.675); }, "2.68"},
        {"F2 of float 2.675", [] { return format("{0:F2}", 2.675f); }, "2.68"},
        {"F2 of 1.005", [] { return format("{0:F2}", 1.005); }, "1.01"},
        {"F0 half away from zero", [] { return format("{0:F0}|{1:F0}|{2:F0}|{3:F0}", 0.5, 1.5, 2.5, -2.5); }, "1|2|3|-3"},
        {"F2 negative to zero drops the sign", [] { return format("{0:F2}", -0.001); }, "0.00"},
        {"F on an int", [] { return format("{0:F1}", 7); }, "7.0"},
        {"F default decimals", [] { return format("{0:F}", 3.14159); }, "3.14"},
        {"N2", [] { return format("{0:N2}", 1234567.891); }, "1,234,567.89"},
        {"N0 negative int", [] { return format("{0:N0}", -1234567); }, "-1,234,567"},
        {"N small", [] { return format("{0:N1}", 0.05); }, "0.1"},
        {"D negative", [] { return format("{0:D5}", -42); }, "-00042"},
        {"D int64", [] { return format("{0:D}", int64_t{9000000000}); }, "9000000000"},
        {"X", [] { return format("{0:X}", 255); }, "FF"},
        {"x8 of -1 (int32)", [] { return format("{0:x8}", -1); }, "ffffffff"},
        {"X of -1 (int64)", [] { return format("{0:X}", int64_t{-1}); }, "FFFFFFFFFFFFFFFF"},
        {"X of -1 (int16)", [] { return format("{0:X}", int16_t{-1}); }, "FFFF"},
        {"X4", [] { return format("{0:X4}", 10); }, "000A"},
        {"P1", [] { return format("{0:P1}", 0.1234); }, "12.3 %"},
        {"P negative", [] { return format("{0:P0}", -0.5); }, "-50 %"},
        {"E2", [] { return format("{0:E2}", 12345.678); }, "1.23E+004"},
        {"e", [] { return format("{0:e}", 0.000123); }, "1.230000e-004"},
        {"G3", [] { return format("{0:G3}", 12345.0); }, "1.23E+04"},
        {"G of 0.0001", [] { return format("{0:G}", 0.0001); }, "0.0001"},
        {"G of 0.00001", [] { return format("{0:G}", 0.00001); }, "1E-05"},
        {"G2 of an int", [] { return format("{0:G2}", 12345); }, "1.2E+04"},
        {"G17", [] { return format("{0:G17}", 0.1); }, "0.10000000000000001"},
        {"R of a double", [] { return format("{0:R}", 0.1 + 0.2); }, "0.30000000000000004"},
        {"R of a float", [] { return format("{0:R}", 0.1f); }, "0.1"},
        {"C", [] { return format("{0:C}", 1234.5); }, "\xC2\xA4" "1,234.50"},
        {"C negative", [] { return format("{0:C0}", -3); }, "(\xC2\xA4" "3)"},
    });
}

// The section is chosen after rounding: 0.01 under 0.0 becomes zero and so selects the third
// section. Commas after the last digit place divide by 1000 each, so 1234567890 with two of them
// becomes 1234.56789 and prints as 1,235. The float 0.1f is cut to 7 digits before the pattern
// applies, which is why nine decimals show only zeros after the 1.
TEST_F(FormatTest, CustomNumericPatterns) {
    check({
        {"00 pads", [] { return format("{0:00}", 7); }, "07"},
        {"00 keeps extra digits", [] { return format("{0:00}", 1234); }, "1234"},
        {"0.00", [] { return format("{0:0.00}", 2.675); }, "2.68"},
        {"0.## trims", [] { return format("{0:0.##}", 2.5); }, "2.5"},
        {"0.## rounds", [] { return format("{0:0.##}", 1.005); }, "1.01"},
        {"# of zero is empty", [] { return format("[{0:#}]", 0); }, "[]"},
        {"#.## of a fraction", [] { return format("{0:#.##}", 0.5); }, ".5"},
        {"#,##0.00", [] { return format("{0:#,##0.00}", 1234.5); }, "1,234.50"},
        {"#,##0 negative", [] { return format("{0:#,##0}", -1234567); }, "-1,234,567"},
        {"0,000,000 groups the padding", [] { return format("{0:0,000,000}", 5); }, "0,000,005"},
        {"scaling commas", [] { return format("{0:#,#,,}", 1234567890); }, "1,235"},
        {"percent", [] { return format("{0:0%}", 0.256); }, "26%"},
        {"per mille", [] { return format("{0:0\xE2\x80\xB0}", 0.0256); }, "26\xE2\x80\xB0"},
        {"sections negative", [] { return format("{0:0;(0);zero}", -5); }, "(5)"},
        {"sections zero", [] { return format("{0:0;(0);zero}", 0); }, "zero"},
        {"sections rounding to zero", [] { return format("{0:0.0;(0.0);zero}", 0.01); }, "zero"},
        {"negative rounding to zero drops the sign", [] { return format("{0:0.0}", -0.01); }, "0.0"},
        {"scientific", [] { return format("{0:0.00E+00}", 12345); }, "1.23E+04"},
        {"scientific negative exponent", [] { return format("{0:0.0e0}", 0.00123); }, "1.2e-3"},
        {"literals", [] { return format("{0:'#'0 \\# \"x\"}", 5); }, "#5 # x"},
        {"float custom on the 7-digit form", [] { return format("{0:0.000000000}", 0.1f); }, "0.100000000"},
        {"double 15 digits then zeros", [] { return format("{0:0.0000000000000000000}", 0.1); }, "0.1000000000000000000"},
    });
}

TEST_F(FormatTest, CultureSymbols) {
    const Culture& de = Culture::byName("de-DE");
    check({
        {"de default float", [&] { return format(de, "{0}", 1.5f); }, "1,5"},
        {"de N2", [&] { return format(de, "{0:N2}", 1234.5); }, "1.234,50"},
        {"de custom", [&] { return format(de, "{0:#,##0.00}", 1234.5); }, "1.234,50"},
        {"de C", [&] { return format(de, "{0:C}", 1234.5); }, "1.234,50 \xE2\x82\xAC"},
        {"de date", [&] { return format(de, "{0:d}", DateTime(2024, 3, 7)); }, "07.03.2024"},
        {"invariant explicitly", [] { return format(Culture::invariant(), "{0:N1}", 1234.56); }, "1,234.6"},
    });
    // The calls above passed the culture explicitly; from here on the same symbols must come from
    // the current culture.
    Culture::setCurrent(de);
    EXPECT_EQ(format("{0:F2}", 2.675), "2,68");
    EXPECT_EQ(Culture::current().name, "de-DE");
    // An unknown name falls back to the invariant culture instead of failing.
    EXPECT_TRUE(Culture::byName("xx-YY").isInvariant());
    // Lookup ignores case, and the culture found reports its own spelling of the name, not the
    // caller's.
    EXPECT_EQ(Culture::byName("DE-de").name, "de-DE");
}

}  // namespace
