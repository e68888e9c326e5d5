/*
 * Moves the home camera between the whole room and a close view of one piece. RefreshFocusData
 * captures the camera, its whole-room size and the pan limits; FocusFurniture and FocusRoomCenter
 * then tween size and position together, with isFocusing deciding which of them may start. That
 * flag stays on after the zoom in has finished, until FocusRoomCenter or ResetFocus clears it.
 */
#include "furnishing/FocusBuildingCamera.h"

#include <utility>

#include "furnishing/CameraFocusCurve.h"
#include "furnishing/FurnitureData.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "player/GlobalVars.h"
#include "furnishing/AdaptationRoom.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

platform::Ref<platform::Camera> FocusBuildingCamera::camera;
platform::Ref<CameraFocusCurve> FocusBuildingCamera::cameraFocusCurve;

void FocusBuildingCamera::Init() {
    // The guard keeps repeated calls from adding a second listener.
    if (HasInit) return;
    HasInit = true;
    ScreenAdaption::Instance().AddListener([] { RefreshFocusData(); });
}

// The limits are half the difference between the room and the zoomed view. With size 5, aspect 2
// and zoom 0.8 the view is 16 × 8, so a 20 × 10 room lets the camera move 2 to either side and 1
// up or down.
void FocusBuildingCamera::SetLimits(float roomWidth, float roomHeight, float size, float aspect) {
    const float h = 2.0f * size * focusZoom;
    const float w = 2.0f * size * aspect * focusZoom;
    cameraLimitTop = (roomHeight - h) / 2.0f;
    cameraLimitBottom = (h - roomHeight) / 2.0f;
    cameraLimitLeft = (w - roomWidth) / 2.0f;
    cameraLimitRight = (roomWidth - w) / 2.0f;
}

void FocusBuildingCamera::RefreshFocusData() {
    camera = GlobalVars::cameraMap;
    platform::Camera* cam = camera.get();
    cameraFocusCurve = cam ? platform::Ref<CameraFocusCurve>(cam->getComponent<CameraFocusCurve>()) : platform::Ref<CameraFocusCurve>{};
    if (!cam) return;
    // The size at this moment counts as the whole-room size: the zoom in is derived from it and
    // the way back returns to it.
    defaultCameraSize = cam->orthographicSize();
    float width = 0.0f;
    float height = 0.0f;
    if (platform::SceneObject* room = platform::Scene::find("Room")) {
        if (const auto* fit = room->getComponent<AdaptationRoom>()) {
            width = fit->GetRoomWidth();
            height = fit->GetRoomHeight();
        }
    }
    SetLimits(width, height, defaultCameraSize, cam->aspect());
}

platform::Vector3 FocusBuildingCamera::FocusPoint(const FurnitureData& furniture) {
    platform::Vector3 at = furniture.iconDatas.empty() ? platform::Vector3{} : furniture.iconDatas.front().view.pos;
    // A position of exactly zero counts as not set, which also covers a piece without icon
    // entries.
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) at = furniture.baseView.pos;
    float x = at.x;
    float y = at.y;
    if (x < cameraLimitLeft) x = cameraLimitLeft;
    if (x > cameraLimitRight) x = cameraLimitRight;
    if (y > cameraLimitTop) y = cameraLimitTop;
    if (y < cameraLimitBottom) y = cameraLimitBottom;
    // The depth matches defaultCameraPosition, so focusing pans only in x and y.
    return {x, y, -10.0f};
}

bool FocusBuildingCamera::FocusFurniture(const FurnitureData& furniture, float delay, Callback onFinish) {
    platform::Camera* cam = camera.get();
    const CameraFocusCurve* curve = cameraFocusCurve.get();
    if (!cam || !curve || isFocusing) return false;
    // Set before the tweens start, so a second request during the delay is already refused.
    isFocusing = true;
    const platform::Vector3 target = FocusPoint(furniture);
    platform::Tween zoom = platform::Tweens::orthoSize(*cam, defaultCameraSize * focusZoom, curve->focusDuration);
    zoom.setDelay(delay).setEase(curve->focusCurve);
    // Only the zoom carries the callback, so it runs once although two tweens are started; both
    // share delay, duration and ease.
    if (onFinish) zoom.onComplete(std::move(onFinish));
    platform::Tweens::moveLocal(cam->transform(), target, curve->focusDuration).setDelay(delay).setEase(curve->focusCurve);
    return true;
}

bool FocusBuildingCamera::FocusRoomCenter(Callback onFinish) {
    platform::Camera* cam = camera.get();
    const CameraFocusCurve* curve = cameraFocusCurve.get();
    // A default size of 0 means no refresh has captured the camera yet, so there is no size to
    // return to.
    if (!cam || !curve || defaultCameraSize == 0.0f || cam->orthographicSize() == defaultCameraSize || !isFocusing) {
        return false;
    }
    // The flag drops when the way back starts, not when it ends; onFinish marks the end.
    isFocusing = false;
    platform::Tween zoom = platform::Tweens::orthoSize(*cam, defaultCameraSize, curve->backDuration);
    zoom.setEase(curve->backCurve);
    if (onFinish) zoom.onComplete(std::move(onFinish));
    platform::Tweens::moveLocal(cam->transform(), defaultCameraPosition, curve->backDuration).setEase(curve->backCurve);
    return true;
}

void FocusBuildingCamera::ResetFocus() {
    if (!isFocusing) return;
    // Cleared even when the camera is gone, so a later focus is not refused because of this one.
    isFocusing = false;
    if (platform::Camera* cam = camera.get()) {
        // Without a captured size the camera keeps its own, and only the position is restored.
        if (defaultCameraSize > 0.0f) cam->setOrthographicSize(defaultCameraSize);
        cam->transform().setLocalPosition(defaultCameraPosition);
    }
}

void FocusBuildingCamera::Reset() {
    camera.reset();
    cameraFocusCurve.reset();
    defaultCameraSize = 0.0f;
    cameraLimitTop = cameraLimitBottom = cameraLimitLeft = cameraLimitRight = 0.0f;
    isFocusing = false;
    HasInit = false;
}

}  // namespace tovanest
