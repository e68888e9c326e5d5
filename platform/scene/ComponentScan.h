#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// Looks through the live (not destroyed) components of one object that are a T, in order, as
// SceneObject::getComponents<T>() lists them but without making the list: for lookups that run
// for every graphic or sprite of every frame. The callbacks must not add or remove components.

// Calls fn(T&) for each.
template <class T, class F>
void forEachComponent(const SceneObject& object, F&& fn) {
    for (const auto& c : object.components()) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    }
}

// The first for which pred(const T&) holds; nullptr when none does.
template <class T, class P>
T* firstComponent(const SceneObject& object, P&& pred) {
    for (const auto& c : object.components()) {
        if (c->isDestroyed()) continue;
        auto* t = dynamic_cast<T*>(c.get());
        if (t != nullptr && pred(static_cast<const T&>(*t))) return t;
    }
    return nullptr;
}

}  // namespace platform
