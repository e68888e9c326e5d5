/*
 * Works out how large an image wants to be from its sprite. nativeSize does the arithmetic,
 * setNativeSize writes the result into the rect and layoutSizes offers it to the layout. Changing
 * the sprite or the type marks the layout dirty because layoutSizes depends on both.
 */
#include "platform/ui/UiImage.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Mathf.h"
#include "platform/ui/Canvas.h"

namespace platform {

void UiImage::registerType() { ComponentRegistry::registerComponent<UiImage>("Image", fieldTable()); }

void UiImage::setSprite(Ref<Sprite> sprite) {
    m_sprite = std::move(sprite);
    markLayoutDirty();
}

void UiImage::setType(ImageType type) {
    m_type = type;
    markLayoutDirty();
}

void UiImage::setFillAmount(float amount) { m_fillAmount = Mathf::clamp01(amount); }

Vector2 UiImage::nativeSize() const {
    const Sprite* s = m_sprite.get();
    // Written as a negated test so that a NaN pixelsPerUnit is turned away along with zero and
    // negative ones.
    if (!s || !(s->pixelsPerUnit() > 0.0f)) return Vector2::zero();
    const Canvas* c = isAttached() ? canvas() : nullptr;
    float referencePpu = c ? c->rootCanvas().referencePixelsPerUnit() : 100.0f;
    Rect r = s->rect();
    // A 200 pixel wide sprite with 50 pixels per unit and a reference of 100 gives k = 2, so 400
    // canvas units.
    float k = referencePpu / s->pixelsPerUnit();
    return {r.width * k, r.height * k};
}

void UiImage::setNativeSize() {
    if (!m_sprite.get()) return;
    Transform& t = rectTransform();
    t.setAnchorMax(t.anchorMin());
    t.setSizeDelta(nativeSize());
    markLayoutDirty();
}

std::optional<LayoutSizes> UiImage::layoutSizes(RectAxis axis) const {
    if (!m_sprite.get() || (m_type != ImageType::Simple && m_type != ImageType::Filled)) return std::nullopt;
    Vector2 size = nativeSize();
    return LayoutSizes{0.0f, axis == RectAxis::Horizontal ? size.x : size.y, 0.0f};
}

}  // namespace platform
