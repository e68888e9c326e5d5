/*
 * Builds sprites, measures them in world units and copies them. create() is the checked way in: it
 * logs and returns nullptr on bad input, while the constructor, which clone() also uses, takes the
 * rect as given.
 */
#include "platform/render/Sprite.h"

#include "platform/device/Log.h"

namespace platform {

std::unique_ptr<Sprite> Sprite::create(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
    Texture* tex = texture.get();
    if (!tex) {
        Log::error("Sprite.create: the texture is none");
        return nullptr;
    }
    // Written so that NaN fails every test.
    const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width > 0.0f && rect.height > 0.0f &&
                        rect.x + rect.width <= static_cast<float>(tex->width()) &&
                        rect.y + rect.height <= static_cast<float>(tex->height());
    if (!inside) {
        Log::error("Sprite.create: the rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                   std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") does not lie inside texture '" +
                   tex->name() + "' (" + std::to_string(tex->width()) + " x " + std::to_string(tex->height()) + ")");
        return nullptr;
    }
    // Negated so that NaN is refused too; a plain `pixelsPerUnit <= 0` would let it through.
    if (!(pixelsPerUnit > 0.0f)) {
        Log::error("Sprite.create: pixelsPerUnit must be above 0");
        return nullptr;
    }
    return std::make_unique<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

// A pixelsPerUnit that is not above 0, NaN included, becomes 100, so bounds() never divides by
// zero.
Sprite::Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border, std::string name)
    : Object(std::move(name)),
      m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      m_border(border) {}

// A 200 x 100 rect at 100 pixels per unit has size (2, 1); pivot (0, 0) puts the centre at (1,
// 0.5), pivot (0.5, 0.5) at the origin.
Bounds Sprite::bounds() const {
    const Vector3 size(m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit, 0.0f);
    const Vector3 centre((0.5f - m_pivot.x) * size.x, (0.5f - m_pivot.y) * size.y, 0.0f);
    return Bounds(centre, size);
}

std::unique_ptr<Sprite> Sprite::clone(std::string name) const {
    return std::make_unique<Sprite>(m_texture, m_rect, m_pivot, m_pixelsPerUnit, m_border, std::move(name));
}

}  // namespace platform
