/*
 * Checks which world points colliders contain and which colliders the scene-wide queries report,
 * in what order. Shape tests place a box or polygon under a moved, turned or scaled transform,
 * then ask the collider itself and usually also a point cast through hitsAt, so that the two
 * answers must agree. Further tests cover filtering by layer and by enabled, active or destroyed
 * state, the refusal of casts with a direction, and shapes that come from templates and copies.
 * Queries look at the colliders living in the fixture's host, so expected lists must account for
 * everything a test has created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/physics2d/BoxCollider.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

// Points are given in world space here; camera_casts_test.cpp casts screen taps through cameras.
class Colliders : public ::testing::Test {
protected:
    void SetUp() override {
        BoxCollider::registerType();
        PolygonCollider::registerType();
        Log::clear();
    }
    SceneGraph& scene() { return host.runtime().scene(); }
    // A zero direction makes this a point cast, so every hit must report the queried point itself
    // and distance 0, whatever the length of 10 says. The default mask leaves out the
    // ignore-raycast layer; pass another mask to reach it.
    std::vector<Collider*> hitsAt(Vector2 p, int mask = Physics2D::kDefaultRaycastLayers) {
        std::vector<Collider*> out;
        for (const RaycastHit2D& h : Physics2D::raycastAll(p, Vector2(0, 0), 10.0f, mask)) {
            EXPECT_EQ(h.point, p);
            EXPECT_EQ(h.distance, 0.0f);
            out.push_back(h.collider);
        }
        return out;
    }

    TestHost host;
};

struct PointCase {
    Vector2 point;
    bool hit;
    const char* why;
};

TEST_F(Colliders, BoxWithOffsetFollowsARotatedScaledParent) {
    // Parent at (10, 5), turned 90 degrees about z, scaled (2, 1); the box's object sits at (1, 0)
    // in it. The local box x in [-0.5, 1.5], y in [-0.5, 0.5] lands on world x in [9.5, 10.5],
    // y in [6, 10].
    SceneObject& parent = scene().createObject("Board");
    // The z values 3 here and -7 on the child put the box well off the z = 0 plane; the hits below
    // show that depth plays no part.
    parent.transform().setPosition(Vector3(10, 5, 3));
    parent.transform().setLocalEulerAngles(Vector3(0, 0, 90));
    parent.transform().setLocalScale(Vector3(2, 1, 1));
    SceneObject& piece = scene().createObject("Piece", &parent.transform());
    piece.transform().setLocalPosition(Vector3(1, 0, -7));
    auto& box = piece.addComponent<BoxCollider>();
    EXPECT_EQ(box.size(), Vector2(1, 1)) << "default size";
    box.setSize(Vector2(2, 1));
    // A point (x, y) in the box's own space lands on world (10 - y, 7 + 2x): the child's position
    // adds 1 to x, the parent's scale doubles it, and the turn swaps the axes. The corner (-0.5,
    // -0.5) therefore becomes (10.5, 6), one of the cases below.
    box.setOffset(Vector2(0.5f, 0));

    const std::vector<PointCase> cases = {
        {{10, 8}, true, "inside"},
        {{10, 9.5f}, true, "inside only thanks to the offset"},
        {{10, 5.5f}, false, "where the box would be without the offset"},
        {{10.5f, 6}, true, "a corner counts"},
        {{10, 10}, true, "an edge counts"},
        {{10.6f, 8}, false, "right of the box"},
        {{10, 5.9f}, false, "below the box"},
        {{11, 6.5f}, false, "inside the unrotated footprint only"},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + " (" + std::to_string(c.point.x) + ", " + std::to_string(c.point.y) + ")");
        EXPECT_EQ(box.overlapPoint(c.point), c.hit);
        std::vector<Collider*> hits = hitsAt(c.point);
        // The box is the sole collider in this scene, so the cast must return exactly it or
        // nothing.
        EXPECT_EQ(hits, c.hit ? std::vector<Collider*>{&box} : std::vector<Collider*>{});
    }
}

TEST_F(Colliders, ARotatedBoxUnderANonUniformScaleIsSkewed) {
    // The unit box turned 45 degrees, then stretched 2x along the parent's x: a diamond with
    // corners (+-1.41, 0) and (0, +-0.71), not a rotated 2 x 1 rectangle.
    SceneObject& parent = scene().createObject("Stretch");
    parent.transform().setLocalScale(Vector3(2, 1, 1));
    SceneObject& o = scene().createObject("Turned", &parent.transform());
    o.transform().setLocalEulerAngles(Vector3(0, 0, 45));
    auto& box = o.addComponent<BoxCollider>();
    // Inside means |x| / 1.41 + |y| / 0.71 is at most 1. Here that is about 0.85; a 2 x 1
    // rectangle turned by 45 degrees would miss this point.
    EXPECT_TRUE(box.overlapPoint(Vector2(1.2f, 0)));
    // About 0.35 + 0.85 = 1.2, so outside the diamond, though a turned 2 x 1 rectangle would
    // contain it.
    EXPECT_FALSE(box.overlapPoint(Vector2(0.5f, 0.6f)));
    EXPECT_FALSE(box.overlapPoint(Vector2(0, 0.75f)));
}

TEST_F(Colliders, PolygonHitsInsideItsOutlineAndMissesItsNotch) {
    // An L: local (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), offset (0.5, 0), the object at (-5, 0) scaled
    // by 2: world (-4,0) (0,0) (0,2) (-2,2) (-2,4) (-4,4).
    SceneObject& o = scene().createObject("Area");
    o.transform().setPosition(Vector3(-5, 0, 0));
    o.transform().setLocalScale(Vector3(2, 2, 1));
    auto& polygon = o.addComponent<PolygonCollider>();
    ASSERT_EQ(polygon.points().size(), 4u) << "a unit square by default";
    EXPECT_TRUE(polygon.overlapPoint(Vector2(-5, 0))) << "the default square is centred on the object";
    // Scaled by 2 about (-5, 0), the default square covers x -6..-4, y -1..1, so this is its top
    // right corner.
    EXPECT_TRUE(polygon.overlapPoint(Vector2(-4, 1)));
    polygon.setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // The offset is added before the object's scale, so it shifts the outline by 1 world unit, not
    // 0.5: world = (2x - 4, 2y). The notch case (-1, 3) is local (1.5, 1.5).
    polygon.setOffset(Vector2(0.5f, 0));

    const std::vector<PointCase> cases = {
        {{-3, 3}, true, "in the upright arm"},
        {{-1, 1}, true, "in the foot"},
        {{-1, 3}, false, "in the notch"},
        {{0, 1}, true, "on the outer edge"},
        {{-2, 3}, true, "on the notch's edge"},
        {{-4.1f, 1}, false, "left of the outline"},
        {{-5, 0}, false, "where the default square was"},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(polygon.overlapPoint(c.point), c.hit);
        EXPECT_EQ(hitsAt(c.point).size(), c.hit ? 1u : 0u);
    }
    polygon.setPoints({});
    // The same point was a hit in the upright arm a moment ago, so the miss comes from the emptied
    // outline.
    EXPECT_FALSE(polygon.overlapPoint(Vector2(-3, 3))) << "an empty outline contains nothing";
}

TEST_F(Colliders, HitsComeInCreationOrderAndSkipWhatCannotBeHit) {
    // Hierarchy order (Back before Front) differs from creation order.
    SceneObject& back = scene().createObject("Back");
    SceneObject& front = scene().createObject("Front");
    // Front's collider is added before Back's although Back is the older object: the order of hits
    // follows the colliders' creation, not that of their objects.
    auto& first = front.addComponent<BoxCollider>();
    auto& second = back.addComponent<BoxCollider>();
    auto& trigger = back.addComponent<PolygonCollider>();
    // Being a trigger does not exclude a collider from queries; it stays in the expected lists.
    trigger.setIsTrigger(true);
    auto& disabled = front.addComponent<BoxCollider>();
    disabled.setEnabled(false);
    SceneObject& hidden = scene().createObject("Hidden", &front.transform());
    auto& onHidden = hidden.addComponent<BoxCollider>();
    hidden.setActive(false);
    SceneObject& ignored = scene().createObject("Ignored");
    ignored.setLayer(Physics2D::kIgnoreRaycastLayer);
    auto& onIgnored = ignored.addComponent<BoxCollider>();
    SceneObject& ui = scene().createObject("Ui");
    ui.setLayer(5);
    auto& onUi = ui.addComponent<BoxCollider>();
    SceneObject& gone = scene().createObject("Gone");
    auto& destroyed = gone.addComponent<BoxCollider>();
    // The collider drops out of queries at once, before its teardown: the lists below already lack
    // it, and host.step() comes only at the end.
    destroy(destroyed);

    // Every object here sits at the origin with a unit shape, so this point lies on the bottom
    // edge of each one.
    const Vector2 p(0.25f, -0.5f);
    EXPECT_EQ(hitsAt(p), (std::vector<Collider*>{&first, &second, &trigger, &onUi}));
    EXPECT_EQ(hitsAt(p, Physics2D::kAllLayers), (std::vector<Collider*>{&first, &second, &trigger, &onIgnored, &onUi}));
    // The mask has one bit per layer, so 1 << 5 selects layer 5 alone and leaves out the colliders
    // on the default layer.
    EXPECT_EQ(hitsAt(p, 1 << 5), (std::vector<Collider*>{&onUi}));
    EXPECT_EQ(Physics2D::overlapPointAll(p), (std::vector<Collider*>{&first, &second, &trigger, &onUi}));
    EXPECT_EQ(Physics2D::overlapPoint(p), &first);
    EXPECT_EQ(Physics2D::overlapPoint(Vector2(3, 3)), nullptr);
    EXPECT_FALSE(disabled.overlapPoint(p)) << "a disabled collider contains nothing";
    EXPECT_FALSE(onHidden.overlapPoint(p));

    disabled.setEnabled(true);
    hidden.setActive(true);
    first.setEnabled(false);
    // Colliders that come back take their creation place instead of joining at the end: both
    // switched-on boxes stand before onUi, which was hit all along.
    EXPECT_EQ(hitsAt(p), (std::vector<Collider*>{&second, &trigger, &disabled, &onHidden, &onUi}));

    host.step();  // the destroyed collider is torn down
    // Tearing down the destroyed collider must not disturb the other five.
    EXPECT_EQ(hitsAt(p).size(), 5u);
}

TEST_F(Colliders, CastsAlongADirectionAreRefused) {
    scene().createObject("Box").addComponent<BoxCollider>();
    Log::setCapture(true);
    Log::clear();
    // The origin lies inside the box, yet the result is empty: a cast with a direction is refused
    // with an error, not treated as a point cast.
    EXPECT_TRUE(Physics2D::raycastAll(Vector2(0, 0), Vector2(1, 0), 10.0f).empty());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "zero direction"));
    // Same origin and length with a zero direction hits, so it was the direction that caused the
    // refusal.
    EXPECT_EQ(Physics2D::raycastAll(Vector2(0, 0), Vector2(0, 0), 10.0f).size(), 1u);
}

TEST_F(Colliders, TemplatesSetShapesAndCopiesKeepThem) {
    const char* json = R"({"name":"Button","layer":"UI","components":[
        {"type":"BoxCollider","fields":{"size":{"x":4,"y":2},"offset":{"x":1,"y":0},"isTrigger":true}},
        {"type":"PolygonCollider","enabled":false,"fields":{"points":[{"x":0,"y":0},{"x":1,"y":0},{"x":0,"y":1}],
                                                            "offset":{"x":-1,"y":-1}}}]})";
    std::string error;
    // No asset lookup is passed because this JSON refers to no assets.
    auto tpl = Template::parse(json, "ButtonAsset", nullptr, &error);
    ASSERT_TRUE(tpl) << error;
    // The box's x -1..3, y -1..1 would cover the origin if it were live, and the full mask rules
    // out its layer as the reason for the miss.
    EXPECT_TRUE(Physics2D::overlapPointAll(Vector2(0, 0), Physics2D::kAllLayers).empty())
        << "template contents are never hit";
    SceneObject& live = scene().instantiate(*tpl);
    auto* box = live.getComponent<BoxCollider>();
    auto* polygon = live.getComponent<PolygonCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(box->size(), Vector2(4, 2));
    EXPECT_EQ(box->offset(), Vector2(1, 0));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FALSE(polygon->enabled());
    EXPECT_EQ(polygon->points().size(), 3u);
    EXPECT_TRUE(box->overlapPoint(Vector2(3, 1)));
    // Needed before the check below, since a disabled collider contains nothing. The offset puts
    // the triangle's corners at (-1, -1), (0, -1) and (-1, 0), so the point is local (0.25, 0.25),
    // inside the slanted edge.
    polygon->setEnabled(true);
    EXPECT_TRUE(polygon->overlapPoint(Vector2(-0.75f, -0.75f)));

    SceneObject& copy = scene().instantiate(live);
    auto* copied = copy.getComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->size(), Vector2(4, 2));
    // The copy sits where the original does, so both boxes share the corner (3, 1), the original
    // first. The polygons are far from this point and add no hits.
    EXPECT_EQ(Physics2D::overlapPointAll(Vector2(3, 1), Physics2D::kAllLayers),
              (std::vector<Collider*>{box, copied}));
}

}  // namespace
}  // namespace platform
