#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Vector2.h"

namespace platform {

class Canvas;

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Sets the scale factor of the root canvas on its object, before each frame is drawn:
//  - ConstantPixelSize: `scaleFactor` as it is;
//  - ScaleWithScreenSize: with the canvas's pixel size W x H, the reference resolution
//    refW x refH and the match weight w (0 = match the width, 1 = the height),
//    scale = 2^((1 - w)·log2(W / refW) + w·log2(H / refH)).
// It also hands the canvas its referencePixelsPerUnit.
class CanvasScaler : public Behaviour {
public:
    CanvasScaler() = default;
    ~CanvasScaler() override = default;

    // Registers "CanvasScaler" (fields uiScaleMode, scaleFactor, referenceResolution,
    // matchWidthOrHeight, referencePixelsPerUnit).
    static void registerType();

    CanvasScaleMode uiScaleMode() const { return m_uiScaleMode; }
    void setUiScaleMode(CanvasScaleMode mode) { m_uiScaleMode = mode; }
    float scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float factor) { m_scaleFactor = factor; }
    Vector2 referenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void setMatchWidthOrHeight(float weight) { m_matchWidthOrHeight = weight; }
    float referencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    void setReferencePixelsPerUnit(float ppu) { m_referencePixelsPerUnit = ppu; }

    // The ScaleWithScreenSize formula. A size or reference that is not above 0 gives 1; the
    // weight is clamped to 0..1.
    static float scaleFor(Vector2 pixelSize, Vector2 referenceResolution, float match);
    // The scale this scaler gives a canvas of the given pixel size.
    float computeScaleFactor(Vector2 pixelSize) const;
    // Sets the canvas of this object (a root canvas only) from this scaler now.
    void apply();

    void onEnable() override;

private:
    CanvasScaleMode m_uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    float m_matchWidthOrHeight = 0.0f;
    float m_referencePixelsPerUnit = 100.0f;
};

}  // namespace platform
