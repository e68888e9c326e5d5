/*
 * Turns a label's string, font and style settings into glyphs, and those into preferred sizes or
 * the lines to draw. glyphsAt() applies the style at a requested size, and metrics(), built anew
 * on each call, measures the result. Preferred sizes come from m_fontSize even when best fit is
 * on, while visibleLines() works at effectiveFontSize(). The setters here call markLayoutDirty()
 * because their values feed the preferred sizes.
 */
#include "platform/ui/Text.h"

#include "platform/device/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void Text::registerType() {
    ComponentRegistry::registerComponent<Text>(
        "Text",
        json::concatFields(
            graphicFields(),
            json::Fields{json::Field{"text", [](auto& c) -> auto& { return c.m_text; }},
                       json::Field{"font", [](auto& c) -> auto& { return c.m_font; }},
                       json::Field{"fontSize", [](auto& c) -> auto& { return c.m_fontSize; }},
                       json::Field{"fontStyle", [](auto& c) -> auto& { return c.m_fontStyle; }},
                       json::Field{"alignment", [](auto& c) -> auto& { return c.m_alignment; }},
                       json::Field{"supportRichText", [](auto& c) -> auto& { return c.m_supportRichText; }},
                       json::Field{"horizontalOverflow", [](auto& c) -> auto& { return c.m_horizontalOverflow; }},
                       json::Field{"verticalOverflow", [](auto& c) -> auto& { return c.m_verticalOverflow; }},
                       json::Field{"lineSpacing", [](auto& c) -> auto& { return c.m_lineSpacing; }},
                       json::Field{"resizeTextForBestFit", [](auto& c) -> auto& { return c.m_resizeTextForBestFit; }},
                       json::Field{"resizeTextMinSize", [](auto& c) -> auto& { return c.m_resizeTextMinSize; }},
                       json::Field{"resizeTextMaxSize", [](auto& c) -> auto& { return c.m_resizeTextMaxSize; }}}));
}

void Text::setText(std::string text) {
    // Setting the same string again leaves the layout clean, so a caller may set its text every
    // frame.
    if (text == m_text) return;
    m_text = std::move(text);
    markLayoutDirty();
}

void Text::setFont(Ref<Font> font) {
    m_font = std::move(font);
    markLayoutDirty();
}

void Text::setFontSize(int size) {
    if (size < 0) {
        Log::warning("Text: a font size below 0 is read as 0");
        size = 0;
    }
    m_fontSize = size;
    markLayoutDirty();
}

void Text::setSupportRichText(bool value) {
    m_supportRichText = value;
    markLayoutDirty();
}

void Text::setHorizontalOverflow(HorizontalWrapMode mode) {
    m_horizontalOverflow = mode;
    markLayoutDirty();
}

void Text::setLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    markLayoutDirty();
}

std::vector<StyledGlyph> Text::glyphsAt(float size) const {
    TextStyle style;
    style.color = m_color;
    style.size = size;
    style.bold = m_fontStyle == FontStyle::Bold || m_fontStyle == FontStyle::BoldAndItalic;
    style.italic = m_fontStyle == FontStyle::Italic || m_fontStyle == FontStyle::BoldAndItalic;
    return RichText::parse(m_text, style, m_supportRichText);
}

float Text::preferredWidth() const {
    float size = static_cast<float>(m_fontSize);
    return metrics().preferredWidth(glyphsAt(size), size);
}

float Text::preferredHeight() const {
    float size = static_cast<float>(m_fontSize);
    // A detached text has no rect to read, so it is measured at width 0; when wrapping, that puts
    // each visible glyph on a line of its own.
    float width = isAttached() ? rectTransform().rect().width : 0.0f;
    return metrics().preferredHeight(glyphsAt(size), size, wraps(), width);
}

int Text::effectiveFontSize() const {
    if (!m_resizeTextForBestFit) return m_fontSize;
    Vector2 box = isAttached() ? rectTransform().rect().size() : Vector2::zero();
    // The glyphs are parsed again for each size tried, since every glyph carries its own size.
    // With the zero box of a detached text no line of positive height fits, so the minimum size
    // comes back.
    return metrics().bestFitSize([this](float s) { return glyphsAt(s); }, m_resizeTextMinSize, m_resizeTextMaxSize,
                                 wraps(), box);
}

std::vector<TextLine> Text::visibleLines() const {
    float size = static_cast<float>(effectiveFontSize());
    Vector2 box = isAttached() ? rectTransform().rect().size() : Vector2::zero();
    auto lines = metrics().layoutLines(glyphsAt(size), size, wraps(), box.x);
    if (m_verticalOverflow == VerticalWrapMode::Truncate) {
        // Lines are kept from the top until the first that would pass the box's bottom, even if a
        // later, lower one would still fit. In a box 40 high with lines of 16, the sums 16 and 32
        // fit and 48 does not, so two lines stay.
        float used = 0.0f;
        size_t keep = 0;
        while (keep < lines.size() && used + lines[keep].height <= box.y + 1e-3f) used += lines[keep++].height;
        lines.resize(keep);
    }
    return lines;
}

std::optional<LayoutSizes> Text::layoutSizes(RectAxis axis) const {
    // A wrapping text's height depends on the rect's current width, so the horizontal axis must be
    // settled before the vertical one is asked for.
    return LayoutSizes{0.0f, axis == RectAxis::Horizontal ? preferredWidth() : preferredHeight(), 0.0f};
}

}  // namespace platform
