#pragma once

#include "platform/scene/Ref.h"
#include "ui/effects/FramedAnimation.h"

namespace platform {
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// A frame animation shown on the sprite renderer of its object (see FramedAnimation); the frame
// interval m_space is 1 / frameRate as it was when the component was last enabled.
class FramedSprite : public FramedAnimation {
public:
    // Registers "FramedSprite" with the fields prefix, frameCount, frameRate, bLoop,
    // randFrameStart and defaultSprite.
    static void registerType();

    platform::Ref<platform::SpriteRenderer> m_sprite;
    float m_space = 0.0f;

    void onEnable() override { m_space = 1.0f / frameRate; }

protected:
    bool TakeTarget() override;
    float FrameInterval() const override { return m_space; }
    platform::Ref<platform::Sprite> Shown() const override;
    void Show(platform::Ref<platform::Sprite> sprite) override;
};

}  // namespace tovanest
