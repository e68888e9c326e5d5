#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {

class SceneGraph;
class Transform;

namespace detail {
// Lets copies of components added with addComponent<T>() be made even when T is not registered.
void rememberComponentFactory(std::type_index type, std::unique_ptr<Component> (*factory)());
}  // namespace detail

// The game object: a name, an active flag, a layer, one transform (always the first component)
// and ordered components. Objects form a tree: an object owns its children, and the scene graph
// owns the roots. A live object belongs to a scene graph (made by SceneGraph::createObject,
// Scene::createObject or instantiate); an object constructed directly belongs to no graph and is
// inert: no lifecycle runs on it and no scene query sees it (template contents).
class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "New Game Object");
    ~SceneObject() override;

    SceneGraph* graph() const { return m_graph; }
    bool isLive() const { return m_graph != nullptr; }

    Transform& transform() const { return *m_transform; }
    SceneObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    SceneObject& child(size_t index) const { return *m_children.at(index); }
    SceneObject& root();

    bool activeSelf() const { return m_activeSelf; }
    // Active itself and every ancestor active, in a scene (inert objects are never active).
    bool activeInHierarchy() const { return isLive() && activeInTree(); }
    // Activation runs awake/onEnable (pre-order) inside the call, deactivation onDisable.
    void setActive(bool active);

    int layer() const { return m_layer; }
    void setLayer(int layer);  // 0..31; other values are clamped with a warning

    // "Root/Parent/Name".
    std::string path() const;

    // Every component in order, the transform first. Destroyed ones stay until teardown.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Queries skip destroyed components and match derived types.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // The object itself, then its descendants in pre-order; inactive objects are skipped unless
    // asked for. Disabled components are returned.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The object itself, then its ancestors.
    template <class T>
    T* getComponentInParent() const;

    // Attaches the component; on an active object its awake and onEnable run at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_default_constructible_v<T>) {
            static const bool remembered = (detail::rememberComponentFactory(
                                                std::type_index(typeid(T)),
                                                +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); }),
                                            true);
            (void)remembered;
        }
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        addComponent(std::move(owned));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component);

    // Builds inert trees (template contents): appends a child without any lifecycle. Throws
    // std::logic_error on a live object (live objects use Transform::setParent).
    void adoptChild(std::unique_ptr<SceneObject> child);

    // Kept across scene loads (set on roots by Scene::keepAcrossLoads).
    bool keptAcrossLoads() const { return m_kept; }

    // Pre-order walk over this object and its descendants (inactive and destroyed included).
    template <class F>
    void forEachInTree(F&& fn) const {
        fn(const_cast<SceneObject&>(*this));
        for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->forEachInTree(fn);
    }

private:
    friend class SceneGraph;
    friend class Transform;
    friend class Template;

    bool activeInTree() const;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    SceneGraph* m_graph = nullptr;          // not owned; null for inert objects
    SceneObject* m_parent = nullptr;        // not owned
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;       // m_components[0]
    bool m_activeSelf = true;
    bool m_kept = false;
    bool m_torn = false;                    // teardown has run its callbacks
    int m_layer = 0;
};

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : m_components) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (isDestroyed()) return;
    if (!includeInactive && !activeInTree()) return;
    for (const auto& c : m_components) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : m_children) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return gameObject().getComponent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return gameObject().getComponents<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject().getComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject().getComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject().getComponentInParent<T>();
}

}  // namespace platform
