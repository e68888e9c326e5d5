// The channel tweens an agile object builds for a step, and their point helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "tests/ui/AgileTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/BezierUtils.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

// An eighth of a second is exact in binary, so summed steps land exactly on the 0.5 s and 1 s ends
// of the rows below: four steps make 0.5 with no rounding left over that would delay a completion
// by a frame.
constexpr float kDt = 0.125f;

// Compares component by component, so a failure names the axis that is off. It reports this
// helper's line and not the caller's, which is why looped callers add a SCOPED_TRACE or compare
// few values.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- point helpers -------------------------------------------------------------------------

TEST(BezierUtilsTest, CurvePointsLeaveOutTheStartAndEndOnTheEnd) {
    // The start is left out, so the fifth of ten points, index 4, is the one at t = 0.5: x = (0 +
    // 100 + 100) / 4 = 50 and y = (0 + 200 + 0) / 4 = 50. The last point must equal the end
    // exactly, not just nearly, and a count of zero gives an empty list.
    const Vector3 s(0, 0, 0), c(50, 100, 0), e(100, 0, 0);
    const std::vector<Vector3> points = BezierUtils::GetBeizerList(s, c, e, 10);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points.back(), e);
    ExpectNear(points[4], Vector3(50, 50, 0));  // t = 0.5: (s + 2c + e) / 4
    ExpectNear(BezierUtils::CalculateCubicBezierPoint(0.0f, s, c, e), s);
    EXPECT_TRUE(BezierUtils::GetBeizerList(s, c, e, 0).empty());
}

// The object's own position lies on the circle, and the centre is worked out from it, the angle
// and the direction. One turn gives 37 points, 36 steps plus the repeated start; two turns give 2
// * 36 + 1 = 73.
TEST(BezierUtilsTest, CirclePointsStartAndEndAtTheObject) {
    struct Case {
        float dir;
        float angle;
        int turns;
        size_t count;
        Vector3 centre;
    };
    // With a = 360 the object sits at centre + 100 * (cos a, sin a) = centre + (100, 0), so from
    // (10, 20) the centre is (-90, 20). With a = 270 it sits at centre + (0, -100), so the centre
    // is (10, 120).
    const Vector2 at(10, 20);
    const Case cases[] = {
        {1, 0, 1, 37, Vector3(-90, 20, 0)},    // a = 360: the centre is 100 to the left
        {-1, 0, 1, 37, Vector3(110, 20, 0)},   // the other way round: to the right
        {1, 90, 2, 73, Vector3(10, 120, 0)},   // a = 270: centre above, two turns
        {1, 0, -1, 37, Vector3(-90, 20, 0)},   // the turn count's sign does not matter
    };
    for (const Case& c : cases) {
        Vector3 centre;
        const std::vector<Vector3> points = BezierUtils::GetCirclePoint(at, c.angle, c.dir, 100, c.turns, centre);
        SCOPED_TRACE("dir " + std::to_string(c.dir) + " angle " + std::to_string(c.angle));
        ExpectNear(centre, c.centre);
        ASSERT_EQ(points.size(), c.count);
        ExpectNear(points.front(), Vector3(at));
        ExpectNear(points.back(), Vector3(at));
        // Checking the radius at the points in between catches a path that has the right ends and
        // centre but leaves the circle on the way.
        for (const Vector3& p : points) EXPECT_NEAR(Vector3::distance(p, centre), 100.0f, 1e-3f);
    }
    // Direction 1 walks counter-clockwise, direction -1 clockwise.
    auto turn = [&](float dir) {
        // The z of the cross product of the first two radius vectors has the sign of the turn:
        // positive when the second lies counter-clockwise of the first. Only the sign matters, so
        // the step size need not be known here.
        Vector3 c;
        const std::vector<Vector3> p = BezierUtils::GetCirclePoint(at, 0, dir, 100, 1, c);
        return Vector3::cross(p[0] - c, p[1] - c).z;
    };
    Vector3 centre;
    EXPECT_GT(turn(1), 0.0f);
    EXPECT_LT(turn(-1), 0.0f);
    // A direction of 2 gives no points at all, so a caller has to cope with an empty path.
    EXPECT_TRUE(BezierUtils::GetCirclePoint(at, 0, 2, 100, 1, centre).empty());
}

// --- channel tweens ------------------------------------------------------------------------

