#pragma once

#include "platform/render/Texture.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A texture drawn in its rect; `uvRect` picks the part of it (normalised, default the whole).
class RawImage : public Graphic {
public:
    RawImage() = default;
    ~RawImage() override = default;

    // Registers "RawImage" (fields color, material, raycastTarget, texture, uvRect).
    static void registerType();

    Ref<Texture> texture() const { return m_texture; }
    void setTexture(Ref<Texture> texture) { m_texture = std::move(texture); }
    Rect uvRect() const { return m_uvRect; }
    void setUvRect(Rect uv) { m_uvRect = uv; }

private:
    Ref<Texture> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
