/*
 * Keeps the tree of scene objects, dispatches the lifecycle callbacks of their behaviours and
 * loads scenes. The tree below m_roots owns the objects, while m_behaviours is a flat list of raw
 * pointers that is sorted on demand and copied before a walk. Flags on each behaviour (awoken,
 * onEnable called, started) decide which callbacks it may get, and they are set before the
 * callback runs. Destroying marks and counts; the memory is freed by the teardown, which repeats
 * while callbacks destroy more. Instantiating and scene loading both go through placeCopy(), which
 * clones, registers, attaches and then activates.
 */
#include "platform/scene/SceneGraph.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/NullObjectError.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Upper bound for repeated passes (start pass, teardown) so a behaviour that keeps creating
// work every pass cannot hang the frame.
constexpr int kMaxRepeats = 1000;

// Callers walk this list rather than m_components because a callback may add components and
// reallocate that vector.
void collectBehaviours(SceneObject& object, std::vector<Behaviour*>& out) {
    for (const auto& c : object.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    }
}

}  // namespace

// Resources and ProjectSettings are reached through static calls, so only the graph made for a
// runtime resets and reloads them; the constructor below leaves them alone.
SceneGraph::SceneGraph(Runtime& runtime) : m_runtime(&runtime), m_readOnlyDir(runtime.options().readOnlyDir) {
    Resources::reset();
    ProjectSettings::loadFrom(m_readOnlyDir);
}

SceneGraph::SceneGraph(std::string readOnlyDir) : m_readOnlyDir(std::move(readOnlyDir)) {}

SceneGraph::~SceneGraph() {
    // The runtime tears everything down (destroyAll) while its services still exist; whatever is
    // left now is freed without callbacks.
    m_deactivationListeners.clear();
    m_behaviours.clear();
    m_roots.clear();
    if (m_runtime) Resources::reset();
}

// --- lifecycle dispatch -----------------------------------------------------------------------

template <class F>
void SceneGraph::invoke(Behaviour& b, const char* call, F&& fn) {
    // A callback that throws is logged and swallowed, so the walk goes on to the next behaviour.
    // Callers set their flags first, so a failed awake or start counts as done and is not tried
    // again.
    try {
        fn();
    } catch (const std::exception& e) {
        std::string path = b.isAttached() ? b.gameObject().path() : std::string("<detached>");
        Log::error(ComponentRegistry::demangledName(typeid(e)) + " in " + ComponentRegistry::typeNameOf(b) + "." +
                   call + " on '" + path + "': " + e.what());
    } catch (...) {
        std::string path = b.isAttached() ? b.gameObject().path() : std::string("<detached>");
        Log::error(std::string("Unknown exception in ") + ComponentRegistry::typeNameOf(b) + "." + call + " on '" +
                   path + "'");
    }
}

// Appends and leaves the sorting to the next orderedBehaviours(), so cloning a large tree sorts
// once, not once per behaviour. A type missing from the registry keeps the execution order it
// already has.
void SceneGraph::registerBehaviour(Behaviour& b) {
    if (const ComponentType* type = ComponentRegistry::of(b)) b.m_executionOrder = type->executionOrder;
    m_behaviours.push_back(&b);
    m_behavioursDirty = true;
}

// Sorts by (execution order, instance id): behaviours with (10, id 3), (0, id 7) and (0, id 5)
// come out as ids 5, 7, 3. Erasing entries in the teardown keeps the order, so only registering
// sets the dirty flag.
void SceneGraph::orderedBehaviours(std::vector<Behaviour*>& out) {
    if (m_behavioursDirty) {
        std::stable_sort(m_behaviours.begin(), m_behaviours.end(), [](const Behaviour* a, const Behaviour* b) {
            if (a->m_executionOrder != b->m_executionOrder) return a->m_executionOrder < b->m_executionOrder;
            return a->instanceId() < b->instanceId();
        });
        m_behavioursDirty = false;
    }
    out.assign(m_behaviours.begin(), m_behaviours.end());
}

