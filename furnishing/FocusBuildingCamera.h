#pragma once

#include <functional>

#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"

namespace platform {
class Camera;
}  // namespace platform

namespace tovanest {

class CameraFocusCurve;
struct FurnitureData;

// The home-screen camera while a piece is built (a static class): it zooms in on the piece, kept
// inside the room picture by pan limits, and back out to the whole room. Durations and eases come
// from the camera's CameraFocusCurve; the callbacks run when the zoom tween completes.
class FocusBuildingCamera {
public:
    using Callback = std::function<void()>;
    FocusBuildingCamera() = delete;

    static constexpr float focusZoom = 0.8f;
    static constexpr platform::Vector3 defaultCameraPosition{0.0f, 0.0f, -10.0f};

    static platform::Ref<platform::Camera> camera;
    static platform::Ref<CameraFocusCurve> cameraFocusCurve;
    static inline float defaultCameraSize = 0.0f;
    static inline float cameraLimitTop = 0.0f;
    static inline float cameraLimitBottom = 0.0f;
    static inline float cameraLimitLeft = 0.0f;
    static inline float cameraLimitRight = 0.0f;
    static inline bool isFocusing = false;
    static inline bool HasInit = false;

    static bool IsInit() { return HasInit; }
    // Once: follows screen-size changes with RefreshFocusData.
    static void Init();
    // Re-reads the home camera, its curves, its size and the pan limits from the room's size.
    static void RefreshFocusData();
    // The pan limits for a room of width × height seen by a camera of `size` and `aspect`.
    static void SetLimits(float roomWidth, float roomHeight, float size, float aspect);
    // The camera point that shows a piece: its first style's position (its base view's when that
    // is the origin), clamped to the pan limits.
    static platform::Vector3 FocusPoint(const FurnitureData& furniture);
    // Zooms in on the piece after `delay`; refused (nothing moves, no callback) without curves or
    // while a focus is on. The sequences that wait on the callback handle a refusal themselves.
    static bool FocusFurniture(const FurnitureData& furniture, float delay, Callback onFinish);
    // Back to the whole room; refused without curves, before any refresh, at the default size
    // already, or without a focus.
    static bool FocusRoomCenter(Callback onFinish);
    // Forgets a focus that will not be returned from (the build screen hides); the camera goes
    // back to the whole room at once.
    static void ResetFocus();
    // Every static back to its start value (tests).
    static void Reset();
};

}  // namespace tovanest
