/*
 * Lets UTF-8 text be measured, cut, searched, trimmed and case-mapped by UTF-16 position. decode()
 * is the one place where bytes are interpreted: the functions that read UTF-8 step through the
 * text by the size it returns, so they agree on what is a character and what is a bad byte.
 * appendUtf8() is its counterpart for output. Nothing is kept between calls, and charAt counts
 * from the start of the text each time, so a loop over charAt takes quadratic time.
 */
#include "platform/text/Utf16.h"

#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One decoded piece of the UTF-8 input: a code point (or an invalid byte) and its bytes.
struct Piece {
    char32_t code = 0;
    size_t offset = 0;
    size_t size = 0;
    bool valid = true;
    // An invalid byte counts as one unit, which keeps length() equal to the size of toUtf16()'s
    // result.
    int units() const { return valid && code > 0xFFFF ? 2 : 1; }
};

// Decodes the sequence at text[pos]; an invalid lead, a bad continuation, an overlong form, a
// surrogate or a value above U+10FFFF makes the first byte one invalid piece.
Piece decode(std::string_view text, size_t pos) {
    // A signed char would make a byte such as 0xC3 negative and let it pass the ASCII test below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    // Starts as a one-byte piece. The failures below change just code and valid and leave size at
    // 1, so the caller moves on by one byte and tries again there. A size of 0 would keep the
    // callers' loops from ending.
    Piece p{b0, pos, 1, true};
    if (b0 < 0x80) return p;
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // The top bits of the lead byte give the number of continuation bytes and its low bits begin
    // the value; minimum is the smallest code that needs this length. For C3 A9, code starts at 3
    // and ends as 3 * 64 + 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        code = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        code = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        code = b0 & 0x07;
        minimum = 0x10000;
    } else {
        p.valid = false;
        p.code = kReplacement;
        return p;
    }
    // A sequence cut off by the end of the text is caught here, before the loop below could read
    // past it.
    if (pos + static_cast<size_t>(extra) >= text.size()) {
        p.valid = false;
        p.code = kReplacement;
        return p;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(pos + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            p.valid = false;
            p.code = kReplacement;
            return p;
        }
        code = (code << 6) | (b & 0x3F);
    }
    // These faults show only in the finished value. C0 80 gives 0, below its minimum of 0x80;
    // accepting it would allow two spellings of one character.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        p.valid = false;
        p.code = kReplacement;
        return p;
    }
    p.code = code;
    p.size = static_cast<size_t>(extra) + 1;
    return p;
}

// The pieces are in text order without gaps, so substring can total the units first and then copy
// by offset without decoding again. The reserve is enough because a piece takes at least one byte.
std::vector<Piece> pieces(std::string_view text) {
    std::vector<Piece> out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        out.push_back(decode(text, pos));
        pos += out.back().size;
    }
    return out;
}

