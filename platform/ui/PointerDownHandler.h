#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Implemented by a component (a Behaviour) that wants pointer events from the event system:
// A pointer went down over this object (or a child that does not handle it).
// Only enabled behaviours on active objects are called.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& data) = 0;
};

}  // namespace platform
