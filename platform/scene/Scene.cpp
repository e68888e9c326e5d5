/*
 * Forwards the static scene calls to a scene graph, by default the one of the current runtime.
 * Calls that take an object or a parent prefer the graph it lives in, so work on another graph
 * stays there. The free instantiate and destroy functions make that choice, and the static members
 * of the same names delegate to them.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// The graph a target lives in, if any.
SceneGraph* graphOf(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) return o->graph();
    // A detached component has no object to ask, so destroy() below just marks it.
    if (auto* c = dynamic_cast<Component*>(&target)) return c->isAttached() ? c->gameObject().graph() : nullptr;
    return nullptr;
}

}  // namespace

SceneGraph& Scene::graph() { return Runtime::current().scene(); }

SceneObject* Scene::find(std::string_view nameOrPath) { return graph().find(nameOrPath); }
void Scene::load(const std::string& name) { graph().requestSceneLoad(name); }
void Scene::keepAcrossLoads(SceneObject& object) {
    if (SceneGraph* g = object.graph()) g->keepAcrossLoads(object);
}
const std::string& Scene::name() { return graph().sceneName(); }
SceneObject& Scene::createObject(std::string name, Transform* parent) {
    SceneGraph& g = parent && parent->gameObject().graph() ? *parent->gameObject().graph() : graph();
    return g.createObject(std::move(name), parent);
}
SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent) {
    return platform::instantiate(original, parent);
}
SceneObject& Scene::instantiate(const Template& original, Transform* parent) {
    return platform::instantiate(original, parent);
}
void Scene::destroy(Object& target) { platform::destroy(target); }

SceneObject& instantiate(const SceneObject& original, Transform* parent) {
    // The parent decides before the original, since a graph refuses to instantiate under a parent
    // from another graph.
    SceneGraph* g = parent ? parent->gameObject().graph() : original.graph();
    return (g ? *g : Scene::graph()).instantiate(original, parent);
}

SceneObject& instantiate(const Template& original, Transform* parent) {
    SceneGraph* g = parent ? parent->gameObject().graph() : nullptr;
    return (g ? *g : Scene::graph()).instantiate(original, parent);
}

void destroy(Object& target) {
    if (SceneGraph* g = graphOf(target)) {
        g->destroy(target);
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        // No teardown will reach a tree without a graph, so it is marked throughout and gets no
        // callbacks here.
        o->forEachInTree([](SceneObject& x) {
            for (const auto& c : x.components()) c->markDestroyed();
            x.markDestroyed();
        });
        return;
    }
    target.markDestroyed();
}

}  // namespace platform