testing::AgileTables TweenTables() {
    using testing::Rows;
    // An entry in an Agile row's datas names a row of a channel table by its id, and the use flag
    // beside it tells which table: "rel" with usePos is looked up in TweenerPos. Several entries,
    // as in ShrinkGrow, play one after the other. A renamed id has to change in both places.
    return {
        {"TweenerPos", Rows(R"(
            {"id":"rel","duration":1,"to":{"x":0,"y":100,"z":0}},
            {"id":"delayed","duration":1,"dely":0.5,"to":{"x":0,"y":100,"z":0}},
            {"id":"circle","posType":6,"duration":1,"from":{"x":100,"y":0,"z":1},"to":{"x":1,"y":0,"z":0}},
            {"id":"pingpong","type":2,"duration":1,"to":{"x":100,"y":0,"z":0}},
            {"id":"auto","mode":1,"duration":1,"to":{"x":50,"y":0,"z":0}},
            {"id":"target","posType":1,"duration":1},
            {"id":"target_curve","posType":1,"useCurve":true,"duration":1,"curveMoves":{"x":0,"y":50,"z":0}},
            {"id":"xyz","posType":4,"duration":1,"to":{"x":30,"y":40,"z":0}})")},
        {"TweenerScale", Rows(R"(
            {"id":"shrink","scaleType":5,"duration":0.5,"from":{"x":1,"y":1,"z":1},"to":{"x":0,"y":0,"z":0}},
            {"id":"grow","scaleType":0,"duration":0.5,"from":{"x":0,"y":0,"z":0},"to":{"x":1,"y":1,"z":1}},
            {"id":"scale_target","scaleType":1,"duration":0.5},
            {"id":"edge","scaleType":4,"duration":0.5})")},
        {"TweenerRotate", Rows(R"({"id":"face","rotateType":6,"duration":0.5})")},
        {"TweenerAlpha", Rows(R"({"id":"fade","duration":0.5,"from":1,"to":0.25})")},
        {"TweenerColor", Rows(R"({"id":"tint","duration":0.5,"from":{"r":1,"g":0,"b":0,"a":1},
                                  "to":{"r":0,"g":0,"b":1,"a":1}})")},
        {"Agile", Rows(R"(
            {"Name":"Rel","datas":[{"name":"rel","usePos":true}]},
            {"Name":"Delayed","datas":[{"name":"delayed","usePos":true}]},
            {"Name":"Circle","datas":[{"name":"circle","usePos":true}]},
            {"Name":"PingPong","datas":[{"name":"pingpong","usePos":true}]},
            {"Name":"Auto","datas":[{"name":"auto","usePos":true}]},
            {"Name":"Target","datas":[{"name":"target","usePos":true}]},
            {"Name":"TargetCurve","datas":[{"name":"target_curve","usePos":true}]},
            {"Name":"XYZ","datas":[{"name":"xyz","usePos":true}]},
            {"Name":"ShrinkGrow","datas":[{"name":"shrink","useScale":true},{"name":"grow","useScale":true}]},
            {"Name":"ScaleTarget","datas":[{"name":"scale_target","useScale":true}]},
            {"Name":"Edge","datas":[{"name":"edge","useScale":true}]},
            {"Name":"Face","datas":[{"name":"face","useRotation":true}]},
            {"Name":"Fade","datas":[{"name":"fade","useAlpha":true}]},
            {"Name":"Tint","datas":[{"name":"tint","useColor":true}]})")},
    };
}

// Loads the tables afresh for each test and counts completions. The tables, the camera and the
// screen size are static and outlive a test, so TearDown has to put them back or a later test
// would start with this one's values.
class ChannelTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        AgileDBRuntime::Clear();
        AgileDBRuntime::Load(testing::ReaderOf(TweenTables()));
    }
    // Objects are stopped while the tables are still loaded and the host is still alive, since
    // gtest destroys the fixture's members only after TearDown. Dropping the camera reference here
    // keeps the static from pointing into a scene that goes away with the host.
    void TearDown() override {
        UIAgileObject::StopAll();
        AgileDBRuntime::Clear();
        AgileManager::agileCamera.reset();
        AgileManager::screenWidth = AgileManager::screenHeight = 0;
    }

    // The position is set before the component is added and before Play, so a relative move starts
    // from it. The completion callback holds the fixture, which is one more reason to stop the
    // objects in TearDown.
    UIAgileObject& Make(Vector3 localPos = Vector3()) {
        SceneObject& obj = platform::Scene::createObject("Box");
        obj.transform().setLocalPosition(localPos);
        UIAgileObject& agile = obj.addComponent<UIAgileObject>();
        agile.OnAllComplete([this] { ++m_finished; });
        return agile;
    }
    // Adding 0.5 before the cast rounds to the nearest whole step instead of cutting off: 0.5 /
    // 0.125 + 0.5 = 4.5 becomes 4 steps. A time that is no multiple of kDt is rounded, so 0.3
    // would run only 2 steps, or 0.25 s.
    void Run(float seconds) { m_host.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    // As a member it is built before SetUp and destroyed after TearDown, so the scene is there for
    // the whole of both.
    testing::AgileHost m_host;
    // One counter for all objects from Make in a test, so a second object's completion is expected
    // as 2 and not as 1.
    int m_finished = 0;
};

// The row's target is an offset added to the start: (5, 5) plus (0, 100) ends at (5, 105). Halfway
// only the bounds are checked, so the test does not depend on the easing curve.
TEST_F(ChannelTweenTest, RelativeMoveStartsWhereTheObjectIs) {
    UIAgileObject& agile = Make(Vector3(5, 5, 0));
    agile.Play("Rel");
    Run(0.5f);
    const Vector3 half = agile.transform().localPosition();
    EXPECT_GT(half.y, 5.0f);
    EXPECT_LT(half.y, 105.0f);
    Run(0.5f);
    ExpectNear(agile.transform().localPosition(), Vector3(5, 105, 0));
    EXPECT_EQ(m_finished, 1);
}

// Scale 2 turns the 1 s move into 2 s but leaves the 0.5 s delay, so the end is due at 2.5 s.
// After 0.5 + 1.875 = 2.375 s it must still be running, and one more step finishes it. A stretched
// delay would finish at 3 s instead.
TEST_F(ChannelTweenTest, TimeScaleStretchesDurationsButNotDelaysOrCircles) {
    UIAgileObject& moving = Make();
    moving.SetTimeScale(2).Play("Delayed");
    Run(0.5f);
    EXPECT_EQ(moving.transform().localPosition(), Vector3(0, 0, 0));  // still in its delay
    Run(1.875f);
    EXPECT_EQ(m_finished, 0);
    Run(0.125f);  // 0.5 s delay + 2 s move
    EXPECT_EQ(m_finished, 1);

    UIAgileObject& circling = Make(Vector3(10, 20, 0));
    circling.SetTimeScale(2).Play("Circle");
    Run(0.5f);
    // The circle still takes its plain 1 s, so at 0.5 s the object should be about half way round,
    // near the far side and up to 200 away. The limit of 50 leaves room for easing while still
    // failing if it hardly moved.
    EXPECT_GT(Vector3::distance(circling.transform().localPosition(), Vector3(10, 20, 0)), 50.0f);
    Run(0.5f);
    EXPECT_EQ(m_finished, 2);
    // A full turn ends where it began. The tolerance is wider than the default because the object
    // arrives along a sampled path.
    ExpectNear(circling.transform().localPosition(), Vector3(10, 20, 0), 0.05f);
}

TEST_F(ChannelTweenTest, CircleFacesAlongTheWay) {
    UIAgileObject& agile = Make(Vector3(0, 0, 0));
    agile.Play("Circle");
    Run(0.25f);
    // A quarter turn round the centre (-100, 0) puts the object near (-100, 100), and the
    // facing follows the circle: atan(d.y / d.x) of d = (0+, 100) is about 90, plus 360 + 360.
    const Vector3 p = agile.transform().localPosition();
    EXPECT_NEAR(p.x, -100.0f, 15.0f);
    EXPECT_NEAR(p.y, 100.0f, 15.0f);
    const float z = agile.transform().localEulerAngles().z;
    // atan(d.y / d.x) only gives -90 to 90 and jumps between the two ends when d.x changes sign.
    // Near this point a tiny d.x decides the side, so the angle reads back as about 90 or about
    // 270, and both are accepted.
    EXPECT_TRUE(std::fabs(z - 90.0f) < 20.0f || std::fabs(z - 270.0f) < 20.0f) << z;
}

// The move ends at the far point (100, 0, 0) after its 1 s and does not come back to the start, so
// code waiting on completion is released after one leg.
TEST_F(ChannelTweenTest, PingPongPlaysForwardOnceAndCompletes) {
    UIAgileObject& agile = Make();
    agile.Play("PingPong");
    // Playing is set by Play itself, before a frame has run. Steps that build no completing tween
    // read Looping instead, as the target and edge tests show.
    EXPECT_EQ(agile.State, UIAgileObject::AnimState::Playing);
    Run(1.0f);
    EXPECT_EQ(m_finished, 1);
    ExpectNear(agile.transform().localPosition(), Vector3(100, 0, 0));
}

TEST_F(ChannelTweenTest, TargetMovesFollowTheCodeGivenPoints) {
    // Three targets: a straight path through all of them; the list is used up.
    UIAgileObject& linear = Make();
    // MoveFromTo gives the start and the first target, and each ThenMoveTo appends one more. Play
    // empties the list before the first frame, so the points serve one play only on this straight
    // path.
    linear.MoveFromTo(Vector3(0, 0, 0), Vector3(10, 0, 0)).ThenMoveTo(Vector3(10, 10, 0)).ThenMoveTo(Vector3(0, 10, 0));
    linear.Play("Target");
    EXPECT_TRUE(linear.m_to.empty());
    Run(1.0f);
    ExpectNear(linear.transform().localPosition(), Vector3(0, 10, 0));

    // One target on a curve: the list stays.
    UIAgileObject& curved = Make();
    curved.MoveFromTo(Vector3(0, 0, 0), Vector3(100, 0, 0));
    curved.Play("TargetCurve");
    // Unlike the straight path, the curve leaves its single target in the list after Play. Code
    // that reuses the object must not assume that the list is empty.
    EXPECT_EQ(curved.m_to.size(), 1u);
    Run(0.5f);
    // Start and end both have y = 0, so height can only come from the row's curveMoves of y = 50.
    // A straight move would stay at 0 and fail here.
    EXPECT_GT(curved.transform().localPosition().y, 10.0f);  // bent toward the control point
    Run(0.5f);
    ExpectNear(curved.transform().localPosition(), Vector3(100, 0, 0));

    // No target: logged, and the step has nothing that completes.
    UIAgileObject& lost = Make();
    // The error text is made of the animation's name and the step's row id, "Target:target".
    // Because the state becomes Looping, code that waits for completion after forgetting the
    // target would go on waiting.
    lost.Play("Target");
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Target:target 没有设置 to 目标!"));
    EXPECT_EQ(lost.State, UIAgileObject::AnimState::Looping);
    EXPECT_FALSE(lost.m_tweenPos.isActive());
}

// Code-given points are world positions while the tween works on local ones. With the parent at x
// = 100, the world target (150, 50) becomes local (50, 50); without the conversion the object
// would end at world x = 250.
TEST_F(ChannelTweenTest, TargetsAreTakenIntoTheParentsSpace) {
    SceneObject& parent = platform::Scene::createObject("Parent");
    parent.transform().setPosition(Vector3(100, 0, 0));
    UIAgileObject& agile = Make();
    agile.transform().setParent(&parent.transform(), false);
    agile.MoveFromTo(Vector3(100, 0, 0), Vector3(150, 50, 0));
    agile.Play("Target");
    Run(1.0f);
    ExpectNear(agile.transform().localPosition(), Vector3(50, 50, 0));
    ExpectNear(agile.transform().position(), Vector3(150, 50, 0));
}

// Here the row's values are coordinates to reach, not offsets: x ends at 30, not 1 + 30. The z
// stays at the object's own 3 although the row says 0, so this kind moves x and y only.
TEST_F(ChannelTweenTest, XYZMoveReachesBothCoordinates) {
    UIAgileObject& agile = Make(Vector3(1, 2, 3));
    agile.Play("XYZ");
    Run(1.0f);
    ExpectNear(agile.transform().localPosition(), Vector3(30, 40, 3));
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ChannelTweenTest, ScaleKinds) {
    // A relative scale from zero grows to the saved original scale, even from a zero scale.
    UIAgileObject& grow = Make();
    // The scale is set after the component was added and still counts as the original, so the
    // original is not fixed by adding the component. Shrink goes to 0, then grow goes to 1 times
    // the original 2. Multiplying by the current scale would leave it at zero for good.
    grow.transform().setLocalScale(Vector3(2, 2, 2));
    grow.Play("ShrinkGrow");
    Run(0.5f);
    ExpectNear(grow.transform().localScale(), Vector3(0, 0, 0));
    Run(0.5f);
    ExpectNear(grow.transform().localScale(), Vector3(2, 2, 2));

    // Scale to the code-given values; the target goes back to one once the tween is built.
    UIAgileObject& target = Make();
    target.ScaleFromTo(Vector3(0, 0, 0), Vector3(3, 3, 3));
    target.Play("ScaleTarget");
    // Play takes the target scale and puts the field back to one, so a later play does not inherit
    // 3 by accident. The start scale of zero is applied in Play too, before any frame, so the
    // object does not flash at its old size.
    EXPECT_EQ(target.m_scaleTo, Vector3::one());
    EXPECT_EQ(target.transform().localScale(), Vector3(0, 0, 0));
    Run(0.5f);
    ExpectNear(target.transform().localScale(), Vector3(3, 3, 3));

    // The edge kind builds no tween.
    UIAgileObject& edge = Make();
    edge.Play("Edge");
    EXPECT_FALSE(edge.m_tweenScale.isActive());
    EXPECT_EQ(edge.State, UIAgileObject::AnimState::Looping);
}

// Angles are measured from straight up, counter-clockwise, and the z of the second argument is
// added: right is 30 - 90 = -60, read back as 300, and left is 30 + 90 = 120. Objects start at the
// origin, so the target point is also the direction.
TEST_F(ChannelTweenTest, FacingAPointTurnsByItsDirection) {
    struct Case {
        Vector3 target;
        float expectedZ;
    };
    const Case cases[] = {
        {Vector3(0, 10, 0), 30.0f},    // straight above: the offset itself
        {Vector3(10, 0, 0), 300.0f},   // to the right: offset - 90, read back in 0..360
        {Vector3(-10, 0, 0), 120.0f},  // to the left: offset + 90
    };
    for (const Case& c : cases) {
        UIAgileObject& agile = Make();
        agile.RotateToPos(c.target, Vector3(0, 0, 30));
        agile.Play("Face");
        // The point is used up by Play, like the target scale, so a later facing step needs a new
        // RotateToPos call.
        EXPECT_EQ(agile.m_rotateToPos, Vector3::zero());
        Run(0.5f);
        EXPECT_NEAR(agile.transform().localEulerAngles().z, c.expectedZ, 0.01f) << c.target.x;
    }
}

TEST_F(ChannelTweenTest, AutoScreenMirrorsOffsetsThatLeaveTheScreen) {
    SceneObject& camObj = platform::Scene::createObject("AgileCamera");
    platform::Camera& camera = camObj.addComponent<platform::Camera>();
    // The mirroring needs the static camera and screen size together, so they are filled from the
    // same camera before anything plays. TearDown resets them for the tests that follow.
    AgileManager::agileCamera = platform::Ref<platform::Camera>(&camera);
    AgileManager::screenWidth = static_cast<float>(camera.pixelWidth());
    AgileManager::screenHeight = static_cast<float>(camera.pixelHeight());
    const float w = AgileManager::screenWidth, h = AgileManager::screenHeight;
    // Guards the points below: on a screen only a few pixels wide, 2 or 3 pixels from one edge
    // would also be close to the opposite one.
    ASSERT_GT(w, 10.0f);

    // 3 pixels from the right edge, moved by (+50, 0): it moves by (-50, 0) instead.
    UIAgileObject& agile = Make();
    // The screen point is turned into a world position and its z replaced by 0, to keep the object
    // on the plane where it moves. It has no parent, so local and world positions agree.
    const Vector3 start = camera.screenToWorldPoint(Vector3(w - 3, h / 2, 0));
    agile.transform().setLocalPosition(Vector3(start.x, start.y, 0));
    agile.Play("Auto");
    Run(1.0f);
    ExpectNear(agile.transform().localPosition(), Vector3(start.x - 50, start.y, 0));

    struct Case {
        Vector2 screen;
        Vector3 offset;
        Vector3 expectedDelta;
    };
    // So small an offset does not cross a pixel, yet at 2 pixels from the edge it is still
    // mirrored. The edge therefore has a margin of its own, and the axes are judged separately: at
    // the corner both flip, at one edge only one does.
    const float tiny = 0.001f;  // world units, well under a pixel from the tested point
    const Case cases[] = {
        {Vector2(w / 2, h / 2), Vector3(tiny, tiny, 1), Vector3(tiny, tiny, 1)},       // inside: as given
        {Vector2(2, h / 2), Vector3(tiny, tiny, 0), Vector3(-tiny, tiny, 0)},          // left edge: x mirrored
        {Vector2(w / 2, h - 2), Vector3(tiny, tiny, 0), Vector3(tiny, -tiny, 0)},      // top edge: y mirrored
        {Vector2(2, 2), Vector3(tiny, tiny, 0), Vector3(-tiny, -tiny, 0)},             // corner: both
    };
    for (const Case& c : cases) {
        const Vector3 at = camera.screenToWorldPoint(Vector3(c.screen.x, c.screen.y, 0));
        const Vector3 from(at.x, at.y, 0);
        const Vector3 got = agile.GetToLocalPos(from, c.offset);
        // GetToLocalPos returns a position, so the start is subtracted to get the offset back. The
        // tolerance must be far below the offset of 0.001, because the default of 1e-3 is as large
        // and could not tell a kept offset from a lost one.
        ExpectNear(got - from, c.expectedDelta, 1e-5f);
    }
}

TEST_F(ChannelTweenTest, AlphaChannelFadesTheSavedTargets) {
    SceneObject& obj = platform::Scene::createObject("Sprite");
    platform::SpriteRenderer& sprite = obj.addComponent<platform::SpriteRenderer>();
    UIAgileObject& agile = obj.addComponent<UIAgileObject>();
    // Asks for the original look to come back when the play ends. The request holds for one play:
    // the flag is cleared once it has been carried out, and the sprite then shows 1.0 and not the
    // row's end value of 0.25.
    agile.ResetOriginal();
    agile.Play("Fade");
    ASSERT_EQ(agile.m_renders.size(), 1u);
    EXPECT_FLOAT_EQ(sprite.color().a, 1.0f);  // the start value is applied at once
    Run(0.5f);
    // The end value is applied on completion, then the originals come back (restore asked).
    EXPECT_FLOAT_EQ(sprite.color().a, 1.0f);
    EXPECT_FALSE(agile.m_resetOriginal);

    UIAgileObject& plain = Make();  // nothing to fade: no alpha tween is built
    // The object has neither a sprite nor an image, so the channel finds no targets and leaves its
    // tween inactive.
    plain.Play("Fade");
    EXPECT_FALSE(plain.m_tweenAlpha.isActive());
}

TEST_F(ChannelTweenTest, AFadeLeavesATransparentHitAreaAlone) {
    // A window's root fading in over its tap catcher (a colour of alpha 0, no sprite) and a panel.
    SceneObject& root = platform::Scene::createObject("Window");
    SceneObject& catcher = platform::Scene::createObject("Catcher", &root.transform());
    platform::UiImage& hitArea = catcher.addComponent<platform::UiImage>();
    hitArea.setColor(platform::Color(1, 1, 1, 0));
    SceneObject& panel = platform::Scene::createObject("Panel", &root.transform());
    platform::UiImage& plate = panel.addComponent<platform::UiImage>();
    UIAgileObject& agile = root.addComponent<UIAgileObject>();
    agile.ResetOriginal();
    agile.Play("Fade");
    // The choice of targets is already made when Play returns: the catcher is left out, which is
    // what keeps the later frames from touching it.
    ASSERT_EQ(agile.m_graphics.size(), 1u) << "only the panel fades";
    Run(0.25f);
    EXPECT_LT(plate.color().a, 1.0f) << "the panel is on its way";
    EXPECT_EQ(hitArea.color().a, 0.0f) << "the catcher stays invisible";
    // Only 0.25 s of the fade is left, so this runs past its end and covers the restore of the
    // originals as well. The catcher must still count as a hit area after both.
    Run(0.5f);
    EXPECT_EQ(hitArea.color().a, 0.0f);
    EXPECT_TRUE(hitArea.isTransparentHitArea());
}

TEST_F(ChannelTweenTest, AFadeScalesEachTargetsOwnAlpha) {
    // A window fading (1 -> 0.25) over a half see-through shade, a half see-through sprite and an
    // opaque panel: each goes from its own alpha down, the shade never turns opaque.
    SceneObject& root = platform::Scene::createObject("Window");
    platform::UiImage& shade = platform::Scene::createObject("Shade", &root.transform()).addComponent<platform::UiImage>();
    shade.setColor(platform::Color(0, 0, 0, 0.5f));
    platform::SpriteRenderer& glow =
        platform::Scene::createObject("Glow", &root.transform()).addComponent<platform::SpriteRenderer>();
    glow.setColor(platform::Color(1, 1, 1, 0.5f));
    platform::UiImage& panel = platform::Scene::createObject("Panel", &root.transform()).addComponent<platform::UiImage>();
    UIAgileObject& agile = root.addComponent<UIAgileObject>();
    agile.OnAllComplete([this] { ++m_finished; });
    agile.Play("Fade");
    // The two image graphics and the one sprite are kept in separate lists, and the alpha rule has
    // to hold for both kinds.
    ASSERT_EQ(agile.m_graphics.size(), 2u);
    ASSERT_EQ(agile.m_renders.size(), 1u);
    EXPECT_FLOAT_EQ(shade.color().a, 0.5f) << "the start of the fade is the shade's own alpha";
    EXPECT_FLOAT_EQ(glow.color().a, 0.5f);
    EXPECT_FLOAT_EQ(panel.color().a, 1.0f);
    float lastShade = shade.color().a;
    for (int step = 0; step < 3; ++step) {
        m_host.step(1, kDt);
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_LE(shade.color().a, lastShade);
        // The panel's own alpha is 1, so it shows the fade's bare value and the others must be
        // half of it at any moment. Comparing with the panel keeps the check free of the easing
        // curve.
        EXPECT_NEAR(shade.color().a, 0.5f * panel.color().a, 1e-5f);
        EXPECT_NEAR(glow.color().a, 0.5f * panel.color().a, 1e-5f);
        lastShade = shade.color().a;
    }
    EXPECT_LT(lastShade, 0.5f);
    Run(0.25f);
    EXPECT_EQ(m_finished, 1);
    // The end is 0.25 * 0.5 = 0.125 for the shade and 0.25 for the opaque panel. No restore was
    // asked for, so the values stay after completion.
    EXPECT_FLOAT_EQ(shade.color().a, 0.5f * 0.25f) << "the fade ends at its end value times the shade's own alpha";
    EXPECT_FLOAT_EQ(panel.color().a, 0.25f);

    // Played again from where the last fade left them, the targets start from their own alpha.
    agile.Play("Fade");
    // The shade stands at 0.125 when this play begins, yet it starts at 0.5 because its own alpha
    // is remembered from before the first fade. Taking the current alpha as its own would darken
    // it with each play: 0.125 now, about 0.03 at the end.
    EXPECT_FLOAT_EQ(shade.color().a, 0.5f);
    EXPECT_FLOAT_EQ(glow.color().a, 0.5f);
    EXPECT_FLOAT_EQ(panel.color().a, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(shade.color().a, 0.5f * 0.25f);
}

TEST_F(ChannelTweenTest, ColourChannelTintsTheSavedTargets) {
    SceneObject& obj = platform::Scene::createObject("Sprite");
    platform::SpriteRenderer& sprite = obj.addComponent<platform::SpriteRenderer>();
    UIAgileObject& agile = obj.addComponent<UIAgileObject>();
    agile.Play("Tint");
    EXPECT_EQ(sprite.color(), platform::Color(1, 0, 0, 1));  // the start colour at once
    // Half of the 0.5 s tint: blue must be strictly between its start of 0 and its end of 1,
    // whatever the easing, and the colour flag is still set.
    Run(0.25f);
    EXPECT_GT(sprite.color().b, 0.0f);
    EXPECT_LT(sprite.color().b, 1.0f);
    EXPECT_TRUE(agile.m_colorChange);
    Run(0.25f);
    // No restore was asked for, so the end colour stays exactly as the row gives it. A step whose
    // tween finishes leaves the state at Played, not Looping.
    EXPECT_EQ(sprite.color(), platform::Color(0, 0, 1, 1));
    EXPECT_EQ(agile.State, UIAgileObject::AnimState::Played);
}

}  // namespace
}  // namespace tovanest