// Wakes a subtree that became active: awake once in a lifetime, onEnable once per activation,
// parent before children. A disabled behaviour still gets awake; its onEnable waits until it is
// enabled.
void SceneGraph::onActivated(SceneObject& object) {
    if (object.isDestroyed() || !object.activeInHierarchy()) return;
    std::vector<Behaviour*> behaviours;
    collectBehaviours(object, behaviours);
    for (Behaviour* b : behaviours) {
        // An earlier callback may have destroyed this behaviour or switched the object off. The
        // pointer itself is still valid, because destroy() frees nothing before the teardown.
        if (b->isDestroyed() || !object.activeInHierarchy()) continue;
        if (!b->m_awoken) {
            b->m_awoken = true;
            invoke(*b, "awake", [b] { b->awake(); });
        }
        if (b->m_enabled && !b->m_onEnableCalled && !b->isDestroyed() && object.activeInHierarchy()) {
            b->m_onEnableCalled = true;
            invoke(*b, "onEnable", [b] { b->onEnable(); });
        }
    }
    std::vector<SceneObject*> children;
    // Callbacks may create or move children, so the list is copied, and the parent test drops a
    // child that has moved elsewhere meanwhile.
    for (size_t i = 0; i < object.childCount(); ++i) children.push_back(&object.child(i));
    for (SceneObject* child : children) {
        if (child->m_parent == &object) onActivated(*child);
    }
}

// Expects the object to be inactive already. One that reads as active again, say because an
// onDisable switched it back on, ends the walk there.
void SceneGraph::onDeactivated(SceneObject& top) {
    // Walks what was active before: the subtree below `top` through objects active themselves.
    struct Walk {
        SceneGraph& graph;
        void run(SceneObject& object, bool isTop) {
            // A child that is switched off itself was inactive before too, so its subtree has
            // nothing to be told. The top is exempt, as its own flag may be what just changed.
            if (!isTop && !object.m_activeSelf) return;
            if (object.isDestroyed() || object.activeInHierarchy()) return;
            std::vector<Behaviour*> behaviours;
            collectBehaviours(object, behaviours);
            for (Behaviour* b : behaviours) {
                if (b->isDestroyed() || !b->m_onEnableCalled) continue;
                b->m_onEnableCalled = false;
                graph.invoke(*b, "onDisable", [b] { b->onDisable(); });
            }
            graph.notifyDeactivated(object);
            std::vector<SceneObject*> children;
            for (size_t i = 0; i < object.childCount(); ++i) children.push_back(&object.child(i));
            for (SceneObject* child : children) {
                if (child->m_parent == &object) run(*child, false);
            }
        }
    };
    Walk{*this}.run(top, true);
}

void SceneGraph::notifyDeactivated(SceneObject& object) {
    if (m_deactivationListeners.empty()) return;
    // Ids are copied and looked up again so that listeners may come and go during the round: a
    // removed one is skipped, a new one waits for the next notification.
    std::vector<int> ids;
    for (const auto& [id, fn] : m_deactivationListeners) ids.push_back(id);
    for (int id : ids) {
        auto it = m_deactivationListeners.find(id);
        if (it == m_deactivationListeners.end()) continue;
        auto fn = it->second;  // the listener may remove itself
        try {
            fn(object);
        } catch (const std::exception& e) {
            Log::error(std::string("Deactivation listener failed on '") + object.path() + "': " + e.what());
        }
    }
}

// A behaviour added to an active object gets awake and, if enabled, onEnable before this returns;
// start follows in a start pass. On an inactive object it is just registered, and onActivated()
// does the rest later.
void SceneGraph::onComponentAdded(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    registerBehaviour(*b);
    SceneObject& object = component.gameObject();
    if (!object.activeInHierarchy()) return;
    b->m_awoken = true;
    invoke(*b, "awake", [b] { b->awake(); });
    if (b->m_enabled && !b->m_onEnableCalled && !b->isDestroyed() && object.activeInHierarchy()) {
        b->m_onEnableCalled = true;
        invoke(*b, "onEnable", [b] { b->onEnable(); });
    }
}

