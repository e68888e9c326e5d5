/*
 * Checks which lifecycle calls behaviours get, and in what order, when objects are created,
 * deactivated, moved and destroyed. Probes append their calls to one static list, which the
 * fixture empties before each test and which tests clear again once their setup is done. A probe
 * can also run an action in the middle of a call, and that is how objects get destroyed or
 * deactivated while the graph is walking them. Calling destroy only marks the target; its
 * onDisable and onDestroy arrive when teardown runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Records "<object>.<call>" and runs an optional action inside one chosen call.
struct Probe : Behaviour {
    static Lines& lines() {
        static Lines l;
        return l;
    }
    std::string onCall;
    std::function<void()> action;
    void hit(const char* call) {
        lines().push_back(gameObject().name() + "." + call);
        if (action && onCall == call) {
            // Moved out and cleared before it runs, so it fires once even if the action leads back
            // into hit. The local copy keeps the function alive while it executes.
            auto once = std::move(action);
            action = nullptr;
            once();
        }
    }
    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void start() override { hit("start"); }
    void update() override { hit("update"); }
    void onDisable() override { hit("onDisable"); }
    void onDestroy() override { hit("onDestroy"); }
};

class Teardown : public ::testing::Test {
protected:
    void SetUp() override { Probe::lines().clear(); }
    // The object is active unless its parent is not, so awake and onEnable are recorded before
    // this returns.
    Probe& probe(const std::string& name, SceneObject* parent = nullptr) {
        return graph.createObject(name, parent ? &parent->transform() : nullptr).addComponent<Probe>();
    }
    // Teardown comes last, so an object destroyed during update still gets its onDisable and
    // onDestroy within the same frame.
    void frame() {
        graph.runStartPass();
        graph.runUpdate();
        graph.runLateUpdate();
        graph.runTeardown();
    }
    SceneGraph graph{std::string()};
};

TEST_F(Teardown, DestroyedComponentLeavesItsObjectAtTeardown) {
    Probe& a = probe("A");
    Probe& second = a.gameObject().addComponent<Probe>();
    frame();
    Probe::lines().clear();
    graph.destroy(second);
    // Three are the two probes plus one component the object has without being given it.
    EXPECT_EQ(a.gameObject().components().size(), 3u) << "still listed until teardown";
    EXPECT_EQ(a.gameObject().getComponents<Probe>().size(), 1u) << "but queries skip it";
    frame();
    EXPECT_EQ(Probe::lines(), (Lines{"A.update", "A.onDisable", "A.onDestroy"}));
    EXPECT_EQ(a.gameObject().components().size(), 2u);
}

TEST_F(Teardown, DestroyDuringUpdateSkipsTheRestOfTheFrame) {
    Probe& a = probe("A");
    Probe& b = probe("B");
    frame();
    Probe::lines().clear();
    a.onCall = "update";
    // B would be updated after A, so marking it here is early enough to keep B.update out of the
    // list.
    a.action = [&] { graph.destroy(b.gameObject()); };
    frame();
    EXPECT_EQ(Probe::lines(), (Lines{"A.update", "B.onDisable", "B.onDestroy"}));
}

TEST_F(Teardown, DestroysFromOnDestroyAreTornDownInTheSamePhase) {
    Probe& a = probe("A");
    Probe& child = probe("Child", &a.gameObject());
    Probe& other = probe("Other");
    frame();
    Probe::lines().clear();
    child.onCall = "onDestroy";
    child.action = [&] { graph.destroy(other.gameObject()); };
    graph.destroy(a.gameObject());
    graph.runTeardown();
    // The whole subtree is disabled before any of it gets onDestroy. Other is destroyed from
    // within Child.onDestroy, so it follows in a further round of the same runTeardown call.
    EXPECT_EQ(Probe::lines(), (Lines{"A.onDisable", "Child.onDisable", "A.onDestroy", "Child.onDestroy",
                                     "Other.onDisable", "Other.onDestroy"}));
    EXPECT_TRUE(graph.roots().empty());
}

TEST_F(Teardown, NeverActiveObjectsGetNoCallsAndDisabledOnesOnlyOnDestroy) {
    Probe& hidden = probe("Hidden");
    hidden.gameObject().setActive(false);
    SceneObject& holder = graph.createObject("Holder");
    holder.setActive(false);
    // Added while its object is inactive, so awake has not run and teardown owes it no calls.
    Probe& neverAwake = holder.addComponent<Probe>();
    (void)neverAwake;
    Probe::lines().clear();
    hidden.gameObject().setActive(true);
    hidden.gameObject().setActive(false);
    // Hidden already got onDisable from setActive(false), so only onDestroy is left to send.
    graph.destroy(hidden.gameObject());
    graph.destroy(holder);
    graph.runTeardown();
    EXPECT_EQ(Probe::lines(), (Lines{"Hidden.onEnable", "Hidden.onDisable", "Hidden.onDestroy"}))
        << "Hidden was awoken at creation; Holder's probe was never awoken";
}

TEST_F(Teardown, DeactivationInsideAwakeStopsTheActivationWalk) {
    SceneObject& root = graph.createObject("Root");
    // Deactivated before the probe is added, which holds awake back until the action is in place.
    root.setActive(false);
    Probe& first = root.addComponent<Probe>();
    graph.createObject("Child", &root.transform()).addComponent<Probe>();
    first.onCall = "awake";
    first.action = [&] { root.setActive(false); };
    root.setActive(true);
    EXPECT_EQ(Probe::lines(), (Lines{"Root.awake"})) << "no onEnable and nothing below once deactivated";
}

TEST_F(Teardown, SetParentMovesActivation) {
    SceneObject& off = graph.createObject("Off");
    off.setActive(false);
    Probe& p = probe("P");
    Probe::lines().clear();
    // Moving under an inactive parent disables P at once. Its own active flag is untouched, so
    // going back to the root enables it again.
    p.transform().setParent(&off.transform());
    EXPECT_EQ(Probe::lines(), (Lines{"P.onDisable"}));
    p.transform().setParent(nullptr);
    EXPECT_EQ(Probe::lines(), (Lines{"P.onDisable", "P.onEnable"}));
    EXPECT_EQ(graph.roots().back().get(), &p.gameObject()) << "a new root goes last";
}

TEST_F(Teardown, DestroyAllTearsEverythingDown) {
    Probe& a = probe("A");
    probe("B", &a.gameObject());
    frame();
    Probe::lines().clear();
    // Needs no frame or runTeardown afterwards: the calls have been made and the roots removed
    // when it returns.
    graph.destroyAll();
    EXPECT_EQ(Probe::lines(), (Lines{"A.onDisable", "B.onDisable", "A.onDestroy", "B.onDestroy"}));
    EXPECT_TRUE(graph.roots().empty());
}

}  // namespace
}  // namespace platform
