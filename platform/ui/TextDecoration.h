#pragma once

#include "platform/scene/Color.h"
#include "platform/scene/Vector2.h"

namespace platform {

// What a font material adds around a text's glyphs, in fractions of the font size: an outline
// `outlineWidth` wide all round, and a shadow, the glyphs again moved by `shadowOffset` (y up),
// under the outline and the glyphs. The text's alpha fades both.
struct TextDecoration {
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;
    bool shadow = false;
    Color shadowColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    Vector2 shadowOffset{0.0f, 0.0f};

    bool any() const { return outline || shadow; }
};

}  // namespace platform
