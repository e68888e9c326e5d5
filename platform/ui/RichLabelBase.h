#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/render/Font.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextMetrics.h"

namespace platform {

// What a label does with text that does not fit its box: let it run over, cut it and end the
// last shown line with "...", or cut it.
enum class TextOverflowMode { Overflow = 0, Ellipsis = 1, Truncate = 2 };

// The corner colours of a label's vertical gradient.
struct VertexGradient {
    Color topLeft = Color::white();
    Color topRight = Color::white();
    Color bottomLeft = Color::white();
    Color bottomRight = Color::white();

    static constexpr auto jsonFields =
        json::Fields{PJ_FIELD(topLeft), PJ_FIELD(topRight), PJ_FIELD(bottomLeft), PJ_FIELD(bottomRight)};
};

// What a label shows in its box: the glyphs (an ellipsis included), their lines and the size.
struct LabelLayout {
    std::vector<StyledGlyph> glyphs;
    std::vector<TextLine> lines;
    float fontSize = 0.0f;
};

// The text settings and measures shared by the canvas label (RichLabel) and the world label
// (WorldRichLabel): markup text in its font's faces (or the built-in font) at fontSize (36), or, with auto-sizing,
// at the largest whole size in [fontSizeMin, fontSizeMax] that fits the label's rect.
class RichLabelBase {
public:
    virtual ~RichLabelBase() = default;

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    Ref<Font> font() const { return m_font; }
    void setFont(Ref<Font> font);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    bool enableAutoSizing() const { return m_enableAutoSizing; }
    void setEnableAutoSizing(bool value);
    float fontSizeMin() const { return m_fontSizeMin; }
    void setFontSizeMin(float size);
    float fontSizeMax() const { return m_fontSizeMax; }
    void setFontSizeMax(float size);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor anchor) { m_alignment = anchor; }
    bool enableWordWrapping() const { return m_enableWordWrapping; }
    void setEnableWordWrapping(bool value);
    TextOverflowMode overflowMode() const { return m_overflowMode; }
    void setOverflowMode(TextOverflowMode mode) { m_overflowMode = mode; }
    bool richText() const { return m_richText; }
    void setRichText(bool value);
    bool enableVertexGradient() const { return m_enableVertexGradient; }
    void setEnableVertexGradient(bool value) { m_enableVertexGradient = value; }
    VertexGradient colorGradient() const { return m_colorGradient; }
    void setColorGradient(VertexGradient gradient) { m_colorGradient = gradient; }

    TextMetrics metrics() const { return TextMetrics::forFont(m_font.get()); }
    std::vector<StyledGlyph> glyphsAt(float size) const;
    // The widest unwrapped line at fontSize.
    float preferredWidth() const;
    // The lines wrapped at the rect's current width (when wrapping) × the line height, at fontSize.
    float preferredHeight() const;
    Vector2 preferredValues() const { return {preferredWidth(), preferredHeight()}; }
    // The size drawn: fontSize, or the auto-size pick for the rect.
    float effectiveFontSize() const;
    // The lines shown at effectiveFontSize(), wrapped at the box width when wrapping:
    //  - Overflow: every line;
    //  - Truncate: the lines that fit the box height whole;
    //  - Ellipsis: those lines; when text was cut, the last one ends in "..." (code points
    //    dropped from its end until the dots fit the width).
    LabelLayout visibleLayout() const;

protected:
    // The label's own colour and its rect's size.
    virtual Color labelColor() const = 0;
    virtual Vector2 labelBoxSize() const = 0;
    // Called when something its measures depend on changed.
    virtual void labelChanged() {}

    // The template fields of a label.
    static auto labelFields() {
        return json::Fields{
            json::Field{"text", [](auto& c) -> auto& { return c.m_text; }},
            json::Field{"font", [](auto& c) -> auto& { return c.m_font; }},
            json::Field{"fontSize", [](auto& c) -> auto& { return c.m_fontSize; }},
            json::Field{"enableAutoSizing", [](auto& c) -> auto& { return c.m_enableAutoSizing; }},
            json::Field{"fontSizeMin", [](auto& c) -> auto& { return c.m_fontSizeMin; }},
            json::Field{"fontSizeMax", [](auto& c) -> auto& { return c.m_fontSizeMax; }},
            json::Field{"alignment", [](auto& c) -> auto& { return c.m_alignment; }},
            json::Field{"enableWordWrapping", [](auto& c) -> auto& { return c.m_enableWordWrapping; }},
            json::Field{"overflowMode", [](auto& c) -> auto& { return c.m_overflowMode; }},
            json::Field{"richText", [](auto& c) -> auto& { return c.m_richText; }},
            json::Field{"enableVertexGradient", [](auto& c) -> auto& { return c.m_enableVertexGradient; }},
            json::Field{"colorGradient", [](auto& c) -> auto& { return c.m_colorGradient; }}};
    }

    std::string m_text;
    Ref<Font> m_font;
    float m_fontSize = 36.0f;
    bool m_enableAutoSizing = false;
    float m_fontSizeMin = 18.0f;
    float m_fontSizeMax = 72.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_enableWordWrapping = true;
    TextOverflowMode m_overflowMode = TextOverflowMode::Overflow;
    bool m_richText = true;
    bool m_enableVertexGradient = false;
    VertexGradient m_colorGradient;
};

}  // namespace platform
