/*
 * Turns the cut-out height into an upper anchor, a fraction of the screen height, each time the
 * base applies the rule.
 */
#include "ui/adaptation/AdaptationFringe.h"

#include "platform/device/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

namespace {
// A cut-out this tall or taller is not a notch the layout makes room for.
constexpr float kMaxFringe = 150.0f;
}  // namespace

void AdaptationFringe::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationFringe>("AdaptationFringe");
}

void AdaptationFringe::OnScreenChange() {
    const float fringe = ScreenAdaption::Instance().FringeSize();
    const int screenHeight = platform::Screen::height();
    if (fringe <= 0.0f || fringe >= kMaxFringe || screenHeight <= 0) return;
    const float covered = fringe > offset ? fringe - offset : fringe;
    platform::Transform& rect = transform();
    platform::Vector2 anchorMax = rect.anchorMax();
    // Computed from 1 and not from the old anchor, so repeated calls do not add up. A cut-out of
    // 90 with offset 30 on a 2400 high screen gives 1 - 60 / 2400 = 0.975.
    anchorMax.y = 1.0f - covered / static_cast<float>(screenHeight);
    rect.setAnchorMax(anchorMax);
}

}  // namespace tovanest
