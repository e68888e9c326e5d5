#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

// Covers the pixels where its sprite's alpha exceeds alphaCutoff. It acts on every renderer of
// the same camera whose mask interaction is not None: VisibleInside renderers show only where
// some mask covers, VisibleOutside renderers only where none does.
class SpriteMask : public Behaviour {
public:
    SpriteMask() = default;
    ~SpriteMask() override = default;

    // Registers the component type "SpriteMask" (template fields sprite, alphaCutoff).
    static void registerType();

    Ref<Sprite> sprite() const { return m_sprite; }
    void setSprite(Ref<Sprite> sprite) { m_sprite = std::move(sprite); }
    float alphaCutoff() const { return m_alphaCutoff; }
    void setAlphaCutoff(float cutoff) { m_alphaCutoff = cutoff; }

private:
    Ref<Sprite> m_sprite;
    float m_alphaCutoff = 0.2f;
};

}  // namespace platform
