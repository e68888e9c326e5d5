#pragma once

#include <map>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/ScratchBuffers.h"
#include "platform/scene/Vector2.h"

namespace platform {

class Camera;
class Canvas;
class Graphic;

// One UI graphic under a screen point.
struct UiRaycastHit {
    Graphic* graphic = nullptr;  // non-owning
    Camera* eventCamera = nullptr;  // the camera of its canvas; nullptr for overlays
};

// Turns pointers into UI events, in the UI-events phase of every frame.
//
// Pointers: each touch is one (its fingerId is the pointer id); with no touch, mouse button 0
// is pointer -1. A press goes, as pointer down, to the first object up the hierarchy from the
// topmost graphic hit that has an enabled PointerDownHandler; the pointer-up, click and drag
// targets are picked the same way at the press (the drag target is the first object that handles
// any of begin-drag, drag or end-drag). Moving dragThreshold pixels or more from the press starts
// a drag on the drag target (begin-drag, then drag on every move, end-drag on release) and
// cancels the click; with no drag target a pointer never drags. A release raises pointer up, then click when the object under
// the pointer still leads to the click target, then end-drag. A canceled touch raises no click.
//
// Hits, topmost first: overlay canvases, then camera and world canvases; among them the higher
// sorting layer, then the higher sorting order, then the deeper camera, then the later canvas;
// inside a canvas the last-drawn graphic first. A graphic is hit when it is active, enabled and
// a raycast target, no canvas group above it blocks raycasts, the point falls in its rect (seen
// through its canvas camera, and inside that camera's pixel rect) and inside every mask that
// clips it, and its isRaycastLocationValid accepts the point.
//
// Made by the UI widgets when they are enabled, or by current().
class EventSystem {
public:
    static constexpr int kHookOrder = 0;
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current runtime's event system (made now when needed); nullptr without a runtime.
    static EventSystem* current();

    // Whether a pointer went down this frame somewhere other than on `area` or its children (a
    // press on no UI at all counts as elsewhere). Widgets that hold focus or an open list use it.
    static bool pressedOutside(const SceneObject& area);

    float dragThreshold() const { return m_dragThreshold; }
    void setDragThreshold(float pixels) { m_dragThreshold = pixels < 0.0f ? 0.0f : pixels; }

    // The UI graphics under a screen point, topmost first.
    std::vector<UiRaycastHit> raycastAll(Vector2 screenPoint) const;
    // Whether any UI graphic lies under a screen point.
    bool isPointerOverUIAt(Vector2 screenPoint) const;
    // Whether the pointer (a touch's fingerId, -1 the mouse) is over a UI graphic in this frame.
    // A pointer not seen this frame is not over anything.
    bool isPointerOverUI(int pointerId = -1) const;

    // Reads the pointers and sends the events (the frame hook; tests may call it directly).
    void process();

private:
    enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };
    struct PointerInput {
        int id;
        Vector2 position;
        PointerPhase phase;
    };
    struct PointerState {
        Vector2 pressPosition;
        Vector2 lastPosition;
        Camera* pressCamera = nullptr;
        Ref<SceneObject> downTarget, upTarget, clickTarget, dragTarget;
        bool dragging = false;
        bool clickEligible = false;
    };

    struct CanvasEntry {
        Canvas* canvas;
        bool overlay;
        int layer;
        int order;
        float depth;
        size_t index;
    };

    void readPointers(std::vector<PointerInput>& out);
    void handle(const PointerInput& input);
    // raycastAll into `hits` (cleared first).
    void raycast(Vector2 screenPoint, std::vector<UiRaycastHit>& hits) const;

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    float m_dragThreshold = kDefaultDragThreshold;
    bool m_mouseWasHeld = false;
    Vector2 m_lastMouse;
    std::map<int, PointerState> m_pointers;
    std::vector<std::pair<int, bool>> m_overUI;  // per pointer seen this frame
    // Kept from frame to frame, so a pointer held still costs no allocation.
    ScratchBuffers<PointerInput> m_inputLists;
    mutable ScratchBuffers<UiRaycastHit> m_hitLists;
    mutable ScratchBuffers<CanvasEntry> m_canvasEntryLists;
    mutable ScratchBuffers<Canvas*> m_canvasLists;
    mutable ScratchBuffers<Graphic*> m_graphicLists;
};

}  // namespace platform
