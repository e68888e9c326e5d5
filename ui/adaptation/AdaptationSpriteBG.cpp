/*
 * Computes one uniform scale from the sprite's size, the reference screen and the current aspect,
 * matching the world units AdaptationCamera shows. It is worked out afresh on each call.
 */
#include "ui/adaptation/AdaptationSpriteBG.h"

#include <algorithm>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

namespace {
// Sprite pixels per world unit of the game's pictures.
constexpr float kPixelsPerUnit = 100.0f;
}  // namespace

void AdaptationSpriteBG::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationSpriteBG>("AdaptationSpriteBG");
}

void AdaptationSpriteBG::DoAwake() { spriteRenderer = getComponent<platform::SpriteRenderer>(); }

void AdaptationSpriteBG::OnScreenChange() {
    platform::SpriteRenderer* renderer = spriteRenderer.get();
    if (!renderer) return;
    platform::Ref<platform::Sprite> sprite = renderer->sprite();
    if (!sprite) return;
    const float w = sprite->rect().width;
    const float h = sprite->rect().height;
    if (w <= 0.0f || h <= 0.0f) return;
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    const float A = screen.Aspect;
    const float D = screen.DefaultAspect;
    const float a = w / h;
    // The side that would fall short is fitted exactly and the other overflows: a 1080 × 2400
    // sprite (a = 0.45) is fitted by width, fit = 1.
    const float fit = a > D ? screen.GameHeight / h : screen.GameWidth / w;
    const float hi = std::max(a, D);
    const float lo = std::min(a, D);
    float scale = fit * kPixelsPerUnit;
    // Between lo and hi the overflow already covers the screen. For that sprite at aspect 0.75 the
    // scale is 100 × 0.75 / 0.5625 = 133.3, which makes it 1440 wide.
    if (A > hi) {
        scale = fit * kPixelsPerUnit * A / hi;
    } else if (A < lo) {
        scale = fit * kPixelsPerUnit * lo / A;
    }
    transform().setLocalScale(platform::Vector3::one() * scale);
}

}  // namespace tovanest
