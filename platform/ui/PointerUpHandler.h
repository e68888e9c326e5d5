#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Implemented by a component (a Behaviour) that wants pointer events from the event system:
// The pointer that went down on this object was released (wherever it is now).
// Only enabled behaviours on active objects are called.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& data) = 0;
};

}  // namespace platform
