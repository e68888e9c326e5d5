/*
 * Checks a string helper that takes UTF-8 text but measures, indexes and slices it in UTF-16 code
 * units. The tables feed it valid text of one to four bytes per character and broken byte
 * sequences, then compare lengths, positions, slices, case mappings and trimmed results. A
 * character beyond U+FFFF takes two units, and a byte that doesn't decode takes one, so both shift
 * the positions after them. The tests share only the emoji constant and can run in any order.
 */
#include "platform/text/Utf16.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

// Each byte that is not part of a valid sequence counts as one unit of its own. The encoded
// surrogate ED A0 80 therefore gives 3, not 1, and the cut-off E4 B8 gives 2. Literals are split
// after some escapes, as in "a\x80" "b", because a hex escape swallows every hex digit that
// follows, and b is one.
TEST(Utf16Test, LengthCountsUtf16UnitsAndInvalidBytes) {
    struct Case {
        const char* name;
        std::string text;
        int length;
    };
    const std::vector<Case> cases = {
        {"a + emoji", "a" + kEmoji, 3},
        {"empty", "", 0},
        {"ascii", "hello", 5},
        {"two-byte", "\xC3\xA4\xC3\xB6", 2},
        {"three-byte", "\xE4\xB8\x80\xE4\xBA\x8C", 2},
        {"lone continuation byte", "a\x80" "b", 3},
        {"truncated sequence", "\xE4\xB8", 2},
        {"overlong form", "\xC0\xAF", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"bad lead then ascii", "\xFF" "a", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::length(c.text), c.length) << c.name;
}

TEST(Utf16Test, CharAtSubstringIndexOf) {
    const std::string text = "a" + kEmoji + "b\xC3\xA4" "c";  // a, high, low, b, ä, c
    EXPECT_EQ(Utf16::charAt(text, 0), u'a');
    EXPECT_EQ(Utf16::charAt(text, 1), 0xD83D);
    EXPECT_EQ(Utf16::charAt(text, 2), 0xDE00);
    EXPECT_EQ(Utf16::charAt(text, 4), 0x00E4);
    // Reading an invalid byte yields the replacement character U+FFFD, while substring below
    // returns the byte itself.
    EXPECT_EQ(Utf16::charAt("a\x80", 1), 0xFFFD);
    // The text has 6 units, so 5 is the last readable index. A substring may still start at 6 if
    // it is empty; starting at 7 throws.
    EXPECT_THROW(Utf16::charAt(text, 6), std::out_of_range);
    EXPECT_THROW(Utf16::charAt(text, -1), std::out_of_range);

    struct Case {
        int start, count;
        std::string expected;
    };
    // A count of -1 means up to the end. A cut through the surrogate pair can't be written as
    // UTF-8, so the stray half comes out as EF BF BD, which is U+FFFD.
    const std::vector<Case> cases = {
        {0, 1, "a"},
        {1, 2, kEmoji},
        {3, -1, "b\xC3\xA4" "c"},
        {0, 6, text},
        {6, 0, ""},
        {0, 2, "a\xEF\xBF\xBD"},   // the high half alone
        {2, 2, "\xEF\xBF\xBD" "b"},  // the low half alone
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::substring(text, c.start, c.count), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(Utf16::substring("x\x80y", 1, 1), "\x80");  // an invalid byte is kept as it was
    EXPECT_THROW(Utf16::substring(text, 7), std::out_of_range);
    // 2 + 5 = 7 runs past the 6 units; the count is refused rather than shortened.
    EXPECT_THROW(Utf16::substring(text, 2, 5), std::out_of_range);

    // Results are unit positions, not byte offsets: b sits at byte 5 but at unit 3, after a and
    // the two halves of the emoji.
    EXPECT_EQ(Utf16::indexOf(text, "b"), 3);
    EXPECT_EQ(Utf16::indexOf(text, "\xC3\xA4" "c"), 4);
    EXPECT_EQ(Utf16::indexOf(text, kEmoji), 1);
    EXPECT_EQ(Utf16::indexOf(text, "z"), -1);
    EXPECT_EQ(Utf16::indexOf(text, "a", 1), -1);
    EXPECT_EQ(Utf16::indexOf(text, ""), 0);
    EXPECT_EQ(Utf16::indexOf("mailto:x", ":"), 6);

    EXPECT_EQ(Utf16::fromUtf16(Utf16::toUtf16(text)), text);
}

TEST(Utf16Test, InvariantCaseMapping) {
    struct Case {
        const char* script;
        const char* lower;
        const char* upper;
    };
    const std::vector<Case> cases = {
        {"ASCII", "hello, world 42", "HELLO, WORLD 42"},
        {"Latin-1", "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC\xC3\xBE", "\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C\xC3\x9E"},
        {"Latin Extended-A", "\xC4\x81\xC4\x8D\xC5\x82\xC5\x91\xC5\xBE", "\xC4\x80\xC4\x8C\xC5\x81\xC5\x90\xC5\xBD"},
        {"Greek", "\xCE\xB1\xCE\xB2\xCE\xB3\xCF\x89\xCE\xAC", "\xCE\x91\xCE\x92\xCE\x93\xCE\xA9\xCE\x86"},
        {"Cyrillic", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD1\x91\xD1\x97", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2\xD0\x81\xD0\x87"},
    };
    // Every row is checked in both directions, so only pairs that map back to each other belong in
    // the table. One-way mappings are tested one by one below.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16::toUpper(c.lower), c.upper) << c.script;
        EXPECT_EQ(Utf16::toLower(c.upper), c.lower) << c.script;
    }
    // One-way mappings and characters left alone.
    EXPECT_EQ(Utf16::toUpper("\xC3\xBF"), "\xC5\xB8");          // ÿ -> Ÿ
    EXPECT_EQ(Utf16::toUpper("\xCF\x82"), "\xCE\xA3");          // final sigma -> Σ
    EXPECT_EQ(Utf16::toUpper("\xC3\x9F"), "\xC3\x9F");          // ß has no single upper case
    EXPECT_EQ(Utf16::toUpper("\xC3\xB7\xC3\x97"), "\xC3\xB7\xC3\x97");  // ÷ × are not letters
    EXPECT_EQ(Utf16::toUpper("\xE4\xB8\x80" + kEmoji), "\xE4\xB8\x80" + kEmoji);
    EXPECT_EQ(Utf16::toUpper("a\x80z"), "A\x80Z");  // invalid bytes survive
    EXPECT_EQ(Utf16::toLower("\xC4\xB0"), "i");     // İ -> i
    EXPECT_EQ(Utf16::toUpper("\xC4\xB1"), "I");     // ı -> I
}

TEST(Utf16Test, TrimUsesDotNetWhiteSpace) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"  a b  ", "a b"},
        {"\t\r\n\v\fx\n", "x"},
        {"\xC2\xA0x\xE3\x80\x80", "x"},              // no-break space, ideographic space
        {"\xE2\x80\x83x\xE2\x80\xA8\xC2\x85", "x"},  // em space, line separator, next line
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},          // zero-width space is not white space
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::trim(c.text), c.trimmed) << c.text;
    EXPECT_EQ(Utf16::trimStart("  x  "), "x  ");
    EXPECT_EQ(Utf16::trimEnd("  x  "), "  x");
}

}  // namespace
