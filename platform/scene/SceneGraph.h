#pragma once

// CONTRACT (the runtime calls exactly these; the scene library owns the implementation and may
// add members, but keep these signatures).

#include <functional>
#include <string>

namespace platform {

class Runtime;
class SceneObject;

// Every scene object of one runtime, and the lifecycle dispatch over them.
class SceneGraph {
public:
    explicit SceneGraph(Runtime& runtime);
    ~SceneGraph();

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
};

}  // namespace platform
