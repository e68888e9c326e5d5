#pragma once

#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/scene/Ref.h"
#include "platform/ui/FontStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextMetrics.h"

namespace platform {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A plain UI text in its font's faces, or the built-in font where it has none (see TextMetrics
// for the exact measures). With
// supportRichText the markup of RichText applies. With best fit the text takes the largest
// whole size in [resizeTextMinSize, resizeTextMaxSize] that fits its rect.
class Text : public Graphic {
public:
    Text() = default;
    ~Text() override = default;

    // Registers "Text" (fields color, material, raycastTarget, text, font, fontSize, fontStyle,
    // alignment, supportRichText, horizontalOverflow, verticalOverflow, lineSpacing,
    // resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize).
    static void registerType();

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    Ref<Font> font() const { return m_font; }
    void setFont(Ref<Font> font);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyle style) { m_fontStyle = style; }
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor anchor) { m_alignment = anchor; }
    bool supportRichText() const { return m_supportRichText; }
    void setSupportRichText(bool value);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void setVerticalOverflow(VerticalWrapMode mode) { m_verticalOverflow = mode; }
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing);
    bool resizeTextForBestFit() const { return m_resizeTextForBestFit; }
    void setResizeTextForBestFit(bool value) { m_resizeTextForBestFit = value; }
    int resizeTextMinSize() const { return m_resizeTextMinSize; }
    void setResizeTextMinSize(int size) { m_resizeTextMinSize = size; }
    int resizeTextMaxSize() const { return m_resizeTextMaxSize; }
    void setResizeTextMaxSize(int size) { m_resizeTextMaxSize = size; }

    TextMetrics metrics() const { return TextMetrics::forFont(m_font.get(), m_lineSpacing); }
    // The glyphs at a font size, in the text's colour and style.
    std::vector<StyledGlyph> glyphsAt(float size) const;
    // The widest line unwrapped, at fontSize.
    float preferredWidth() const;
    // The lines wrapped at the rect's current width (when wrapping) × the line height, at fontSize.
    float preferredHeight() const;
    // The size drawn: fontSize, or the best-fit size for the rect.
    int effectiveFontSize() const;
    // The lines drawn, at effectiveFontSize(); with Truncate only the lines that fit the rect's
    // height whole.
    std::vector<TextLine> visibleLines() const;

    std::optional<LayoutSizes> layoutSizes(RectAxis axis) const override;

private:
    bool wraps() const { return m_horizontalOverflow == HorizontalWrapMode::Wrap; }

    std::string m_text;
    Ref<Font> m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_supportRichText = true;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1.0f;
    bool m_resizeTextForBestFit = false;
    int m_resizeTextMinSize = 10;
    int m_resizeTextMaxSize = 40;
};

}  // namespace platform
