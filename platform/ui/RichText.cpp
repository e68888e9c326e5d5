/*
 * Converts UTF-8 text with simple markup into a flat list of styled glyphs. parse decodes the
 * bytes to code points, then walks them while a StyleState holds the open tags; a recognised tag
 * changes that state and yields no glyph, and everything else becomes a glyph styled by the state
 * at that point. Bad input is not rejected: malformed bytes turn into replacement characters and
 * unknown tags stay visible as text. stripTags runs the same parse and keeps just the code points.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which bytes above 0x7F can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits as 0..1; none when they are not hex.
std::optional<float> hexByte(std::string_view s) {
    if (s.size() != 2) return std::nullopt;
    int hi = hexDigit(s[0]), lo = hexDigit(s[1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<float>(hi * 16 + lo) / 255.0f;
}

std::string_view unquote(std::string_view v) {
    // Both ends must carry the same quote mark, and the size check keeps a lone quote from
    // matching itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<float> positiveNumber(std::string_view s) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string has to be a number, so "12px" is refused, as are zero, negatives and NaN.
    if (ec != std::errc() || end != s.data() + s.size() || !(value > 0.0f)) return std::nullopt;
    return value;
}

// The style stacks while a text is read.
struct StyleState {
    // Supplies the size and colour whenever the matching stack is empty.
    TextStyle base;
    std::vector<Color> colors;  // tag colours, innermost last
    std::vector<float> sizes;
    std::vector<float> alphas;
    int bold = 0;
    int italic = 0;

    StyledGlyph glyph(char32_t cp) const {
        StyledGlyph g;
        g.codePoint = cp;
        g.size = sizes.empty() ? base.size : sizes.back();
        // The base colour enters with alpha 1 because its real alpha is multiplied in below;
        // keeping it here would apply it twice.
        Color c = colors.empty() ? Color(base.color.r, base.color.g, base.color.b, 1.0f) : colors.back();
        // An alpha tag replaces the colour's alpha, and the base alpha then scales the result:
        // with base alpha 0.5, an open <alpha=#FF> gives 0.5 even inside a half-transparent colour
        // tag.
        if (!alphas.empty()) c.a = alphas.back();
        c.a *= base.color.a;
        g.color = c;
        g.bold = base.bold || bold > 0;
        g.italic = base.italic || italic > 0;
        return g;
    }

    // Applies one tag's inside (between the brackets); false when it is not a known tag.
    bool apply(std::string_view inside) {
        std::string tag = lower(inside);
        if (tag == "b") {
            ++bold;
        } else if (tag == "i") {
            ++italic;
        } else if (tag == "/b") {
            // Bold and italic are depth counters, so nested tags need as many closes. Stopping at
            // 0 keeps a stray close from cancelling a later open.
            bold = bold > 0 ? bold - 1 : 0;
        } else if (tag == "/i") {
            italic = italic > 0 ? italic - 1 : 0;
        } else if (tag == "/color") {
            pop(colors);
        } else if (tag == "/size") {
            pop(sizes);
        } else if (tag == "/alpha") {
            pop(alphas);
        } else {
            return applyValueTag(inside);
        }
        return true;
    }

    // <name=value> tags.
    bool applyValueTag(std::string_view inside) {
        size_t eq = inside.find('=');
        // Without '=' the text is no value tag; returning false makes parse show it literally.
        if (eq == std::string_view::npos) return false;
        std::string name = lower(inside.substr(0, eq));
        std::string_view value = unquote(inside.substr(eq + 1));
        if (name == "color") {
            Color c;
            // A value that fails to parse leaves the stacks untouched, so the tag shows as text
            // and a later close tag would pop an outer entry, if there is one.
            if (!RichText::parseColor(value, c)) return false;
            colors.push_back(c);
            return true;
        }
        if (name == "size") {
            auto n = positiveNumber(value);
            if (!n) return false;
            sizes.push_back(*n);
            return true;
        }
        if (name == "alpha") {
            if (value.size() != 3 || value[0] != '#') return false;
            auto a = hexByte(value.substr(1));
            if (!a) return false;
            alphas.push_back(*a);
            return true;
        }
        return false;
    }

    template <class V>
    static void pop(V& v) {
        // A close tag with nothing open changes nothing, yet it still counts as a known tag and is
        // not shown.
        if (!v.empty()) v.pop_back();
    }
};

}  // namespace

std::vector<char32_t> RichText::decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            // The lead byte gives the number of continuation bytes and the top bits of the code
            // point. The minimum is the smallest value that needs this length, used below to
            // refuse overlong forms such as C0 80.
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // malformed.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);  // one replacement per bad lead byte
            // Moving on by a single byte lets a valid character after a broken lead survive: E2 41
            // gives one replacement and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void RichText::appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past the Unicode range have no UTF-8 form, so they are written as the
    // replacement character.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // For example, U+20AC is written as E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Writes to out only on success, so a caller's colour survives a bad value.
bool RichText::parseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1, so the six-digit form is opaque: "#FF8000" gives 1, about 0.502, 0
        // and 1.
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            auto v = hexByte(hex.substr(k * 2, 2));
            if (!v) return false;
            channels[k] = *v;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNamed[] = {
        {"black", Color(0.0f, 0.0f, 0.0f)},         {"blue", Color(0.0f, 0.0f, 1.0f)},
        {"cyan", Color(0.0f, 1.0f, 1.0f)},          {"gray", Color(0.5f, 0.5f, 0.5f)},
        {"grey", Color(0.5f, 0.5f, 0.5f)},          {"green", Color(0.0f, 1.0f, 0.0f)},
        {"magenta", Color(1.0f, 0.0f, 1.0f)},       {"orange", Color(1.0f, 128.0f / 255.0f, 0.0f)},
        {"purple", Color(160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f)},
        {"red", Color(1.0f, 0.0f, 0.0f)},           {"white", Color(1.0f, 1.0f, 1.0f)},
        {"yellow", Color(1.0f, 1.0f, 0.0f)},
    };
    // The table holds lowercase names, so lowering the value makes the match ignore case.
    std::string name = lower(value);
    for (const Named& n : kNamed) {
        if (name == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<StyledGlyph> RichText::parse(std::string_view text, const TextStyle& base, bool markup) {
    std::vector<char32_t> cps = decodeUtf8(text);
    StyleState state;
    state.base = base;
    std::vector<StyledGlyph> out;
    out.reserve(cps.size());
    size_t i = 0;
    while (i < cps.size()) {
        if (markup && cps[i] == U'<') {
            // The tag runs to the next '>', unless another '<' comes first.
            size_t j = i + 1;
            while (j < cps.size() && cps[j] != U'>' && cps[j] != U'<') ++j;
            // In "a < b <b>c" the first '<' meets another '<' before any '>', so it stays text,
            // while the <b> after it is still read as a tag.
            if (j < cps.size() && cps[j] == U'>') {
                std::string inside;
                // Tag matching works on bytes, so the code points are encoded back to UTF-8 first.
                for (size_t k = i + 1; k < j; ++k) appendUtf8(inside, cps[k]);
                if (state.apply(inside)) {
                    i = j + 1;
                    continue;
                }
            }
        }
        // A '<' that opens no known tag is emitted alone, and reading resumes right after it, so
        // the rest of that text gets normal treatment.
        out.push_back(state.glyph(cps[i]));
        ++i;
    }
    return out;
}

std::string RichText::stripTags(std::string_view text) {
    std::string out;
    // The base style has no effect here since only code points are kept. Unknown tags remain in
    // the result.
    for (const StyledGlyph& g : parse(text, TextStyle{}, true)) appendUtf8(out, g.codePoint);
    return out;
}

}  // namespace platform
