#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Implemented by a component (a Behaviour) that wants pointer events from the event system:
// The dragging pointer was released.
// Only enabled behaviours on active objects are called.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& data) = 0;
};

}  // namespace platform
