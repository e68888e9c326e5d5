#pragma once

#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class SceneObject;
class Transform;

// Something attached to a scene object. Owned by its object (in the object's component list);
// the owner pointer is set when it is added and never changes.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // The object this component is attached to. Throws std::logic_error when not attached yet.
    SceneObject& gameObject() const;
    Transform& transform() const;
    bool isAttached() const { return m_owner != nullptr; }

    // Shortcuts to the owner's queries (see SceneObject).
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

private:
    friend class SceneObject;
    friend class SceneGraph;
    SceneObject* m_owner = nullptr;
};

}  // namespace platform

// The query templates need the complete object type.
#include "platform/scene/SceneObject.h"
