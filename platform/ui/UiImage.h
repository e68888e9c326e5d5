#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// The UI image (template type "Image"; the C++ name keeps clear of the decoded picture type
// Image): a sprite drawn in its rect: stretched (Simple, optionally keeping the sprite's aspect),
// 9-sliced by the sprite's border (Sliced), repeated (Tiled) or partly shown (Filled: the
// fillAmount share along fillMethod, starting at fillOrigin: for Horizontal 0 = left,
// 1 = right; Vertical 0 = bottom, 1 = top; Radial90 0..3 = the corner bottom-left,
// top-left, top-right, bottom-right; Radial180 0..3 = the edge bottom, left, top, right;
// Radial360 0..3 = starting at the bottom, left, top, right).
//
// An image with a colour of alpha 0 and no sprite is a transparent hit area: a tap catcher that
// draws nothing at all and still takes touches (templates mark a window's full-screen catchers so:
// "color": {"r": 1, "g": 1, "b": 1, "a": 0}).
class UiImage : public Graphic {
public:
    UiImage() = default;
    ~UiImage() override = default;

    // Registers "Image" (fields color, material, raycastTarget, sprite, type, preserveAspect,
    // fillMethod, fillOrigin, fillAmount, fillClockwise).
    static void registerType();
    // The template fields of an image, for registering a subclass with them:
    //   ComponentRegistry::registerComponent<MyImage>("MyImage", UiImage::fieldTable());
    static auto fieldTable() {
        return json::concatFields(
            graphicFields(),
            json::Fields{json::Field{"sprite", [](auto& c) -> auto& { return c.m_sprite; }},
                       json::Field{"type", [](auto& c) -> auto& { return c.m_type; }},
                       json::Field{"preserveAspect", [](auto& c) -> auto& { return c.m_preserveAspect; }},
                       json::Field{"fillMethod", [](auto& c) -> auto& { return c.m_fillMethod; }},
                       json::Field{"fillOrigin", [](auto& c) -> auto& { return c.m_fillOrigin; }},
                       json::Field{"fillAmount", [](auto& c) -> auto& { return c.m_fillAmount; }},
                       json::Field{"fillClockwise", [](auto& c) -> auto& { return c.m_fillClockwise; }}});
    }

    Ref<Sprite> sprite() const { return m_sprite; }
    // A colour of alpha 0 and no sprite: drawn as nothing, hit as its rect.
    bool isTransparentHitArea() const { return !m_sprite.get() && !(m_color.a > 0.0f); }
    void setSprite(Ref<Sprite> sprite);
    ImageType type() const { return m_type; }
    void setType(ImageType type);
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool value) { m_preserveAspect = value; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod method) { m_fillMethod = method; }
    int fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(int origin) { m_fillOrigin = origin; }
    float fillAmount() const { return m_fillAmount < 0.0f ? 0.0f : (m_fillAmount > 1.0f ? 1.0f : m_fillAmount); }
    void setFillAmount(float amount);  // clamped to 0..1
    bool fillClockwise() const { return m_fillClockwise; }
    void setFillClockwise(bool value) { m_fillClockwise = value; }

    // The sprite's size in canvas units: its pixel size × the canvas's referencePixelsPerUnit
    // ÷ the sprite's pixelsPerUnit. Zero without a sprite.
    Vector2 nativeSize() const;
    // Makes the rect the sprite's native size: anchorMax := anchorMin, sizeDelta := nativeSize().
    // Without a sprite nothing changes.
    void setNativeSize();

    // A simple or filled image with a sprite asks for the sprite's native size.
    std::optional<LayoutSizes> layoutSizes(RectAxis axis) const override;

private:
    Ref<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    bool m_preserveAspect = false;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
};

}  // namespace platform
