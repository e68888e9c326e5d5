#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Object.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector4.h"

namespace platform {

// A rectangle of a texture drawn as a picture in the world or on the UI.
//  - rect: the texels it shows, in pixels from the texture's bottom-left corner;
//  - pivot: its origin inside the rect, normalised (0, 0 bottom-left, 1, 1 top-right);
//  - pixelsPerUnit: texels per world unit;
//  - border: the 9-slice insets in pixels (x left, y bottom, z right, w top).
// The texture is referenced, not owned: once it is destroyed, texture() reads none.
class Sprite : public Object {
public:
    // A sprite over `rect` of `texture`. None texture, a rect that does not lie inside the
    // texture or a pixelsPerUnit that is not above 0 log an error and give nullptr.
    static std::unique_ptr<Sprite> create(Ref<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});

    Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border, std::string name = {});
    ~Sprite() override = default;

    Ref<Texture> texture() const { return m_texture; }
    Rect rect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector4 border() const { return m_border; }

    // The sprite in its own units: size = rect size / pixelsPerUnit, centred at
    // (0.5 - pivot) * size, zero depth.
    Bounds bounds() const;

    // A new sprite over the same texels of the same texture.
    std::unique_ptr<Sprite> clone(std::string name) const;

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    Vector4 m_border;
};

}  // namespace platform
