/*
 * Recomputes the board camera's zoom from the screen's aspect on every screen change.
 */
#include "board_view/AdaptationMatchCamera.h"

#include <algorithm>

#include "board/GameBlock.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

void AdaptationMatchCamera::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationMatchCamera>("AdaptationMatchCamera");
}

void AdaptationMatchCamera::DoAwake() { camera = getComponent<platform::Camera>(); }

void AdaptationMatchCamera::OnScreenChange() {
    platform::Camera* target = camera.get();
    if (!target) return;
    const float aspect = ScreenAdaption::Instance().Aspect;
    const float block = GameBlock::blockSize;
    // With a block size of 110, the default counts and aspect 0.5, the width needs 1034 / 0.5 =
    // 2068 and the height 2090, so the size is 1045.
    target->setOrthographicSize(0.5f * std::max(block * widthCount / aspect, block * heightCount));
}

}  // namespace tovanest