// Neither a surrogate nor a value above 0x10FFFF is checked for here, so callers must not pass
// one; fromUtf16 replaces lone surrogates first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Maps one code point to one code point, so a letter whose capital form is longer, such as U+00DF,
// comes back unchanged.
char32_t mapUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Latin-1
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        // In these runs the capitals are even and the small letter follows, so 0x101 gives 0x100.
        if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
            return (c & 1) ? c - 1 : c;
        }
        // Here the capitals are the odd codes: 0x13A gives 0x139, and 0x139 stays.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
        return c;
    }
    // Greek
    if (c >= 0x370 && c <= 0x3FF) {
        // The final sigma 0x3C2 is left to the switch, because subtracting 32 would give the
        // unassigned 0x3A2. Both small sigmas end as 0x3A3.
        if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
        switch (c) {
            case 0x3C2: return 0x3A3;
            case 0x3AC: return 0x386;
            case 0x3AD: return 0x388;
            case 0x3AE: return 0x389;
            case 0x3AF: return 0x38A;
            case 0x3CC: return 0x38C;
            case 0x3CD: return 0x38E;
            case 0x3CE: return 0x38F;
            case 0x371: return 0x370;
            case 0x373: return 0x372;
            case 0x377: return 0x376;
            case 0x37B: return 0x3FD;
            case 0x37C: return 0x3FE;
            case 0x37D: return 0x3FF;
            case 0x3D0: return 0x392;
            case 0x3D1: return 0x398;
            case 0x3D5: return 0x3A6;
            case 0x3D6: return 0x3A0;
            case 0x3D7: return 0x3CF;
            case 0x3F0: return 0x39A;
            case 0x3F1: return 0x3A1;
            case 0x3F2: return 0x3F9;
            case 0x3F3: return 0x37F;
            case 0x3F5: return 0x395;
            case 0x3F8: return 0x3F7;
            case 0x3FB: return 0x3FA;
            default: break;
        }
        if (c >= 0x3D8 && c <= 0x3EF) return (c & 1) ? c - 1 : c;
        return c;
    }
    // Cyrillic
    if (c >= 0x400 && c <= 0x4FF) {
        if (c >= 0x430 && c <= 0x44F) return c - 32;
        // These small letters lie 80 above their capitals, not 32: 0x451 gives 0x401.
        if (c >= 0x450 && c <= 0x45F) return c - 80;
        if (c == 0x4CF) return 0x4C0;
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) {
            return (c & 1) ? c - 1 : c;
        }
        if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
        return c;
    }
    return c;
}

// Follows the blocks of mapUpper, but a round trip may not return to its start: 0x3C2 goes up to
// 0x3A3 and comes down as 0x3C3. A range added to one function usually needs its reverse in the
// other.
char32_t mapLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
            return (c & 1) ? c : c + 1;
        }
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
        return c;
    }
    if (c >= 0x370 && c <= 0x3FF) {
        // 0x3A2 is a hole in the block; adding 32 would turn it into the final sigma.
        if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
        switch (c) {
            case 0x386: return 0x3AC;
            case 0x388: return 0x3AD;
            case 0x389: return 0x3AE;
            case 0x38A: return 0x3AF;
            case 0x38C: return 0x3CC;
            case 0x38E: return 0x3CD;
            case 0x38F: return 0x3CE;
            case 0x370: return 0x371;
            case 0x372: return 0x373;
            case 0x376: return 0x377;
            case 0x37F: return 0x3F3;
            case 0x3CF: return 0x3D7;
            case 0x3F4: return 0x3B8;
            case 0x3F7: return 0x3F8;
            case 0x3F9: return 0x3F2;
            case 0x3FA: return 0x3FB;
            case 0x3FD: return 0x37B;
            case 0x3FE: return 0x37C;
            case 0x3FF: return 0x37D;
            default: break;
        }
        if (c >= 0x3D8 && c <= 0x3EF) return (c & 1) ? c : c + 1;
        return c;
    }
    if (c >= 0x400 && c <= 0x4FF) {
        if (c >= 0x410 && c <= 0x42F) return c + 32;
        if (c >= 0x400 && c <= 0x40F) return c + 80;
        if (c == 0x4C0) return 0x4CF;
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) {
            return (c & 1) ? c : c + 1;
        }
        if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
        return c;
    }
    return c;
}

// A mapped character may change its byte length: U+0131 takes two bytes and becomes the single
// byte "I". Invalid bytes are copied as they are, not turned into U+FFFD.
template <class Map>
std::string mapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Piece p = decode(text, pos);
        if (p.valid) appendUtf8(out, map(p.code));
        else out.append(text.substr(pos, p.size));
        pos += p.size;
    }
    return out;
}

}  // namespace

std::u16string Utf16::toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const Piece p = decode(utf8, pos);
        if (p.code > 0xFFFF) {
            // The 20 bits left after the subtraction are split into two halves of ten. For
            // U+1F600, v is 0xF600, which gives 0xD83D and 0xDE00.
            const char32_t v = p.code - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(p.code);
        }
        pos += p.size;
    }
    return out;
}

std::string Utf16::fromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // Only a high surrogate directly followed by a low one is joined, and the extra step of i
        // skips the second. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