void SceneGraph::onBehaviourEnabled(Behaviour& b) {
    if (b.m_onEnableCalled || !b.gameObject().activeInHierarchy()) return;
    // Can happen when an awake enables a sibling that onActivated() has not come to yet. awake
    // must still precede onEnable, and the flag keeps onActivated() from repeating it.
    if (!b.m_awoken) {
        b.m_awoken = true;
        invoke(b, "awake", [&b] { b.awake(); });
    }
    if (!b.m_enabled || b.isDestroyed() || !b.gameObject().activeInHierarchy()) return;
    b.m_onEnableCalled = true;
    invoke(b, "onEnable", [&b] { b.onEnable(); });
}

void SceneGraph::onBehaviourDisabled(Behaviour& b) {
    if (!b.m_onEnableCalled) return;
    b.m_onEnableCalled = false;
    invoke(b, "onDisable", [&b] { b.onDisable(); });
}

// Repeats until no enabled behaviour is left unstarted, so what a start() creates is started in
// the same call. If one behaviour's start instantiates a second, pass 0 starts the first, pass 1
// the second, and pass 2 finds an empty list and returns.
void SceneGraph::runStartPass() {
    for (int pass = 0; pass < kMaxRepeats; ++pass) {
        auto pending = m_behaviourSnapshots.lease();
        orderedBehaviours(*pending);
        std::erase_if(*pending, [](const Behaviour* b) { return b->isDestroyed() || !b->m_onEnableCalled || b->m_started; });
        if (pending->empty()) return;
        for (Behaviour* b : *pending) {
            if (b->isDestroyed() || !b->m_onEnableCalled || b->m_started) continue;
            b->m_started = true;
            invoke(*b, "start", [b] { b->start(); });
        }
    }
    Log::error("Start pass stopped after " + std::to_string(kMaxRepeats) + " repeats");
}

// Walks a snapshot, so a behaviour created during update() is not visited in this round; it also
// needs a start pass first, as m_started is required.
void SceneGraph::runUpdate() {
    auto behaviours = m_behaviourSnapshots.lease();
    orderedBehaviours(*behaviours);
    for (Behaviour* b : *behaviours) {
        if (b->isDestroyed() || !b->m_onEnableCalled || !b->m_started) continue;
        invoke(*b, "update", [b] { b->update(); });
    }
}

void SceneGraph::runLateUpdate() {
    auto behaviours = m_behaviourSnapshots.lease();
    orderedBehaviours(*behaviours);
    for (Behaviour* b : *behaviours) {
        if (b->isDestroyed() || !b->m_onEnableCalled || !b->m_started) continue;
        invoke(*b, "lateUpdate", [b] { b->lateUpdate(); });
    }
}

// Unlike update, the focus and pause messages do not wait for start(): it is enough that onEnable
// was called.
void SceneGraph::sendApplicationFocus(bool focus) {
    auto behaviours = m_behaviourSnapshots.lease();
    orderedBehaviours(*behaviours);
    for (Behaviour* b : *behaviours) {
        if (b->isDestroyed() || !b->m_onEnableCalled) continue;
        invoke(*b, "onApplicationFocus", [b, focus] { b->onApplicationFocus(focus); });
    }
}

void SceneGraph::sendApplicationPause(bool pause) {
    auto behaviours = m_behaviourSnapshots.lease();
    orderedBehaviours(*behaviours);
    for (Behaviour* b : *behaviours) {
        if (b->isDestroyed() || !b->m_onEnableCalled) continue;
        invoke(*b, "onApplicationPause", [b, pause] { b->onApplicationPause(pause); });
    }
}

