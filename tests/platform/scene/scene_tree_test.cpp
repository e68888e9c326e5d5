/*
 * Checks how a scene graph answers queries and drives its behaviours: typed component lookups,
 * path searches, handles, the start and update passes, and deactivation listeners. Tests build a
 * small tree in a SceneGraph of their own and compare the names or pointers that come back.
 * Destruction has two steps: queries and handles stop seeing the target at once, while the object
 * itself stays listed until runTeardown. Behaviours that take part in the passes write to a vector
 * owned by the test, so the order of calls can be compared as a list of strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// A base and a derived behaviour, so that a query for Graphic can be seen to return an Image as
// well, and a query for Image to leave out a plain Graphic.
struct Graphic : Behaviour {};
struct Image : Graphic {};

// Keeps the order of the result, so one comparison checks both which components were found and the
// order of the walk.
std::vector<std::string> owners(const std::vector<Graphic*>& found) {
    std::vector<std::string> names;
    for (Graphic* g : found) names.push_back(g->gameObject().name());
    return names;
}

// Root [Image] > A (inactive) [Graphic], B [Image, disabled] > C [Graphic]
struct QueryTree {
    // Must stay the first member: members are initialised in declaration order, and the references
    // below are made by calls on this graph.
    SceneGraph graph{std::string()};
    SceneObject& root = graph.createObject("Root");
    SceneObject& a = graph.createObject("A", &root.transform());
    SceneObject& b = graph.createObject("B", &root.transform());
    SceneObject& c = graph.createObject("C", &b.transform());
    QueryTree() {
        root.addComponent<Image>();
        a.addComponent<Graphic>();
        a.setActive(false);
        b.addComponent<Image>().setEnabled(false);
        c.addComponent<Graphic>();
    }
};

TEST(SceneTree, ComponentQueries) {
    QueryTree t;
    using Names = std::vector<std::string>;
    EXPECT_EQ(owners(t.root.getComponents<Graphic>()), Names{"Root"}) << "derived types match";
    EXPECT_EQ(t.root.getComponent<Image>(), t.root.getComponent<Graphic>());
    EXPECT_EQ(t.c.getComponent<Image>(), nullptr);

    // The outer parentheses are needed because the preprocessor would split the macro arguments at
    // the commas inside the braces.
    EXPECT_EQ(owners(t.root.getComponentsInChildren<Graphic>()), (Names{"Root", "B", "C"}))
        << "inactive objects skipped, disabled components returned";
    EXPECT_EQ(owners(t.root.getComponentsInChildren<Graphic>(true)), (Names{"Root", "A", "B", "C"}))
        << "pre-order with inactive objects";
    // The search begins at A itself, and A is inactive, so without the flag even its own Graphic
    // is not returned.
    EXPECT_EQ(t.a.getComponentInChildren<Graphic>(), nullptr);
    ASSERT_NE(t.a.getComponentInChildren<Graphic>(true), nullptr);
    EXPECT_EQ(t.b.getComponentInChildren<Graphic>()->gameObject().name(), "B") << "the object itself first";

    // C holds only a plain Graphic, which is not an Image, so the search climbs to B and stops
    // there before it reaches Root.
    EXPECT_EQ(t.c.getComponentInParent<Image>(), t.b.getComponent<Image>()) << "nearest ancestor, disabled too";
    EXPECT_EQ(t.c.getComponentInParent<Graphic>(), t.c.getComponent<Graphic>()) << "the object itself first";

    EXPECT_EQ(owners(t.graph.findObjectsOfType<Graphic>()), (Names{"Root", "B", "C"}));
    EXPECT_EQ(owners(t.graph.findObjectsOfType<Graphic>(true)), (Names{"Root", "A", "B", "C"}));
    EXPECT_EQ(t.graph.findObjectOfType<Image>(), t.root.getComponent<Image>());

    // Destroys just the component; C stays in the tree. The later destroy of B takes an object
    // together with everything below it.
    t.graph.destroy(*t.c.getComponent<Graphic>());
    EXPECT_EQ(owners(t.root.getComponentsInChildren<Graphic>()), (Names{"Root", "B"})) << "destroyed skipped";
    t.graph.destroy(t.b);
    EXPECT_EQ(owners(t.graph.findObjectsOfType<Graphic>()), Names{"Root"});
}

TEST(SceneTree, TransformFindTriesEveryMatchingChild) {
    SceneGraph g{std::string()};
    SceneObject& root = g.createObject("Root");
    SceneObject& a1 = g.createObject("A", &root.transform());
    // Shares its name with a1, so a search that settled on the first A would see only X and never
    // reach B.
    SceneObject& a2 = g.createObject("A", &root.transform());
    g.createObject("X", &a1.transform());
    SceneObject& b = g.createObject("B", &a2.transform());
    a2.setActive(false);

    EXPECT_EQ(root.transform().find("A/B"), &b.transform()) << "B sits under the second A, which is inactive";
    EXPECT_EQ(root.transform().find("A"), &a1.transform());
    // X does exist under the first A, so it is the trailing slash that makes the lookup fail; it
    // is not ignored.
    EXPECT_EQ(root.transform().find("A/X/"), nullptr);
    EXPECT_EQ(root.transform().find("B"), nullptr) << "direct children only";
    EXPECT_EQ(root.transform().find(""), nullptr);
}

TEST(SceneTree, SceneFindSkipsInactiveAndResolvesPaths) {
    SceneGraph g{std::string()};
    // Created before the active Target, so that the search has an inactive object of the same name
    // to pass over.
    SceneObject& hidden = g.createObject("Target");
    hidden.setActive(false);
    SceneObject& scene = g.createObject("Scene");
    SceneObject& room1 = g.createObject("Room", &scene.transform());
    SceneObject& mask1 = g.createObject("RoomMask", &room1.transform());
    SceneObject& room2 = g.createObject("Room", &scene.transform());
    SceneObject& mask2 = g.createObject("RoomMask", &room2.transform());
    SceneObject& target = g.createObject("Target", &room2.transform());

    EXPECT_EQ(g.find("Target"), &target) << "the inactive root is skipped";
    EXPECT_EQ(g.find("Scene/Room/RoomMask"), &mask1);
    // RoomMask in this room becomes inactive through its parent, without a setActive call of its
    // own.
    room1.setActive(false);
    EXPECT_EQ(g.find("Scene/Room/RoomMask"), &mask2) << "the path search goes on to the next Room";
    EXPECT_EQ(g.find("/Scene/Room/RoomMask"), &mask2);
    // A bare name such as "Target" is found at any depth, but a name with a slash must begin at a
    // root, and Room is a child of Scene.
    EXPECT_EQ(g.find("Room/RoomMask"), nullptr) << "paths start at a root";
    g.destroy(target);
    EXPECT_EQ(g.find("Target"), nullptr) << "destroyed objects are skipped at once";
    EXPECT_EQ(g.find("Nothing"), nullptr);
}

// Handles to a type that is only declared can be stored, copied and compared.
struct DeclaredOnly;
// Works mainly as a compile-time check: if creating, copying or comparing a Ref came to need the
// full type, this struct would no longer build.
struct HoldsDeclaredOnly {
    Ref<DeclaredOnly> target;
    bool empty() const { return target == nullptr; }
};

TEST(SceneTree, HandlesToIncompleteTypes) {
    HoldsDeclaredOnly a;
    HoldsDeclaredOnly b = a;
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(a.target == b.target);
}

TEST(SceneTree, HandlesReadNoneFromTheMomentOfDestroy) {
    SceneGraph g{std::string()};
    SceneObject& parent = g.createObject("Parent");
    SceneObject& child = g.createObject("Child", &parent.transform());
    Image& image = child.addComponent<Image>();
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Graphic> graphicRef(&image);
    Ref<Object> never;

    EXPECT_TRUE(never == nullptr);
    EXPECT_THROW((void)*never, NullObjectError);
    EXPECT_EQ(graphicRef.as<Image>().get(), &image);
    // A cast to a type the target does not have gives an empty handle and does not throw.
    EXPECT_TRUE(graphicRef.as<Transform>() == nullptr);
    EXPECT_TRUE(Ref<Image>(&image) == graphicRef) << "handles of base and derived types compare by target";

    std::unordered_set<Ref<Object>> set{Ref<Object>(parentRef), Ref<Object>(childRef)};
    EXPECT_EQ(set.count(Ref<Object>(&parent)), 1u);

    g.destroy(parent);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_TRUE(childRef == nullptr) << "the subtree is destroyed with its root";
    EXPECT_TRUE(graphicRef == nullptr);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_THROW(childRef->name(), NullObjectError);
    // Both handles now equal nullptr, yet the lookup still finds the entry. The hash must
    // therefore not change on destroy, or the set would search the wrong bucket.
    EXPECT_EQ(set.count(Ref<Object>(parentRef)), 1u) << "a destroyed handle keeps its identity";
    EXPECT_EQ(parent.childCount(), 1u) << "the child stays listed until teardown";
    EXPECT_EQ(g.roots().size(), 1u);

    g.runTeardown();
    EXPECT_TRUE(g.roots().empty());
}

// The fields are filled in after addComponent has returned, so record skips calls made while log
// is still null.
struct Counter : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void record(const char* call) {
        if (log) log->push_back(tag + "." + call);
    }
    void start() override { record("start"); }
    void update() override { record("update"); }
};

// Adds an object while the start pass is running, and hands on its own log so the newcomer writes
// to the same list.
struct Spawner : Counter {
    void start() override {
        record("start");
        auto& spawned = gameObject().graph()->createObject("Spawned").addComponent<Counter>();
        spawned.log = log;
        spawned.tag = "spawned";
    }
};

struct Thrower : Behaviour {
    void update() override { throw NullObjectError("boom"); }
};

TEST(SceneTree, StartPassRepeatsAndUpdateFollowsExecutionOrder) {
    // Registered before the component is added. The order of -10 puts Spawner ahead of Counter,
    // although Counter is added to the object first.
    ComponentRegistry::registerComponent<Spawner>("Spawner", -10);
    std::vector<std::string> log;
    SceneGraph g{std::string()};
    SceneObject& o = g.createObject("O");
    auto& late = o.addComponent<Counter>();
    late.log = &log;
    late.tag = "plain";
    auto& early = o.addComponent<Spawner>();
    early.log = &log;
    early.tag = "spawner";
    EXPECT_EQ(early.executionOrder(), -10);

    // A single call also starts the component spawned during it: spawner.start creates it,
    // plain.start follows, then spawned.start, and all three are updated in the same frame.
    g.runStartPass();
    g.runUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"spawner.start", "plain.start", "spawned.start", "spawner.update",
                                             "plain.update", "spawned.update"}));
    // The registry is static and outlives the graph, so the entry is taken out again to keep it
    // from other tests.
    ComponentRegistry::remove("Spawner");
}

TEST(SceneTree, ThrowingUpdateIsLoggedWithTypeAndPath) {
    Log::setCapture(true);
    Log::clear();
    std::vector<std::string> log;
    SceneGraph g{std::string()};
    SceneObject& root = g.createObject("Root");
    SceneObject& child = g.createObject("Child", &root.transform());
    child.addComponent<Thrower>();
    // Added after the throwing component; its update in the log shows that the exception did not
    // end the pass for the others.
    auto& after = g.createObject("After").addComponent<Counter>();
    after.log = &log;
    after.tag = "after";
    g.runStartPass();
    g.runUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"after.start", "after.update"}));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "NullObjectError"));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Root/Child"));
    Log::setCapture(false);
}

TEST(SceneTree, DeactivationListenersHearDeactivationAndDestroy) {
    SceneGraph g{std::string()};
    std::vector<std::string> heard;
    int id = g.addDeactivationListener([&heard](SceneObject& o) { heard.push_back(o.name()); });
    SceneObject& root = g.createObject("Root");
    SceneObject& on = g.createObject("On", &root.transform());
    SceneObject& off = g.createObject("Off", &root.transform());
    g.createObject("Deep", &on.transform());
    // Off is inactive before the part under test, so the list for Root must not contain it. The
    // clear that follows drops the report of this call.
    off.setActive(false);
    heard.clear();
    root.setActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"Root", "On", "Deep"})) << "only what was active";
    // Makes On and Deep active again, since destroy reports only objects that were active.
    root.setActive(true);
    heard.clear();
    // Listeners are told during destroy itself, parent before child; no teardown has run when the
    // list is compared.
    g.destroy(on);
    EXPECT_EQ(heard, (std::vector<std::string>{"On", "Deep"}));
    // The listener holds a reference to heard, which is declared after g and so is destroyed
    // before it.
    g.removeDeactivationListener(id);
    heard.clear();
    root.setActive(false);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace platform
