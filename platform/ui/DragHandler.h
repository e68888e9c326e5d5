#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Implemented by a component (a Behaviour) that wants pointer events from the event system:
// The dragging pointer moved this frame.
// Only enabled behaviours on active objects are called.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& data) = 0;
};

}  // namespace platform
