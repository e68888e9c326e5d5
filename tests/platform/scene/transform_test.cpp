/*
 * Checks transform arithmetic: Euler angles, conversion between local and world space,
 * reparenting, and the layout of rects from anchors, pivot and size delta. The numeric cases sit
 * in one table, where a function builds a fresh tree and reduces the answer to a Vector3, so a
 * single loop can compare them all within a tolerance. RectTree and TurnedParent supply the trees
 * that several cases share. Sibling order and refused cycles have a test of their own because they
 * compare links and indices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

std::string show(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The tolerance is absolute and applies to each axis. Angles are not wrapped, so 359.9999 and 0
// count as different, and a NaN fails because its comparison is false.
bool near(Vector3 a, Vector3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

// A small UI-like tree: a 200x100 rect panel at the origin, a stretched child and a child
// anchored to the top-right corner.
struct RectTree {
    SceneGraph graph{std::string()};
    SceneObject& panel = graph.createObject("Panel");
    SceneObject& stretch = graph.createObject("Stretch", &panel.transform());
    SceneObject& corner = graph.createObject("Corner", &panel.transform());

    RectTree() {
        Transform& p = panel.transform();
        p.makeRect();
        // There is no parent rect to stretch against, so the size delta is the whole size. With
        // the pivot in the middle the panel spans (-100, -50) to (100, 50).
        p.setSizeDelta({200, 100});
        Transform& s = stretch.transform();
        s.makeRect();
        s.setAnchorMin({0, 0});
        s.setAnchorMax({1, 1});
        // The anchors span the full 200x100 panel and the negative delta shrinks that: 200 - 20 =
        // 180 and 100 - 10 = 90.
        s.setSizeDelta({-20, -10});
        // Local x is -100 + 200 * 0.5 + 5 = 5. The offsets follow from the same values: 5 + 20 *
        // 0.5 = 15 for the minimum x, and 5 - 20 * 0.5 = -5 for the maximum.
        s.setAnchoredPosition({5, 0});
        Transform& c = corner.transform();
        c.makeRect();
        c.setAnchorMin({1, 1});
        c.setAnchorMax({1, 1});
        c.setPivot({1, 1});
        c.setSizeDelta({40, 20});
        // Measured from the panel's corner at (100, 50), which puts the pivot at (90, 40). The
        // pivot is the rect's own top-right corner, so the rect covers x 50 to 90 and y 20 to 40.
        c.setAnchoredPosition({-10, -10});
    }
};

// A parent at (10, 0, 0), turned 90 degrees about Z and scaled by 2, and a separate root child.
struct TurnedParent {
    // Declared first because the two transforms below are created from it during initialisation.
    SceneGraph graph{std::string()};
    Transform& parent = graph.createObject("P").transform();
    Transform& child = graph.createObject("C").transform();

    TurnedParent() {
        parent.setPosition({10, 0, 0});
        parent.setLocalEulerAngles({0, 0, 90});
        parent.setLocalScale({2, 2, 2});
    }

    // Places the child at world (10, 4, 0), then puts it under the parent keeping that position.
    Transform& adoptKeepingWorld() {
        child.setPosition({10, 4, 0});
        // The child is 4 above the parent in world space. Undoing the 90 degree turn gives (4, 0,
        // 0) and undoing the scale gives (2, 0, 0); likewise the local rotation becomes -90, read
        // as 270, and the local scale 0.5.
        child.setParent(&parent);
        // Refers into this tree's graph, so it must be read while the tree is alive. The table
        // does so within one expression, on a temporary tree.
        return child;
    }
};

Vector3 rectMin(const Rect& r) { return {r.x, r.y, 0}; }
Vector3 rectSize(const Rect& r) { return {r.width, r.height, 0}; }

TEST(Transform, ValuesTable) {
    // Holding a function and not a finished value lets each case build its own tree when the loop
    // reaches it, so no case sees changes made by another.
    struct Case {
        const char* name;
        std::function<Vector3()> actual;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {"euler -90 reads back as 270",
         [] {
             SceneGraph g{std::string()};
             Transform& t = g.createObject("A").transform();
             t.setLocalEulerAngles({0, 0, -90});
             return t.localEulerAngles();
         },
         {0, 0, 270}},
        {"euler in Z-X-Y order within [0,360)",
         [] {
             SceneGraph g{std::string()};
             Transform& t = g.createObject("A").transform();
             t.setLocalEulerAngles({30, -45, 10});
             return t.localEulerAngles();
         },
         {30, 315, 10}},
        {"setParent under a rotated, scaled parent keeps the world position",
         [] { return TurnedParent().adoptKeepingWorld().position(); }, {10, 4, 0}},
        {"... and recomputes the local position",
         [] { return TurnedParent().adoptKeepingWorld().localPosition(); }, {2, 0, 0}},
        {"... the local rotation", [] { return TurnedParent().adoptKeepingWorld().localEulerAngles(); },
         {0, 0, 270}},
        {"... and the local scale", [] { return TurnedParent().adoptKeepingWorld().localScale(); },
         {0.5f, 0.5f, 0.5f}},
        {"setParent without keeping the world position keeps the local one",
         [] {
             TurnedParent tree;
             tree.child.setLocalPosition({1, 0, 0});
             // The local (1, 0, 0) is kept, so the child moves in the world: scaled to (2, 0, 0),
             // turned to (0, 2, 0), then shifted by the parent to (10, 2, 0).
             tree.child.setParent(&tree.parent, false);
             return tree.child.position();
         },
         {10, 2, 0}},
        {"inverseTransformPoint undoes transformPoint",
         [] {
             SceneGraph g{std::string()};
             Transform& parent = g.createObject("P").transform();
             parent.setPosition({1, 2, 3});
             parent.setLocalEulerAngles({10, 20, 30});
             // The uneven scale makes a wrong order visible: the inverse has to undo position
             // first, then rotation, then scale.
             parent.setLocalScale({2, 3, 4});
             return parent.inverseTransformPoint(parent.transformPoint({5, -6, 7}));
         },
         {5, -6, 7}},
        {"rect: parent size from its size delta", [] { return rectSize(RectTree().panel.transform().rect()); },
         {200, 100, 0}},
        {"rect: stretched child size = refMax - refMin + sizeDelta",
         [] { return rectSize(RectTree().stretch.transform().rect()); }, {180, 90, 0}},
        {"rect: stretched child rect min = -pivot * size",
         [] { return rectMin(RectTree().stretch.transform().rect()); }, {-90, -45, 0}},
        {"rect: stretched child local position = refMin + span * pivot + anchoredPosition",
         [] { return RectTree().stretch.transform().localPosition(); }, {5, 0, 0}},
        {"rect: offsetMin = anchoredPosition - sizeDelta * pivot",
         [] { return Vector3(RectTree().stretch.transform().offsetMin()); }, {15, 5, 0}},
        {"rect: offsetMax = anchoredPosition + sizeDelta * (1 - pivot)",
         [] { return Vector3(RectTree().stretch.transform().offsetMax()); }, {-5, -5, 0}},
        {"rect: corner-anchored child local position",
         [] { return RectTree().corner.transform().localPosition(); }, {90, 40, 0}},
        {"rect: setting localPosition updates anchoredPosition",
         [] {
             RectTree tree;
             // The anchor point is (100, 50), so the anchored position becomes 80 - 100 = -20 and
             // 30 - 50 = -20, with z carried over unchanged.
             tree.corner.transform().setLocalPosition({80, 30, 2});
             return tree.corner.transform().anchoredPosition3D();
         },
         {-20, -20, 2}},
        {"rect: setSizeWithCurrentAnchors on stretch anchors",
         [] {
             RectTree tree;
             // The anchors already give a width of 200, so a width of 150 needs a size delta of
             // 150 - 200 = -50. The vertical delta stays at -10.
             tree.stretch.transform().setSizeWithCurrentAnchors(RectAxis::Horizontal, 150);
             // Puts the resulting width into z, so that one vector checks the stored delta and the
             // final size together.
             return Vector3(tree.stretch.transform().sizeDelta()) + Vector3(0, 0, tree.stretch.transform().rect().width);
         },
         {-50, -10, 150}},
        {"rect: setOffsetMin keeps offsetMax",
         [] {
             RectTree tree;
             // The offsets start at (15, 5) and (-5, -5). Moving only the minimum has to change
             // both the size delta, to (-5, -5), and the anchored position, to (-2.5, -2.5).
             tree.stretch.transform().setOffsetMin({0, 0});
             return Vector3(tree.stretch.transform().offsetMax());
         },
         {-5, -5, 0}},
        {"rect: world corner bottom-left", [] { return RectTree().corner.transform().getWorldCorners()[0]; },
         {50, 20, 0}},
        {"rect: world corner top-left", [] { return RectTree().corner.transform().getWorldCorners()[1]; },
         {50, 40, 0}},
        {"rect: world corner top-right", [] { return RectTree().corner.transform().getWorldCorners()[2]; },
         {90, 40, 0}},
        {"rect: world corner bottom-right", [] { return RectTree().corner.transform().getWorldCorners()[3]; },
         {90, 20, 0}},
        {"rect: world corners follow a moved, scaled parent",
         [] {
             RectTree tree;
             tree.panel.transform().setPosition({1000, 0, 0});
             // The corner at (90, 40) is scaled to (180, 80) before the panel's position is added,
             // which gives x = 1180.
             tree.panel.transform().setLocalScale({2, 2, 1});
             return tree.corner.transform().getWorldCorners()[2];
         },
         {1180, 80, 0}},
        {"makeRect keeps the world position",
         [] {
             SceneGraph g{std::string()};
             Transform& parent = g.createObject("P").transform();
             parent.setPosition({1, 1, 0});
             Transform& child = g.createObject("C", &parent).transform();
             child.setPosition({3, 4, 5});
             // The parent is a plain transform away from the origin, so mixing up local and world
             // position here would move the child.
             child.makeRect();
             return child.position();
         },
         {3, 4, 5}},
    };
    // A failed case prints its name and both vectors, and the loop goes on to the next.
    for (const Case& c : cases) {
        Vector3 got = c.actual();
        EXPECT_TRUE(near(got, c.expected)) << c.name << ": got " << show(got) << ", expected " << show(c.expected);
    }
}

TEST(Transform, SiblingIndexClampsAndSetParentRefusesCycles) {
    SceneGraph g{std::string()};
    Transform& root = g.createObject("Root").transform();
    Transform& a = g.createObject("A", &root).transform();
    Transform& b = g.createObject("B", &root).transform();
    Transform& c = g.createObject("C", &root).transform();
    // Clamped to 0, which moves A and B up to 1 and 2. The later 99 is clamped to the last index,
    // 2, and brings B back to 1.
    c.setSiblingIndex(-5);
    EXPECT_EQ(&root.getChild(0), &c);
    c.setSiblingIndex(99);
    EXPECT_EQ(&root.getChild(2), &c);
    EXPECT_EQ(b.siblingIndex(), 1);

    root.setParent(&a);  // a is root's own child: refused
    // A refused setParent does not throw and leaves the links on both sides as they were.
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(a.parent(), &root);
}

}  // namespace
}  // namespace platform
