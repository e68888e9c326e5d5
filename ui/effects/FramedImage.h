#pragma once

#include "platform/scene/Ref.h"
#include "ui/effects/FramedAnimation.h"

namespace platform {
class UiImage;
}  // namespace platform

namespace tovanest {

// A frame animation shown on the UI image of its object (see FramedAnimation); the frame
// interval is 1 / frameRate at the time of each frame.
class FramedImage : public FramedAnimation {
public:
    // Registers "FramedImage" with the fields prefix, frameCount, frameRate, bLoop,
    // randFrameStart and defaultSprite.
    static void registerType();

    platform::Ref<platform::UiImage> m_sprite;

protected:
    bool TakeTarget() override;
    float FrameInterval() const override { return 1.0f / frameRate; }
    platform::Ref<platform::Sprite> Shown() const override;
    void Show(platform::Ref<platform::Sprite> sprite) override;
};

}  // namespace tovanest
