#pragma once

#include "platform/scene/Ref.h"
#include "ui/adaptation/AdaptationBase.h"

namespace platform {
class SpriteRenderer;
}

namespace tovanest {

// Scales a full-screen background sprite so that it fills the reference screen and keeps filling
// screens of other shapes. Nothing happens without a sprite.
class AdaptationSpriteBG : public AdaptationBase {
public:
    // Registers "AdaptationSpriteBG".
    static void registerType();

    platform::Ref<platform::SpriteRenderer> spriteRenderer;

    // Re-applies (after the sprite changed).
    void RefreshAdaptation() { OnScreenChange(); }

protected:
    void DoAwake() override;
    void OnScreenChange() override;
};

}  // namespace tovanest
