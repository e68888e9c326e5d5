#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace testsupport {

// Makes `o` a rect that covers its parent's whole rect.
inline void Stretch(platform::SceneObject& o) {
    platform::Transform& t = o.transform();
    t.makeRect();
    t.setAnchorMin({0.0f, 0.0f});
    t.setAnchorMax({1.0f, 1.0f});
    t.setAnchoredPosition({0.0f, 0.0f});
    t.setSizeDelta({0.0f, 0.0f});
}

}  // namespace testsupport
