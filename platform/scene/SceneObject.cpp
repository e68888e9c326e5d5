/*
 * Implements the tree and component bookkeeping of scene objects, plus the attachment and enable
 * logic of components. State changes are written to the object first, and only then is the owning
 * graph told, so its lifecycle hooks see the new state. Without a graph the same calls just record
 * the change.
 */
#include "platform/scene/SceneObject.h"

#include <stdexcept>

#include "platform/device/Log.h"
#include "platform/scene/NullObjectError.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace platform {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->m_owner = this;
    m_transform = transform.get();
    // Goes in before any other component can, which keeps the transform at index 0; addComponent
    // refuses a second one.
    m_components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, so a component destructor never sees a half-destroyed parent.
    m_children.clear();
    m_components.clear();
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

// Looks at flags only, not at the graph, so collectInChildren can also filter inert trees with it.
bool SceneObject::activeInTree() const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (!o->m_activeSelf) return false;
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (active == m_activeSelf) return;
    if (!m_graph || isDestroyed()) {
        m_activeSelf = active;
        return;
    }
    // Compares the effective state, not the flag: under an inactive parent both values are false,
    // so neither hook is called.
    bool was = activeInHierarchy();
    m_activeSelf = active;
    bool now = activeInHierarchy();
    if (was && !now) m_graph->onDeactivated(*this);
    if (!was && now) m_graph->onActivated(*this);
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warning("Layer " + std::to_string(layer) + " of '" + name() + "' is outside 0..31; clamped");
        // For example, -3 becomes 0 and 40 becomes 31.
        layer = layer < 0 ? 0 : 31;
    }
    m_layer = layer;
}

std::string SceneObject::path() const {
    std::string p = name();
    // Walks upward and prepends: "Mask", then "Room/Mask", then "Scene/Room/Mask".
    for (const SceneObject* o = m_parent; o; o = o->m_parent) p = o->name() + "/" + p;
    return p;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("addComponent: null component");
    if (component->m_owner) throw std::logic_error("addComponent: the component is attached already");
    if (dynamic_cast<Transform*>(component.get())) {
        throw std::logic_error("addComponent: an object has exactly one transform");
    }
    if (isDestroyed()) throw NullObjectError("addComponent on a destroyed object '" + name() + "'");
    component->m_owner = this;
    // Taken before the move below, which leaves `component` null.
    Component& ref = *component;
    m_components.push_back(std::move(component));
    if (m_graph) m_graph->onComponentAdded(ref);
    return ref;
}

void SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    // Both sides must be without a graph, since nothing here notifies one or sets the child's
    // m_graph.
    if (m_graph || child->m_graph) throw std::logic_error("adoptChild is for inert trees only");
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

// --- Component / Behaviour ------------------------------------------------------------------

SceneObject& Component::gameObject() const {
    if (!m_owner) throw std::logic_error("The component is not attached to an object");
    return *m_owner;
}

Transform& Component::transform() const { return gameObject().transform(); }

void Behaviour::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // The flag is already stored, so a behaviour enabled or disabled before being attached keeps
    // that setting.
    if (!isAttached() || isDestroyed()) return;
    SceneGraph* graph = gameObject().graph();
    if (!graph) return;
    if (enabled) {
        graph->onBehaviourEnabled(*this);
    } else {
        graph->onBehaviourDisabled(*this);
    }
}

}  // namespace platform
