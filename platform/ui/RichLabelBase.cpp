/*
 * Turns a label's text and settings into measured lines. Each measure parses the text again
 * through glyphsAt and hands the glyphs to the font's metrics, so no result is kept here between
 * calls. Preferred sizes use the set font size, while visibleLayout first settles the effective
 * size, then wraps, then drops or trims lines by overflow mode. The setters store a value and then
 * call labelChanged, so a subclass can react.
 */
#include "platform/ui/RichLabelBase.h"

#include <cmath>

#include "platform/device/Log.h"

namespace platform {

namespace {

float nonNegativeSize(float size, const char* what) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(size >= 0.0f)) {
        Log::warning(std::string("RichLabel: ") + what + " below 0 is read as 0");
        return 0.0f;
    }
    return size;
}

}  // namespace

void RichLabelBase::setText(std::string text) {
    // Setting the same text again skips labelChanged and the work it would trigger.
    if (text == m_text) return;
    m_text = std::move(text);
    labelChanged();
}

void RichLabelBase::setFont(Ref<Font> font) {
    m_font = std::move(font);
    labelChanged();
}

void RichLabelBase::setFontSize(float size) {
    m_fontSize = nonNegativeSize(size, "fontSize");
    labelChanged();
}

void RichLabelBase::setEnableAutoSizing(bool value) {
    m_enableAutoSizing = value;
    labelChanged();
}

void RichLabelBase::setFontSizeMin(float size) {
    m_fontSizeMin = nonNegativeSize(size, "fontSizeMin");
    labelChanged();
}

void RichLabelBase::setFontSizeMax(float size) {
    m_fontSizeMax = nonNegativeSize(size, "fontSizeMax");
    labelChanged();
}

void RichLabelBase::setEnableWordWrapping(bool value) {
    m_enableWordWrapping = value;
    labelChanged();
}

void RichLabelBase::setRichText(bool value) {
    m_richText = value;
    labelChanged();
}

std::vector<StyledGlyph> RichLabelBase::glyphsAt(float size) const {
    TextStyle style;
    style.color = labelColor();
    style.size = size;
    return RichText::parse(m_text, style, m_richText);
}

float RichLabelBase::preferredWidth() const { return metrics().preferredWidth(glyphsAt(m_fontSize), m_fontSize); }

float RichLabelBase::preferredHeight() const {
    return metrics().preferredHeight(glyphsAt(m_fontSize), m_fontSize, m_enableWordWrapping, labelBoxSize().x);
}

float RichLabelBase::effectiveFontSize() const {
    if (!m_enableAutoSizing) return m_fontSize;
    // Whole sizes only: the minimum rounds up and the maximum down, so the pick stays inside.
    int lo = static_cast<int>(std::ceil(m_fontSizeMin));
    // For example, limits 18.5 and 20.9 leave the whole sizes 19 and 20 to try.
    int hi = static_cast<int>(std::floor(m_fontSizeMax));
    return static_cast<float>(
        metrics().bestFitSize([this](float s) { return glyphsAt(s); }, lo, hi, m_enableWordWrapping, labelBoxSize()));
}

LabelLayout RichLabelBase::visibleLayout() const {
    LabelLayout out;
    out.fontSize = effectiveFontSize();
    out.glyphs = glyphsAt(out.fontSize);
    TextMetrics m = metrics();
    Vector2 box = labelBoxSize();
    out.lines = m.layoutLines(out.glyphs, out.fontSize, m_enableWordWrapping, box.x);
    if (m_overflowMode == TextOverflowMode::Overflow) return out;

    // Absorbs float rounding, so a line that exactly fills the box still counts as fitting.
    constexpr float kTolerance = 1e-3f;
    size_t keep = 0;
    float used = 0.0f;
    while (keep < out.lines.size() && used + out.lines[keep].height <= box.y + kTolerance) {
        used += out.lines[keep++].height;
    }
    bool cut = keep < out.lines.size();
    out.lines.resize(keep);
    if (m_overflowMode == TextOverflowMode::Truncate || keep == 0) {
        // With no line left, the glyphs go too, so no ellipsis is shown either.
        if (keep == 0) out.glyphs.clear();
        return out;
    }
    TextLine& last = out.lines.back();
    if (!cut && last.width <= box.x + kTolerance) return out;

    // Ellipsis: the last shown line loses code points from its end until "..." fits after it.
    StyledGlyph dotStyle = last.end > last.begin ? out.glyphs[last.end - 1] : StyledGlyph{};
    // An empty last line has no glyph to copy a style from, so the dots take the label's own.
    if (last.end == last.begin) dotStyle.size = out.fontSize, dotStyle.color = labelColor();
    dotStyle.codePoint = U'.';
    float dots = 0.0f;
    for (float a : m.advances(std::vector<StyledGlyph>(3, dotStyle))) dots += a;
    const std::vector<float> advance = m.advances(out.glyphs);
    size_t end = last.end;
    float width = last.width;
    // With a box of 100, dots of 12 and a line of 95, glyphs go until the width is at most 88.
    while (end > last.begin && width + dots > box.x + kTolerance) {
        width -= advance[end - 1];
        --end;
    }
    // This also discards the glyphs of the cut lines, which puts the dots directly after the last
    // line's text and makes its end index end + 3.
    out.glyphs.resize(end);
    for (int i = 0; i < 3; ++i) out.glyphs.push_back(dotStyle);
    last.end = end + 3;
    last.width = width + dots;
    return out;
}

}  // namespace platform
