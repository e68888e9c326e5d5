#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Color.h"

namespace platform {

// One visible code point of a text with the style it draws in.
struct StyledGlyph {
    char32_t codePoint = 0;
    float size = 0.0f;
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
};

// The style a text starts in, before any markup.
struct TextStyle {
    Color color = Color::white();
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
};

// Text markup: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name>, <b>, <i>, <size=N>,
// <alpha=#AA>, each closed by its </tag>. Tags nest; a closing tag restores what was in force
// before the matching opening tag (a stray closing tag is dropped). Anything else in angle
// brackets - an unknown tag, a malformed value, a "<" that is never closed - is shown as it is
// written. Tags take no room.
//
// A tag colour replaces the text colour; the text colour's own alpha still multiplies it, so a
// fading label fades its coloured words too.
class RichText {
public:
    // The glyphs of `text` (UTF-8; invalid bytes read as U+FFFD). With `markup` false every
    // character is shown, tags included.
    static std::vector<StyledGlyph> parse(std::string_view text, const TextStyle& base, bool markup = true);
    // The shown characters of `text`, tags removed.
    static std::string stripTags(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA" or a colour name (black, blue, cyan, gray/grey, green, magenta,
    // orange, purple, red, white, yellow), case-insensitive; false for anything else.
    static bool parseColor(std::string_view value, Color& out);

    static std::vector<char32_t> decodeUtf8(std::string_view text);
    static void appendUtf8(std::string& out, char32_t codePoint);
};

}  // namespace platform