int Utf16::length(std::string_view utf8) {
    int units = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const Piece p = decode(utf8, pos);
        units += p.units();
        pos += p.size;
    }
    return units;
}

char16_t Utf16::charAt(std::string_view utf8, int index) {
    // A negative index skips the walk and reaches the same throw as one past the end.
    if (index >= 0) {
        int unit = 0;
        for (size_t pos = 0; pos < utf8.size();) {
            const Piece p = decode(utf8, pos);
            // unit is the index at which this piece begins. In a pair, an index equal to unit asks
            // for the high half, otherwise for the low half.
            if (index < unit + p.units()) {
                if (p.units() == 1) return static_cast<char16_t>(p.code);
                const char32_t v = p.code - 0x10000;
                return static_cast<char16_t>(index == unit ? 0xD800 + (v >> 10) : 0xDC00 + (v & 0x3FF));
            }
            unit += p.units();
            pos += p.size;
        }
    }
    throw std::out_of_range("Index was outside the bounds of the string.");
}

std::string Utf16::substring(std::string_view utf8, int start, int count) {
    const std::vector<Piece> list = pieces(utf8);
    int total = 0;
    for (const Piece& p : list) total += p.units();
    if (start < 0 || start > total) throw std::out_of_range("startIndex cannot be larger than length of string.");
    if (count < 0) count = total - start;
    // start is already checked, so the difference can't be negative, and comparing with it avoids
    // an overflow in start + count.
    if (count > total - start) throw std::out_of_range("Index and length must refer to a location within the string.");
    const int end = start + count;
    std::string out;
    int unit = 0;
    for (const Piece& p : list) {
        const int next = unit + p.units();
        if (next <= start) {
            unit = next;
            continue;
        }
        if (unit >= end) break;
        // In "a", U+1F600, "b" with start 0 and count 2, the pair begins at unit 1 and next is 3,
        // past the end at 2, so U+FFFD stands for its first half.
        if (unit >= start && next <= end) out.append(utf8.substr(p.offset, p.size));
        else appendUtf8(out, kReplacement);  // half of a surrogate pair
        unit = next;
    }
    return out;
}

int Utf16::indexOf(std::string_view utf8, std::string_view needle, int startIndex) {
    // Both strings are converted, since a byte offset found in UTF-8 would not be a UTF-16 index.
    // Invalid bytes read as U+FFFD, so they match each other and a real U+FFFD.
    const std::u16string haystack = toUtf16(utf8);
    if (startIndex < 0 || static_cast<size_t>(startIndex) > haystack.size()) {
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    // An empty needle is found at startIndex itself, even at the end of the text.
    const size_t found = haystack.find(toUtf16(needle), static_cast<size_t>(startIndex));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

char32_t Utf16::toUpper(char32_t c) { return mapUpper(c); }
char32_t Utf16::toLower(char32_t c) { return mapLower(c); }

std::string Utf16::toUpper(std::string_view utf8) { return mapCase(utf8, mapUpper); }
std::string Utf16::toLower(std::string_view utf8) { return mapCase(utf8, mapLower); }

bool Utf16::isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string Utf16::trimStart(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        const Piece p = decode(utf8, pos);
        // An invalid byte counts as text, so trimming stops at it.
        if (!p.valid || !isWhiteSpace(p.code)) break;
        pos += p.size;
    }
    return std::string(utf8.substr(pos));
}

std::string Utf16::trimEnd(std::string_view utf8) {
    size_t end = 0;  // one past the last non-white piece
    // Goes forward because decode() must begin at a lead byte. White space between words is passed
    // over by a later move of end, and an all-white text leaves end at 0.
    for (size_t pos = 0; pos < utf8.size();) {
        const Piece p = decode(utf8, pos);
        pos += p.size;
        if (!p.valid || !isWhiteSpace(p.code)) end = pos;
    }
    return std::string(utf8.substr(0, end));
}

// The temporary from trimStart lives until the full expression ends, so the view trimEnd takes of
// it stays valid while the result is copied.
std::string Utf16::trim(std::string_view utf8) { return trimEnd(trimStart(utf8)); }

}  // namespace platform
