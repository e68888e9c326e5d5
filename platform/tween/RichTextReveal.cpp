#include "platform/tween/RichTextReveal.h"

#include <array>
#include <cmath>
#include <vector>

namespace platform {

namespace {

struct Tag {
    size_t length = 0;     // bytes of the whole tag, 0 when the text here is no tag
    std::string_view name;  // "b", "color", ...
    bool closing = false;
};

constexpr std::array<std::string_view, 5> kTagNames = {"b", "i", "color", "size", "alpha"};
// Tags that carry a value (<color=...>); the others stand alone (<b>).
bool takesValue(std::string_view name) { return name == "color" || name == "size" || name == "alpha"; }

// The markup tag starting at text[pos] (which is '<'), if any.
Tag tagAt(std::string_view text, size_t pos) {
    const size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos) return {};
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    if (body.find('<') != std::string_view::npos) return {};
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body;
    std::string_view value;
    const size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    for (std::string_view known : kTagNames) {
        if (name != known) continue;
        const bool hasValue = eq != std::string_view::npos;
        if (tag.closing ? hasValue : (hasValue != takesValue(known) || (hasValue && value.empty()))) return {};
        tag.name = known;
        tag.length = end - pos + 1;
        return tag;
    }
    return {};
}

// Bytes of the UTF-8 code point starting at text[pos] (a stray continuation byte counts alone).
size_t codePointLength(std::string_view text, size_t pos) {
    size_t n = 1;
    while (pos + n < text.size() && (static_cast<unsigned char>(text[pos + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

size_t RichTextReveal::visibleCount(std::string_view text, bool richText) {
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (richText && text[pos] == '<') {
            const Tag tag = tagAt(text, pos);
            if (tag.length > 0) {
                pos += tag.length;
                continue;
            }
        }
        pos += codePointLength(text, pos);
        ++count;
    }
    return count;
}

std::string RichTextReveal::cut(std::string_view text, float progress, bool richText) {
    const size_t total = visibleCount(text, richText);
    if (progress >= 1.0f) return std::string(text);
    if (!(progress > 0.0f)) return {};
    const auto keep = static_cast<size_t>(std::floor(static_cast<double>(progress) * static_cast<double>(total)));
    if (keep >= total) return std::string(text);

    std::string out;
    std::vector<std::string_view> open;
    size_t shown = 0;
    size_t pos = 0;
    while (pos < text.size() && shown < keep) {
        if (richText && text[pos] == '<') {
            const Tag tag = tagAt(text, pos);
            if (tag.length > 0) {
                out.append(text.substr(pos, tag.length));
                if (!tag.closing) {
                    open.push_back(tag.name);
                } else {
                    // Closes the innermost open tag of that name.
                    for (size_t i = open.size(); i-- > 0;) {
                        if (open[i] == tag.name) {
                            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                            break;
                        }
                    }
                }
                pos += tag.length;
                continue;
            }
        }
        const size_t n = codePointLength(text, pos);
        out.append(text.substr(pos, n));
        pos += n;
        ++shown;
    }
    for (size_t i = open.size(); i-- > 0;) {
        out += "</";
        out += open[i];
        out += '>';
    }
    return out;
}

}  // namespace platform
