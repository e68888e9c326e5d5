#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Joins the lines with "|" so that one string shows both the text and its breaks. A line is a
// half-open index range into the layout's glyphs, so begin equal to end adds nothing.
std::string shownLines(const LabelLayout& layout) {
    std::string out;
    for (const TextLine& line : layout.lines) {
        if (!out.empty()) out += "|";
        for (size_t i = line.begin; i < line.end; ++i) RichText::appendUtf8(out, layout.glyphs[i].codePoint);
    }
    return out;
}

TEST(TextLabelTest, OverflowModesCutWhatDoesNotFit) {
    TestHost host;
    SceneObject& o = host.runtime().scene().createObject("Label");
    RichLabel& label = o.addComponent<RichLabel>();
    // Size 10: glyphs 6 wide, lines 12 high; the 60 x 30 box holds 10 glyphs and 2 lines.
    o.transform().setSizeDelta({60.0f, 30.0f});
    label.setFontSize(10.0f);
    label.setText("aaaa bbbb cccc dddd eeee ffff");
    struct Case {
        TextOverflowMode mode;
        bool wrap;
        const char* shown;
    };
    const Case cases[] = {
        {TextOverflowMode::Overflow, true, "aaaa bbbb|cccc dddd|eeee ffff"},
        {TextOverflowMode::Truncate, true, "aaaa bbbb|cccc dddd"},
        {TextOverflowMode::Ellipsis, true, "aaaa bbbb|cccc dd..."},
        {TextOverflowMode::Overflow, false, "aaaa bbbb cccc dddd eeee ffff"},
        {TextOverflowMode::Ellipsis, false, "aaaa bb..."},  // one line, too wide
    };
    for (const Case& c : cases) {
        label.setOverflowMode(c.mode);
        label.setEnableWordWrapping(c.wrap);
        LabelLayout layout = label.visibleLayout();
        EXPECT_EQ(shownLines(layout), c.shown) << static_cast<int>(c.mode) << " wrap " << c.wrap;
        for (const TextLine& line : layout.lines) {
            // Overflow is exempt because the unwrapped text is 29 glyphs, or 174 wide. The
            // tolerance absorbs float rounding, as the ellipsis lines fill the 60 exactly: 7
            // glyphs plus 3 dots.
            if (c.mode != TextOverflowMode::Overflow) {
                EXPECT_LE(line.width, 60.0f + 1e-3f);
            }
        }
    }
    label.setEnableWordWrapping(true);
    label.setOverflowMode(TextOverflowMode::Ellipsis);
    label.setText("short");
    EXPECT_EQ(shownLines(label.visibleLayout()), "short") << "nothing cut: no ellipsis";
    // A line at size 10 is 12 high, so a height of 5 drops even the first one, and no ellipsis
    // stands in for it.
    o.transform().setSizeDelta({60.0f, 5.0f});
    EXPECT_EQ(shownLines(label.visibleLayout()), "") << "not even one line fits";
}

TEST(TextLabelTest, AutoSizeAndBestFitPickTheLargestFittingSize) {
    TestHost host;
    SceneObject& a = host.runtime().scene().createObject("Label");
    RichLabel& label = a.addComponent<RichLabel>();
    a.transform().setSizeDelta({120.0f, 30.0f});
    label.setText("abcdefghij");
    label.setEnableWordWrapping(false);
    EXPECT_FLOAT_EQ(label.effectiveFontSize(), 36.0f) << "auto-size off: fontSize";
    label.setEnableAutoSizing(true);
    label.setFontSizeMin(10.0f);
    label.setFontSizeMax(40.0f);
    // At size s the unwrapped text is 6s wide, so the width allows 120 / 6 = 20, whose 24-high
    // line also fits in 30.
    EXPECT_FLOAT_EQ(label.effectiveFontSize(), 20.0f);
    label.setFontSizeMin(25.0f);
    EXPECT_FLOAT_EQ(label.effectiveFontSize(), 25.0f) << "nothing fits: the minimum";
    EXPECT_FLOAT_EQ(label.preferredWidth(), 10 * 0.6f * 36.0f) << "preferred sizes use fontSize";

    SceneObject& b = host.runtime().scene().createObject("Text");
    Text& text = b.addComponent<Text>();
    b.transform().setSizeDelta({120.0f, 30.0f});
    text.setText("abcdefghij");
    text.setHorizontalOverflow(HorizontalWrapMode::Overflow);
    text.setResizeTextForBestFit(true);
    text.setResizeTextMinSize(10);
    text.setResizeTextMaxSize(40);
    EXPECT_EQ(text.effectiveFontSize(), 20);
    text.setResizeTextForBestFit(false);
    EXPECT_EQ(text.effectiveFontSize(), 14);

    // Truncate keeps the lines that fit whole; Overflow keeps them all.
    text.setText("a\nb\nc");
    EXPECT_EQ(text.visibleLines().size(), 1u) << "one 16.8-high line in 30";
    text.setVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text.visibleLines().size(), 3u);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 3 * 1.2f * 14.0f);
}

}  // namespace
}  // namespace platform