// Requires awake but not onEnable, so disabled behaviours and those on inactive objects hear of
// the quit as well.
void SceneGraph::sendApplicationQuit() {
    auto behaviours = m_behaviourSnapshots.lease();
    orderedBehaviours(*behaviours);
    for (Behaviour* b : *behaviours) {
        if (b->isDestroyed() || !b->m_awoken) continue;
        invoke(*b, "onApplicationQuit", [b] { b->onApplicationQuit(); });
    }
}

int SceneGraph::addDeactivationListener(std::function<void(SceneObject&)> listener) {
    int id = m_nextListenerId++;
    m_deactivationListeners.emplace(id, std::move(listener));
    return id;
}

void SceneGraph::removeDeactivationListener(int id) { m_deactivationListeners.erase(id); }

// --- destruction --------------------------------------------------------------------------------

void SceneGraph::destroy(Object& target) {
    // Destroying twice does nothing more, so listeners are not told again and the pending count is
    // not raised.
    if (target.isDestroyed()) return;
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        // The teardown walks this graph's own roots and would not find a foreign object, so that
        // tree is marked without raising the count.
        if (object->graph() != this) {
            object->forEachInTree([](SceneObject& o) {
                for (const auto& c : o.components()) c->markDestroyed();
                o.markDestroyed();
            });
            return;
        }
        // Listeners are called after the whole tree is marked, so they see the children and
        // components as destroyed too. Objects destroyed earlier are left out.
        std::vector<SceneObject*> marked;
        object->forEachInTree([&marked](SceneObject& o) {
            if (o.isDestroyed()) return;
            for (const auto& c : o.components()) c->markDestroyed();
            o.markDestroyed();
            marked.push_back(&o);
        });
        ++m_pendingDestroy;
        for (SceneObject* o : marked) notifyDeactivated(*o);
        return;
    }
    if (auto* component = dynamic_cast<Component*>(&target)) {
        // The other code relies on an object having its transform: cloneTree() dereferences
        // m_transform and takes component 0 to be it.
        if (dynamic_cast<Transform*>(component)) {
            Log::error("A transform cannot be destroyed; destroy its object instead ('" +
                       (component->isAttached() ? component->gameObject().path() : std::string()) + "')");
            return;
        }
        component->markDestroyed();
        if (component->isAttached() && component->gameObject().graph() == this) ++m_pendingDestroy;
        return;
    }
    target.markDestroyed();
}

// A pass zeroes the count before it runs callbacks, so whatever they destroy raises it again and
// is handled by a further pass of the same call, up to kMaxRepeats.
void SceneGraph::runTeardown() {
    for (int pass = 0; pass < kMaxRepeats && m_pendingDestroy > 0; ++pass) tearDownPending();
}

void SceneGraph::tearDownPending() {
    m_pendingDestroy = 0;
    // Everything destroyed, in scene pre-order.
    std::vector<Behaviour*> dying;
    std::vector<SceneObject*> topObjects;           // destroyed objects whose parent lives on
    std::vector<Component*> looseComponents;       // destroyed components of living objects
    struct Collect {
        std::vector<Behaviour*>& dying;
        std::vector<SceneObject*>& topObjects;
        std::vector<Component*>& loose;
        // Takes the highest destroyed object of each branch, since freeing it frees everything
        // below. With a living root, its destroyed child A and A's child B, topObjects gets A
        // alone, while the behaviours of both A and B go into `dying`.
        void run(SceneObject& o, bool parentDestroyed) {
            bool destroyed = o.isDestroyed();
            if (destroyed && !parentDestroyed) topObjects.push_back(&o);
            for (const auto& c : o.components()) {
                if (!c->isDestroyed()) continue;
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->m_destroyHandled) dying.push_back(b);
                if (!destroyed) loose.push_back(c.get());
            }
            for (size_t i = 0; i < o.childCount(); ++i) run(o.child(i), destroyed);
        }
    };
    Collect collect{dying, topObjects, looseComponents};
    for (size_t i = 0; i < m_roots.size(); ++i) collect.run(*m_roots[i], false);

    for (Behaviour* b : dying) b->m_destroyHandled = true;
    // All onDisable calls of the batch come before its first onDestroy, so an onDisable can still
    // use other dying behaviours before they clean up.
    for (Behaviour* b : dying) {
        if (!b->m_onEnableCalled) continue;
        b->m_onEnableCalled = false;
        invoke(*b, "onDisable", [b] { b->onDisable(); });
    }
    for (Behaviour* b : dying) {
        if (!b->m_awoken) continue;
        invoke(*b, "onDestroy", [b] { b->onDestroy(); });
    }

    // Free them. Anything added under a dying object during the callbacks goes with it.
    std::unordered_set<const Behaviour*> freed;
    for (SceneObject* o : topObjects) {
        o->forEachInTree([&freed](SceneObject& x) {
            for (const auto& c : x.components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) freed.insert(b);
            }
        });
    }
    for (Component* c : looseComponents) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) freed.insert(b);
    }
    // The raw pointers must leave m_behaviours before the owners below free the memory, or the
    // next walk would touch dead objects.
    std::erase_if(m_behaviours, [&freed](Behaviour* b) { return freed.count(b) > 0; });
    for (Component* c : looseComponents) {
        auto& list = c->gameObject().m_components;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (SceneObject* o : topObjects) detach(*o);  // the returned owner frees the subtree
}

