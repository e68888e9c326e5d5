/*
 * Works out a scale factor from the pixel size of a root canvas and hands it to that canvas.
 * apply() reads the canvas's target size, passes it through computeScaleFactor, which uses
 * scaleFor in the screen-size mode, and writes the result back.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiService.h"

namespace platform {

void CanvasScaler::registerType() {
    ComponentRegistry::registerComponent<CanvasScaler>(
        "CanvasScaler",
        json::Fields{json::Field{"uiScaleMode", [](auto& c) -> auto& { return c.m_uiScaleMode; }},
                   json::Field{"scaleFactor", [](auto& c) -> auto& { return c.m_scaleFactor; }},
                   json::Field{"referenceResolution", [](auto& c) -> auto& { return c.m_referenceResolution; }},
                   json::Field{"matchWidthOrHeight", [](auto& c) -> auto& { return c.m_matchWidthOrHeight; }},
                   json::Field{"referencePixelsPerUnit",
                               [](auto& c) -> auto& { return c.m_referencePixelsPerUnit; }}});
}

float CanvasScaler::scaleFor(Vector2 pixelSize, Vector2 reference, float match) {
    // The negated comparisons also catch NaN, and they keep zero and negative sizes away from the
    // division and the logarithm.
    if (!(pixelSize.x > 0.0f) || !(pixelSize.y > 0.0f) || !(reference.x > 0.0f) || !(reference.y > 0.0f)) {
        return 1.0f;
    }
    float w = Mathf::clamp01(match);
    double logW = std::log2(static_cast<double>(pixelSize.x) / reference.x);
    double logH = std::log2(static_cast<double>(pixelSize.y) / reference.y);
    // Blending logarithms gives a geometric mean of the two ratios: 1600x600 against 800x600 at
    // weight 0.5 has logs 1 and 0, so the scale is 2^0.5, about 1.41.
    return static_cast<float>(std::exp2((1.0 - w) * logW + w * logH));
}

float CanvasScaler::computeScaleFactor(Vector2 pixelSize) const {
    if (m_uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        return scaleFor(pixelSize, m_referenceResolution, m_matchWidthOrHeight);
    }
    return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f;
}

void CanvasScaler::apply() {
    Canvas* canvas = getComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    // World-space canvases keep their own scale factor and reference pixels per unit.
    if (canvas->renderMode() == CanvasRenderMode::WorldSpace) return;
    canvas->setScaleFactor(computeScaleFactor(canvas->targetPixelSize()));
    if (m_referencePixelsPerUnit > 0.0f) canvas->setReferencePixelsPerUnit(m_referencePixelsPerUnit);
}

void CanvasScaler::onEnable() { UiService::current(); }

}  // namespace platform
