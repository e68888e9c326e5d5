#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Template;
class Transform;

// The scene facade over the current runtime's scene graph.
class Scene {
public:
    static SceneGraph& graph();  // Runtime::current().scene()

    // First object active in the hierarchy named so, or a "/" path from a root; nullptr if none.
    static SceneObject* find(std::string_view nameOrPath);
    // Loads scenes/<name>.scene.json in the teardown phase of this frame.
    static void load(const std::string& name);
    // The object's root is kept across scene loads.
    static void keepAcrossLoads(SceneObject& object);
    static const std::string& name();

    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        return graph().findObjectsOfType<T>(includeInactive);
    }
    template <class T>
    static T* findObjectOfType(bool includeInactive = false) {
        return graph().findObjectOfType<T>(includeInactive);
    }

    static SceneObject& createObject(std::string name, Transform* parent = nullptr);
    static SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    static SceneObject& instantiate(const Template& original, Transform* parent = nullptr);
    static void destroy(Object& target);
};

// Deep copy of a live object (into its own graph) or of a template (into the current scene).
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& instantiate(const Template& original, Transform* parent = nullptr);
// A scene object or component: destroyed at once, torn down in the teardown phase. Any other
// object (an asset) is only marked destroyed; its owner frees it.
void destroy(Object& target);

}  // namespace platform