// Empties the scene, kept roots included. An onDestroy may create new roots, so passes go on until
// none is left or the limit is hit; scene requests made on the way are dropped at the end.
void SceneGraph::destroyAll() {
    for (int pass = 0; pass < kMaxRepeats && !m_roots.empty(); ++pass) {
        std::vector<SceneObject*> roots;
        for (const auto& r : m_roots) roots.push_back(r.get());
        for (SceneObject* r : roots) {
            if (r->isDestroyed()) {
                ++m_pendingDestroy;  // make sure it is torn down in this pass
            } else {
                destroy(*r);
            }
        }
        runTeardown();
    }
    m_pendingScene.clear();
}

// --- tree edits ---------------------------------------------------------------------------------

std::unique_ptr<SceneObject> SceneGraph::detach(SceneObject& object) {
    // Roots are owned by m_roots, other objects by their parent. Nothing is unregistered from
    // m_behaviours here, so a caller that lets the result die must do that first, as
    // tearDownPending() does.
    auto& list = object.m_parent ? object.m_parent->m_children : m_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            list.erase(it);
            object.m_parent = nullptr;
            return owned;
        }
    }
    throw std::logic_error("SceneGraph::detach: '" + object.name() + "' is not in this scene");
}

void SceneGraph::attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    object->m_parent = parent;
    if (parent) {
        parent->m_children.push_back(std::move(object));
    } else {
        // The mark may be left over from an earlier time as a root; keepAcrossLoads() has to be
        // called again.
        object->m_kept = false;
        m_roots.push_back(std::move(object));
    }
}

SceneObject& SceneGraph::adoptRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    attach(std::move(object), nullptr);
    return ref;
}

SceneObject& SceneGraph::createObject(std::string name, Transform* parent) {
    if (parent && parent->gameObject().graph() != this) {
        throw std::logic_error("createObject: the parent belongs to another scene");
    }
    if (parent && parent->isDestroyed()) throw NullObjectError("createObject: the parent was destroyed");
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->m_graph = this;
    SceneObject& ref = *object;
    attach(std::move(object), parent ? &parent->gameObject() : nullptr);
    return ref;
}

