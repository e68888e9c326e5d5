#pragma once

// CONTRACT (the runtime calls exactly these; the scene library owns the implementation and may
// add members, but keep these signatures).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/ScratchBuffers.h"

namespace platform {

class Runtime;
class SceneObject;
class Template;
class Transform;

// Every scene object of one runtime, and the lifecycle dispatch over them. The graph owns the
// root objects (in creation order); each object owns its children.
class SceneGraph {
public:
    explicit SceneGraph(Runtime& runtime);
    // A graph with no runtime (unit tests of the scene library): scene files are read from
    // <readOnlyDir>/scenes/.
    explicit SceneGraph(std::string readOnlyDir);
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // Instantiates the roots of scenes/<name>.scene.json (from the read-only folder) now; they
    // start in the next start pass. Used by Runtime::startup for the start scene.
    void loadSceneNow(const std::string& name);

    void runStartPass();    // repeats until nothing is pending
    void runUpdate();
    void runLateUpdate();
    void sendApplicationFocus(bool focus);
    void sendApplicationPause(bool pause);
    void sendApplicationQuit();

    // Destroyed objects: onDisable for those enabled and active, then onDestroy for awoken ones,
    // both in pre-order; then they leave their parents and are freed.
    void runTeardown();
    // A scene load requested with Scene::load: tears down what is not kept, instantiates the new
    // roots. Returns true when a load happened (the runtime then resets timeSinceSceneLoad).
    bool applyPendingSceneLoad();
    // At quit or runtime destruction: destroys and tears down every object.
    void destroyAll();

    // Called for every object that stops being active in the hierarchy or is destroyed
    // (routines of behaviours on it stop).
    int addDeactivationListener(std::function<void(SceneObject&)> listener);
    void removeDeactivationListener(int id);

    // --- objects ---------------------------------------------------------------------------
    // A new active object with only a transform, as the last child of `parent` (or last root).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // Deep copies (children and components in order; only registered fields are copied, and
    // references into the copied tree point to the copies). The copy is named original +
    // "(Clone)", keeps activeSelf, and its awake/onEnable run inside the call.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const Template& original, Transform* parent = nullptr);
    // Marks a scene object (with its subtree) or a component destroyed at once; the teardown
    // phase runs onDisable/onDestroy and frees it. Other objects are only marked destroyed.
    void destroy(Object& target);

    // Acts in the next teardown phase (see applyPendingSceneLoad).
    void requestSceneLoad(std::string name);
    bool hasPendingSceneLoad() const { return !m_pendingScene.empty(); }
    // The root of `object` survives scene loads.
    void keepAcrossLoads(SceneObject& object);
    // Name of the last loaded scene ("" before any).
    const std::string& sceneName() const { return m_sceneName; }

    // --- queries (roots in creation order, then pre-order; destroyed objects skipped) --------
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
    // The first object active in the hierarchy with that name; a name with "/" is a path from
    // a root ("Scene/Room/RoomMask"). nullptr when none.
    SceneObject* find(std::string_view nameOrPath) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        findObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), for a walk that keeps its buffer from frame to frame.
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const auto& r : m_roots) r->collectInChildren(out, includeInactive, false);
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& r : m_roots) {
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    Runtime* runtime() const { return m_runtime; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    // Lifecycle entry points used by objects, components and behaviours.
    void onActivated(SceneObject& top);      // became active in the hierarchy
    void onDeactivated(SceneObject& top);    // stopped being active in the hierarchy
    void onComponentAdded(Component& component);
    void onBehaviourEnabled(Behaviour& behaviour);
    void onBehaviourDisabled(Behaviour& behaviour);

    SceneObject& adoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    void attach(std::unique_ptr<SceneObject> object, SceneObject* parent);
    // Copies a tree as inert objects (registered fields not yet copied); fills the remap and the
    // (original, copy) component pairs.
    std::unique_ptr<SceneObject> cloneTree(const SceneObject& original, std::map<const Object*, Object*>& remap,
                                           std::vector<std::pair<const Component*, Component*>>& pairs);
    SceneObject& placeCopy(const SceneObject& original, Transform* parent, bool rename);
    void registerBehaviour(Behaviour& behaviour);
    void notifyDeactivated(SceneObject& object);
    // The live behaviours in update order (execution order, then creation), copied into `out`:
    // a walk over the copy is not disturbed by behaviours added or removed meanwhile.
    void orderedBehaviours(std::vector<Behaviour*>& out);
    void tearDownPending();
    std::vector<std::unique_ptr<Template>> readSceneFile(const std::string& name, bool& ok);

    template <class F>
    void invoke(Behaviour& b, const char* call, F&& fn);

    Runtime* m_runtime = nullptr;  // not owned; null for a standalone graph
    std::string m_readOnlyDir;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Behaviour*> m_behaviours;  // live behaviours, not owned
    ScratchBuffers<Behaviour*> m_behaviourSnapshots;  // the walks' copies of m_behaviours
    bool m_behavioursDirty = false;
    int m_pendingDestroy = 0;
    std::string m_pendingScene;
    std::string m_sceneName;
    std::map<int, std::function<void(SceneObject&)>> m_deactivationListeners;
    int m_nextListenerId = 1;
};

}  // namespace platform
