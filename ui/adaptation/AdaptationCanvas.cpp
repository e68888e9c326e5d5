/*
 * Fixes the reference resolution and scale mode once on waking, then only switches the match
 * weight as the aspect changes.
 */
#include "ui/adaptation/AdaptationCanvas.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

void AdaptationCanvas::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationCanvas>("AdaptationCanvas");
}

void AdaptationCanvas::DoAwake() {
    canvas = getComponent<platform::CanvasScaler>();
    platform::CanvasScaler* scaler = canvas.get();
    if (!scaler) return;
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    scaler->setReferenceResolution({screen.GameWidth, screen.GameHeight});
    scaler->setUiScaleMode(platform::CanvasScaleMode::ScaleWithScreenSize);
}

void AdaptationCanvas::OnScreenChange() {
    platform::CanvasScaler* scaler = canvas.get();
    if (!scaler) return;
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    // At aspect 0.75 the weight is 1: the height stays 1920 units and the width becomes 1440. At
    // 0.45 the width stays 1080 and the height grows to 2400.
    scaler->setMatchWidthOrHeight(screen.Aspect >= screen.DefaultAspect ? 1.0f : 0.0f);
}

}  // namespace tovanest
