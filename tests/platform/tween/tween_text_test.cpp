/*
 * Checks how a text with markup is cut to a share of its visible characters, and how those
 * characters are counted. Both tests call static functions on plain strings, so they need no
 * running host. Tags that are recognised cost nothing and are kept whole, while anything else
 * counts one for each code point.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/RichTextReveal.h"

namespace platform {
namespace {

TEST(TweenText, RevealCutsVisibleCodePoints) {
    struct Case {
        const char* text;
        float progress;
        bool richText;
        const char* expected;
    };
    // The number shown is rounded down: 0.99 of 4 characters is 3.96, so 3 remain. A tag still
    // open at the cut gets its closing tag, and tags after the cut are dropped.
    const Case cases[] = {
        {"<color=#FF0000>abcd</color>", 0.5f, true, "<color=#FF0000>ab</color>"},
        {"<color=#FF0000>abcd</color>", 1.0f, true, "<color=#FF0000>abcd</color>"},
        {"<color=#FF0000>abcd</color>", 0.99f, true, "<color=#FF0000>abc</color>"},
        {"<color=#FF0000>abcd</color>", 0.0f, true, ""},
        {"<color=#FF0000>abcd</color>", 0.5f, false, "<color=#FF000"},  // markup counted as text
        {"ab<b>cd</b>ef", 0.5f, true, "ab<b>c</b>"},
        {"<b>ab</b><i>cd</i>", 0.5f, true, "<b>ab</b>"},
        {"<size=40><b>abcd</b></size>", 0.25f, true, "<size=40><b>a</b></size>"},
        {"<alpha=#80>xy</alpha>z", 0.7f, true, "<alpha=#80>xy</alpha>"},
        {"a<u>b</u>", 0.5f, true, "a<u>"},  // unknown tags are ordinary text
        {"1 < 2 > 0", 0.5f, true, "1 < "},
        {"h\xC3\xA9llo w\xE2\x82\xACrld", 0.5f, true, "h\xC3\xA9llo"},  // code points, not bytes
        {"<b>unclosed", 2.0f, true, "<b>unclosed"},
        {"abc", -1.0f, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.progress));
        EXPECT_EQ(RichTextReveal::cut(c.text, c.progress, c.richText), c.expected);
    }
}

TEST(TweenText, VisibleCount) {
    EXPECT_EQ(RichTextReveal::visibleCount("<color=#FF0000>abcd</color>"), 4u);
    EXPECT_EQ(RichTextReveal::visibleCount("<color=#FF0000>abcd</color>", false), 27u);
    // The 8 characters of the opening tag and the x make 9; the closing tag still counts as
    // markup.
    EXPECT_EQ(RichTextReveal::visibleCount("<color=>x</color>"), 9u);  // a colour tag needs a value
    EXPECT_EQ(RichTextReveal::visibleCount("\xE2\x82\xAC"), 1u);
}

}  // namespace
}  // namespace platform
