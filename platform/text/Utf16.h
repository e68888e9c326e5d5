#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 views of UTF-8 text, so lengths and indices match what the game's text code counts: a
// code point above U+FFFF is two units, and every byte that is not part of a valid UTF-8 sequence
// is one unit (read as U+FFFD). Case mapping is invariant and covers ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic; other characters are kept. Index errors throw std::out_of_range.
class Utf16 {
public:
    static std::u16string toUtf16(std::string_view utf8);
    static std::string fromUtf16(std::u16string_view utf16);  // lone surrogates become U+FFFD

    static int length(std::string_view utf8);
    static char16_t charAt(std::string_view utf8, int index);
    // Units [start, start + count); count < 0 means to the end. A split surrogate pair becomes
    // U+FFFD; invalid bytes are kept as they were.
    static std::string substring(std::string_view utf8, int start, int count = -1);
    // Ordinal search; the result is a UTF-16 index, or -1.
    static int indexOf(std::string_view utf8, std::string_view needle, int startIndex = 0);

    static std::string toUpper(std::string_view utf8);
    static std::string toLower(std::string_view utf8);
    static char32_t toUpper(char32_t c);
    static char32_t toLower(char32_t c);

    // White space as .NET's Char.IsWhiteSpace sees it.
    static bool isWhiteSpace(char32_t c);
    static std::string trim(std::string_view utf8);
    static std::string trimStart(std::string_view utf8);
    static std::string trimEnd(std::string_view utf8);
};

}  // namespace platform