std::unique_ptr<SceneObject> SceneGraph::cloneTree(const SceneObject& original, ObjectRemap& remap,
                                                   std::vector<std::pair<const Component*, Component*>>& pairs) {
    // Copies the structure and records each original with its copy in `remap`. Field copying is
    // put off through `pairs`, because a component on the root may refer to a child that is not
    // cloned yet.
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->m_activeSelf = original.m_activeSelf;
    copy->m_layer = original.m_layer;
    Transform& t = *copy->m_transform;
    const Transform& src = *original.m_transform;
    t.copyLocalValues(src);
    remap[&original] = copy.get();
    remap[&src] = &t;
    // Starts at 1 because component 0 is the transform, which the new object already has and which
    // took its values from copyLocalValues().
    for (size_t i = 1; i < original.m_components.size(); ++i) {
        const Component& c = *original.m_components[i];
        if (c.isDestroyed()) continue;
        std::unique_ptr<Component> made = ComponentRegistry::createLike(c);
        if (!made) {
            Log::warning("Component " + ComponentRegistry::typeNameOf(c) + " on '" + original.path() +
                         "' is not registered and was not copied");
            continue;
        }
        made->m_owner = copy.get();
        if (auto* b = dynamic_cast<Behaviour*>(made.get())) {
            b->m_enabled = static_cast<const Behaviour&>(c).m_enabled;
        }
        remap[&c] = made.get();
        pairs.emplace_back(&c, made.get());
        copy->m_components.push_back(std::move(made));
    }
    for (const auto& child : original.m_children) {
        if (child->isDestroyed()) continue;
        copy->adoptChild(cloneTree(*child, remap, pairs));
    }
    return copy;
}

SceneObject& SceneGraph::placeCopy(const SceneObject& original, Transform* parent, bool rename) {
    if (original.isDestroyed()) throw NullObjectError("The object to instantiate was destroyed");
    if (parent && parent->gameObject().graph() != this) {
        throw std::logic_error("instantiate: the parent belongs to another scene");
    }
    if (parent && parent->isDestroyed()) throw NullObjectError("instantiate: the parent was destroyed");
    // The order matters: the whole tree is cloned, fields are copied with a complete remap,
    // behaviours are registered, the tree is attached and only then activated. awake can thus rely
    // on its fields and its parents, and in an active copy it has run before the caller gets the
    // reference.
    ObjectRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<SceneObject> copy = cloneTree(original, remap, pairs);
    for (auto& [src, dst] : pairs) {
        if (const ComponentType* type = ComponentRegistry::of(*src)) type->copyFields(*dst, *src, remap);
    }
    if (rename) copy->setName(original.name() + "(Clone)");
    SceneObject& ref = *copy;
    copy->forEachInTree([this](SceneObject& o) {
        o.m_graph = this;
        for (const auto& c : o.m_components) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) registerBehaviour(*b);
        }
    });
    attach(std::move(copy), parent ? &parent->gameObject() : nullptr);
    onActivated(ref);
    return ref;
}

SceneObject& SceneGraph::instantiate(const SceneObject& original, Transform* parent) {
    return placeCopy(original, parent, true);
}

SceneObject& SceneGraph::instantiate(const Template& original, Transform* parent) {
    if (original.isDestroyed()) throw NullObjectError("The template to instantiate was destroyed");
    return placeCopy(original.root(), parent, true);
}

// --- scenes ----------------------------------------------------------------------------------------

void SceneGraph::requestSceneLoad(std::string name) { m_pendingScene = std::move(name); }

void SceneGraph::keepAcrossLoads(SceneObject& object) {
    // The mark goes on the root because a load destroys whole roots: keeping a grandchild keeps
    // everything under the same root.
    if (object.graph() != this || object.isDestroyed()) return;
    object.root().m_kept = true;
}

