#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The typing effect of text tweens. Visible code points are the UTF-8 code points outside markup
// tags (<b>, <i>, <color=...>, <size=...>, <alpha=...> and their closing tags); anything else in
// angle brackets is ordinary text, as labels print it. Without richText every code point counts.
class RichTextReveal {
public:
    static size_t visibleCount(std::string_view text, bool richText = true);
    // The first floor(progress * n) visible code points of n. Tags before the cut are kept whole
    // and the ones still open at the cut are closed, innermost first; at progress 1 (or more) the
    // text comes back unchanged.
    static std::string cut(std::string_view text, float progress, bool richText = true);
};

}  // namespace platform
