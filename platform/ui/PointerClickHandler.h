#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Implemented by a component (a Behaviour) that wants pointer events from the event system:
// The pointer went down and was released over this object without dragging.
// Only enabled behaviours on active objects are called.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& data) = 0;
};

}  // namespace platform