std::vector<std::unique_ptr<Template>> SceneGraph::readSceneFile(const std::string& name, bool& ok) {
    // `ok` tells an unusable file from an empty scene: a missing or malformed file gives false, a
    // JSON object without "objects" gives true and an empty list. A bad entry inside the array is
    // skipped and leaves it true.
    ok = false;
    std::vector<std::unique_ptr<Template>> out;
    std::string path = m_readOnlyDir + "/scenes/" + name + ".scene.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Scene '" + name + "' not found: " + path);
        return out;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string why;
    const std::optional<json::Value> parsed = json::parse(buffer.str(), &why);
    if (!parsed || !parsed->is_object()) {
        Log::error("Scene file is not a JSON object: " + path + (parsed ? "" : " (" + why + ")"));
        return out;
    }
    const json::Value& doc = *parsed;
    auto objects = doc.find("objects");
    if (objects != doc.end() && !objects->is_array()) {
        Log::error("Scene file has no \"objects\" array: " + path);
        return out;
    }
    ok = true;
    if (objects == doc.end()) return out;
    Template::AssetLookup lookup = Resources::assetLookup();
    for (const auto& value : *objects) {
        std::string error;
        std::string objectName = value.is_object() && value.contains("name") && value["name"].is_string()
                                     ? value["name"].get<std::string>()
                                     : std::string("Object");
        auto tpl = Template::fromValue(value, objectName, lookup, &error);
        if (!tpl) {
            Log::error("Scene '" + name + "': skipped an object: " + error);
            continue;
        }
        out.push_back(std::move(tpl));
    }
    return out;
}

void SceneGraph::loadSceneNow(const std::string& name) {
    bool ok = false;
    auto templates = readSceneFile(name, ok);
    if (!ok) return;
    m_sceneName = name;
    // Each object is attached and awoken before the next is copied, so an awake can find objects
    // from earlier in the file but not later ones.
    for (const auto& tpl : templates) placeCopy(tpl->root(), nullptr, false);
}

bool SceneGraph::applyPendingSceneLoad() {
    if (m_pendingScene.empty()) return false;
    std::string name = std::move(m_pendingScene);
    // A moved-from string has no certain content, so it is emptied explicitly. Doing it here also
    // lets a request made by a teardown callback below survive until the next call.
    m_pendingScene.clear();
    bool ok = false;
    auto templates = readSceneFile(name, ok);
    if (!ok) return false;  // the current scene stays
    std::vector<SceneObject*> roots;
    for (const auto& r : m_roots) roots.push_back(r.get());
    for (SceneObject* r : roots) {
        if (!r->m_kept) destroy(*r);
    }
    // The old scene gets its onDisable and onDestroy, still under the old scene name, before the
    // first awake of the new one.
    runTeardown();
    m_sceneName = name;
    for (const auto& tpl : templates) placeCopy(tpl->root(), nullptr, false);
    return true;
}

// --- queries ----------------------------------------------------------------------------------------

SceneObject* SceneGraph::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') == std::string_view::npos) {
        SceneObject* found = nullptr;
        struct Search {
            std::string_view name;
            SceneObject*& found;
            void run(SceneObject& o) {
                // An inactive object hides its whole subtree. The search runs depth first in root
                // order, so an early deep match wins over a shallower one further on.
                if (found || o.isDestroyed() || !o.activeInHierarchy()) return;
                if (o.name() == name) {
                    found = &o;
                    return;
                }
                for (size_t i = 0; i < o.childCount() && !found; ++i) run(o.child(i));
            }
        };
        Search search{nameOrPath, found};
        for (size_t i = 0; i < m_roots.size() && !found; ++i) search.run(*m_roots[i]);
        return found;
    }
    std::string_view path = nameOrPath;
    // "/UI/Panel" and "UI/Panel" both give the segments UI and Panel. A trailing slash adds an
    // empty segment, which only an object with an empty name matches.
    if (path.front() == '/') path.remove_prefix(1);
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    struct PathSearch {
        const std::vector<std::string_view>& segments;
        SceneObject* run(SceneObject& o, size_t index) {
            if (o.isDestroyed() || !o.activeInHierarchy() || o.name() != segments[index]) return nullptr;
            if (index + 1 == segments.size()) return &o;
            // A dead end returns here and the next child is tried, so with two siblings of one
            // name, a path that fails under the first can still succeed under the second.
            for (size_t i = 0; i < o.childCount(); ++i) {
                if (SceneObject* r = run(o.child(i), index + 1)) return r;
            }
            return nullptr;
        }
    };
    PathSearch search{segments};
    for (const auto& r : m_roots) {
        if (SceneObject* found = search.run(*r, 0)) return found;
    }
    return nullptr;
}

}  // namespace platform
