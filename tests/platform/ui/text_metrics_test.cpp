/*
 * Checks the steps from text to placed lines: markup is parsed into styled glyphs, the glyphs are
 * broken into lines and measured, and the lines are positioned in a box. The built-in dot patterns
 * are checked on their own. Lines refer to glyphs by index, so both must come from the same parse.
 * Each glyph carries its own size, so trying another font size means parsing again. Without a font
 * or explicit ratios, a glyph advances 0.6 and a line takes 1.2 times the font size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Value.h"
#include "platform/render/Font.h"
#include "platform/ui/BuiltinFont.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextMetrics.h"

namespace platform {
namespace {

std::vector<StyledGlyph> plain(const std::string& text, float size) {
    TextStyle style;
    style.size = size;
    return RichText::parse(text, style, false);
}

// The shown text of each line.
std::vector<std::string> lineTexts(const std::string& text, float size, float width, bool wrap = true) {
    // The glyphs stay in a local because the lines hold only index ranges into them. Characters
    // outside those ranges, such as a dropped space or a newline, do not reach the result.
    auto glyphs = plain(text, size);
    std::vector<std::string> out;
    for (const TextLine& line : TextMetrics().layoutLines(glyphs, size, wrap, width)) {
        std::string s;
        for (size_t i = line.begin; i < line.end; ++i) RichText::appendUtf8(s, glyphs[i].codePoint);
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextMetricsTest, WrapsGreedilyAtSpacesAndInsideLongWords) {
    // Size 10: every glyph is 6 wide.
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    // At width 30 a line holds 30 / 6 = 5 glyphs. In "ab cdefghij" the 8-letter word does not fit
    // after "ab", so it starts a new line and is split 5 + 3. In " abcdef" breaking at the space
    // would leave an empty first line, so the word is split in place after 4 letters.
    const Case cases[] = {
        {"hello world", 1000.0f, {"hello world"}},
        {"hello world", 66.0f, {"hello world"}},          // exactly 11 glyphs wide: fits
        {"hello world", 65.0f, {"hello", "world"}},       // the space at the break is dropped
        {"aa bb cc dd", 30.0f, {"aa bb", "cc dd"}},       // greedy: as many words as fit
        {"abcdefghij", 30.0f, {"abcde", "fghij"}},        // a long word breaks where it overflows
        {"ab cdefghij", 30.0f, {"ab", "cdefg", "hij"}},   // ... after moving to its own line
        {"one\ntwo", 1000.0f, {"one", "two"}},            // "\n" always breaks
        {"one\n\ntwo", 1000.0f, {"one", "", "two"}},
        {"end\n", 1000.0f, {"end", ""}},
        {"", 100.0f, {}},
        {"abc", 1.0f, {"a", "b", "c"}},                   // at least one glyph per line
        {" abcdef", 30.0f, {" abcd", "ef"}},              // no empty line for a leading space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineTexts(c.text, 10.0f, c.width), c.lines) << c.text << " @ " << c.width;
    }
    EXPECT_EQ(lineTexts("aa bb cc dd", 10.0f, 30.0f, false), Lines{"aa bb cc dd"}) << "no wrapping";
}

TEST(TextMetricsTest, PreferredSizesFollowTheFontMetrics) {
    TextMetrics m;
    EXPECT_FLOAT_EQ(m.glyphAdvance(20.0f), 12.0f);
    EXPECT_FLOAT_EQ(m.lineHeight(20.0f), 24.0f);
    EXPECT_FLOAT_EQ(TextMetrics(0.6f, 1.2f, 1.5f).lineHeight(20.0f), 36.0f) << "line spacing multiplies";

    auto glyphs = plain("ab\nlonger line\nc", 20.0f);
    EXPECT_FLOAT_EQ(m.preferredWidth(glyphs, 20.0f), 11 * 12.0f) << "widest unwrapped line";
    EXPECT_FLOAT_EQ(m.preferredHeight(glyphs, 20.0f, true, 1000.0f), 3 * 24.0f);
    // Wrapped at 6 glyphs: "ab" / "longer" / "line" / "c".
    EXPECT_FLOAT_EQ(m.preferredHeight(glyphs, 20.0f, true, 72.0f), 4 * 24.0f);
    EXPECT_FLOAT_EQ(m.preferredHeight(glyphs, 20.0f, false, 72.0f), 3 * 24.0f);
    EXPECT_FLOAT_EQ(m.preferredHeight({}, 20.0f, true, 72.0f), 0.0f);

    std::string error;
    // Both JSON values are multiples of the font size: at size 10 they give an advance of 10 and a
    // line height of 20. A null font falls back to the default ratios.
    auto custom = Font::fromJson(nlohmann::ordered_json{{"advance", 1.0}, {"lineHeight", 2.0}}, "Custom", {}, &error);
    ASSERT_TRUE(custom) << error;
    EXPECT_FLOAT_EQ(TextMetrics::forFont(custom.get()).glyphAdvance(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(TextMetrics::forFont(custom.get()).lineHeight(10.0f), 20.0f);
    EXPECT_FLOAT_EQ(TextMetrics::forFont(nullptr).glyphAdvance(10.0f), 6.0f);
}

TEST(TextMetricsTest, SizeTagsMeasureTheirOwnGlyphs) {
    TextStyle style;
    style.size = 10.0f;
    auto glyphs = RichText::parse("ab<size=20>cd</size>", style);
    ASSERT_EQ(glyphs.size(), 4u);
    TextMetrics m;
    EXPECT_FLOAT_EQ(m.preferredWidth(glyphs, 10.0f), 2 * 6.0f + 2 * 12.0f) << "tags are not measured";
    // The size 20 glyphs give 20 * 1.2 = 24; the size 10 passed in would give only 12.
    EXPECT_FLOAT_EQ(m.preferredHeight(glyphs, 10.0f, false, 0.0f), 24.0f) << "the tallest glyph sizes the line";
}

TEST(TextMetricsTest, BestFitTakesTheLargestSizeThatFits) {
    TextMetrics m;
    // Turns a text into a callable that builds its glyphs at a candidate size. The text is
    // captured by value because the callable outlives the lambda's reference parameter.
    auto at = [](const std::string& text) {
        return [text](float size) { return plain(text, size); };
    };
    struct Case {
        const char* text;
        int minSize, maxSize;
        bool wrap;
        Vector2 box;
        int expected;
    };
    // In the wrapped case size 26 already fails: its glyphs are 15.6 wide and still make two
    // lines, but 2 * 31.2 = 62.4 exceeds 60. In the last case the range collapses to 12, which is
    // returned although nothing fits the 1 x 1 box.
    const Case cases[] = {
        // 10 glyphs at size s are 6s wide: 120 / 6 = 20, and one 24-high line fits in 30.
        {"abcdefghij", 10, 40, false, {120.0f, 30.0f}, 20},
        {"abcdefghij", 10, 15, false, {120.0f, 30.0f}, 15},   // the maximum caps it
        {"abcdefghij", 30, 40, false, {120.0f, 30.0f}, 30},   // nothing fits: the minimum
        // Wrapped: size 25 gives 15-wide glyphs, 8 per line, two 30-high lines = 60.
        {"abcdefghij", 10, 40, true, {120.0f, 60.0f}, 25},
        {"", 10, 40, true, {10.0f, 10.0f}, 40},                // an empty text always fits
        {"abc", 12, 8, true, {1.0f, 1.0f}, 12},                // max below min reads as min
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.bestFitSize(at(c.text), c.minSize, c.maxSize, c.wrap, c.box), c.expected)
            << c.text << " [" << c.minSize << ", " << c.maxSize << "] wrap " << c.wrap;
    }
}

TEST(RichTextTest, MarkupSetsStylesAndUnknownTagsPrintLiterally) {
    TextStyle base;
    base.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    base.size = 10.0f;
    struct Case {
        const char* text;
        const char* shown;
    };
    // An opening tag is consumed only when its name, in either case, and its value are understood.
    // A known closing tag is consumed even with nothing open, so a stray one vanishes, as does the
    // one after the rejected #GG0000.
    const Case cases[] = {
        {"<color=#FF0000>ab</color>c", "abc"},
        {"<b>bold</b> <i>it</i>", "bold it"},
        {"<size=20>x</size><alpha=#80>y</alpha>", "xy"},
        {"<COLOR=red>a</COLOR>", "a"},
        {"<u>under</u>", "<u>under</u>"},            // unknown tag
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"}, // bad value: literal; the close is known
        {"<size=abc>x", "<size=abc>x"},
        {"a < b > c", "a < b > c"},
        {"1 << 2", "1 << 2"},
        {"open <b", "open <b"},
        {"</b>stray", "stray"},
        {"é<b>ü</b>", "éü"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::stripTags(c.text), c.shown) << c.text;
    }

    // The colour tag's alpha 0x80 is 128 / 255, which times the base 0.5 gives about 0.251. The
    // inner alpha FF replaces the 0x80 but not the base, so c stays green and ends at 1.0 * 0.5.
    auto g = RichText::parse("<color=#00FF0080>a<b>b<alpha=#FF>c</alpha></b></color><size=30>d</size>e", base);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0].color, Color(0.0f, 1.0f, 0.0f, 128.0f / 255.0f * 0.5f)) << "tag colour, times the text alpha";
    EXPECT_FALSE(g[0].bold);
    EXPECT_TRUE(g[1].bold);
    EXPECT_EQ(g[2].color, Color(0.0f, 1.0f, 0.0f, 0.5f)) << "alpha tag replaces the alpha";
    EXPECT_FLOAT_EQ(g[3].size, 30.0f);
    EXPECT_EQ(g[3].color, base.color) << "closing tags restore the text colour";
    EXPECT_FLOAT_EQ(g[4].size, 10.0f);
    EXPECT_FALSE(g[4].bold);

    auto nested = RichText::parse("<color=red>a<color=blue>b</color>c</color>", base);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[1].color, Color(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(nested[2].color, Color(1.0f, 0.0f, 0.0f, 0.5f)) << "closing restores the outer tag";

    EXPECT_EQ(RichText::parse("<b>x</b>", base, false).size(), 8u) << "markup off shows the tags";
}

TEST(RichTextTest, ParsesColoursAndUtf8) {
    Color c;
    EXPECT_TRUE(RichText::parseColor("#336699", c));
    EXPECT_EQ(c, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f));
    EXPECT_TRUE(RichText::parseColor("#33669900", c));
    EXPECT_FLOAT_EQ(c.a, 0.0f);
    EXPECT_TRUE(RichText::parseColor("Yellow", c));
    EXPECT_EQ(c, Color(1.0f, 1.0f, 0.0f));
    // Five and seven digits fail on either side of the accepted six, as do a lone "#", a non-hex
    // digit and an unknown name.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#12345G", "blurple"}) {
        EXPECT_FALSE(RichText::parseColor(bad, c)) << bad;
    }
    EXPECT_EQ(RichText::decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xFF escape. The final \xC3 starts a two-byte sequence whose second byte never comes.
    EXPECT_EQ(RichText::decodeUtf8("\xFF" "a\xC3"), (std::vector<char32_t>{0xFFFD, U'a', 0xFFFD}))
        << "invalid bytes read as replacement characters";
}

TEST(BuiltinFontTest, PrintableAsciiHasDistinctGlyphsOthersAHollowBox) {
    std::vector<BuiltinFont::Rows> seen;
    for (char32_t cp = 0x21; cp <= 0x7E; ++cp) {
        ASSERT_TRUE(BuiltinFont::hasGlyph(cp));
        BuiltinFont::Rows rows = BuiltinFont::rows(cp);
        bool anyDot = false;
        for (uint8_t r : rows) {
            EXPECT_EQ(r & ~0x1F, 0) << "five columns only";
            anyDot = anyDot || r != 0;
        }
        EXPECT_TRUE(anyDot) << static_cast<char>(cp);
        // The pattern is stored only after this loop, or it would be compared with itself and
        // fail.
        for (const auto& other : seen) EXPECT_NE(rows, other) << static_cast<char>(cp);
        seen.push_back(rows);
    }
    EXPECT_EQ(BuiltinFont::rows(U' '), BuiltinFont::Rows{}) << "space is blank";
    const BuiltinFont::Rows box{0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
    for (char32_t cp : {char32_t(0x7F), char32_t(0x09), char32_t(0xE9), char32_t(0x4E2D)}) {
        EXPECT_FALSE(BuiltinFont::hasGlyph(cp));
        EXPECT_EQ(BuiltinFont::rows(cp), box);
    }
    // 'T': a full top bar and the middle column below it.
    EXPECT_TRUE(BuiltinFont::dot(U'T', 0, 0));
    EXPECT_TRUE(BuiltinFont::dot(U'T', 2, 6));
    EXPECT_FALSE(BuiltinFont::dot(U'T', 0, 6));
    EXPECT_FALSE(BuiltinFont::dot(U'T', 5, 0)) << "outside the matrix";
    EXPECT_FALSE(BuiltinFont::dot(U'T', 0, -1));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(TextMetricsTest, LinesAreAlignedInTheirBox) {
    // Lines 60 and 30 wide, each 12 high, in a 100 x 50 box whose bottom-left is (-50, -25).
    std::vector<TextLine> lines{{0, 10, 60.0f, 12.0f}, {11, 16, 30.0f, 12.0f}};
    const Rect box(-50.0f, -25.0f, 100.0f, 50.0f);
    struct Case {
        TextAnchor anchor;
        Vector2 first, second;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {-50.0f, 25.0f}, {-50.0f, 13.0f}},
        {TextAnchor::UpperRight, {-10.0f, 25.0f}, {20.0f, 13.0f}},
        {TextAnchor::MiddleCenter, {-30.0f, 12.0f}, {-15.0f, 0.0f}},
        {TextAnchor::LowerCenter, {-30.0f, -1.0f}, {-15.0f, -13.0f}},
    };
    for (const Case& c : cases) {
        auto origins = TextMetrics::lineOrigins(lines, box, c.anchor);
        // Stops the test on a wrong count, so the indexing below stays in range.
        ASSERT_EQ(origins.size(), 2u);
        EXPECT_EQ(origins[0], c.first) << static_cast<int>(c.anchor);
        EXPECT_EQ(origins[1], c.second) << static_cast<int>(c.anchor);
    }
}

}  // namespace
}  // namespace platform
