#pragma once

#include "platform/scene/Vector2.h"

namespace platform {

class Camera;
class SceneObject;

// What a pointer handler is told about the pointer. The pointers are non-owning and valid only
// during the call.
struct PointerEventData {
    int pointerId = -1;            // the touch's fingerId; -1 for the mouse
    Vector2 position;              // screen pixels, from the bottom left
    Vector2 delta;                 // movement since the previous frame
    Vector2 pressPosition;         // where the pointer went down
    Camera* pressEventCamera = nullptr;  // the camera of the canvas hit at the press (nullptr: overlay)
    SceneObject* hitObject = nullptr;    // the topmost UI object under the pointer now (nullptr: none)
    bool dragging = false;         // the pointer has begun a drag
};

}  // namespace platform
