#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/physics2d/BoxCollider.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

// Taps go the way the game sends them: a screen pixel through a camera's screenToWorldPoint,
// then a point cast (zero direction) at the world point. Every row also states the world point
// the tap must land on, so a wrong projection and a wrong collider shape fail apart.
//
// The screen is 1000 x 500.
//   Plain camera: at (5, 5), size 5, the whole screen (aspect 2): it sees x -5..15, y 0..10 at
//     50 px per unit, so world = (sx / 50 - 5, sy / 50).
//   Turned camera: at (8, 7.5), turned 90 degrees about z, size 2.5, viewport rect
//     (0.5, 0, 0.5, 1) = pixels 500..1000 x 0..500 (aspect 1): 100 px per unit; its screen x
//     runs along world +y and its screen y along world -x: world = (8 - (sy - 250) / 100,
//     7.5 + (sx - 750) / 100). It sees x 5.5..10.5, y 5..10.
//
// The scene, world x/y:
//   Box: parent "Board" at (10, 5), turned 90 degrees, scaled (2, 1); the piece at local (1, 0)
//     carries a 2 x 1 box with offset (0.5, 0). It covers x 9.5..10.5, y 6..10 (without the
//     offset it would be y 5..9; without the parent's turn, x 11..15, y 4.5..5.5).
//   Polygon: a U on an object at (6, 5): local (0,0) (3,0) (3,2) (2,2) (2,1) (1,1) (1,2) (0,2),
//     so x 6..9, y 5..7 with the notch x 7..8, y 6..7 open at the top.
//   Backdrop: a 40 x 40 box covering everything. Its object is created first but its collider
//     last, so it comes last in every hit list (creation order, not hierarchy order).
//   Skipped: a disabled box on the piece and a box on an inactive object, both over everything.
class CameraCasts : public ::testing::Test {
protected:
    void SetUp() override {
        BoxCollider::registerType();
        PolygonCollider::registerType();
        Camera::registerType();
        Log::clear();
        host.runtime().device().screenWidth = 1000;
        host.runtime().device().screenHeight = 500;

        SceneObject& backdropObject = scene().createObject("Backdrop");

        // Created first but drawn later (higher depth): allCameras must order by depth.
        SceneObject& turnedObject = scene().createObject("Turned camera");
        turnedObject.transform().setPosition(Vector3(8, 7.5f, -10));
        turnedObject.transform().setLocalEulerAngles(Vector3(0, 0, 90));
        turned = &turnedObject.addComponent<Camera>();
        turned->setOrthographicSize(2.5f);
        turned->setRect(Rect{0.5f, 0.0f, 0.5f, 1.0f});
        turned->setDepth(1);

        SceneObject& plainObject = scene().createObject("Plain camera");
        plainObject.transform().setPosition(Vector3(5, 5, -10));
        plain = &plainObject.addComponent<Camera>();

        SceneObject& board = scene().createObject("Board");
        board.transform().setPosition(Vector3(10, 5, 0));
        board.transform().setLocalEulerAngles(Vector3(0, 0, 90));
        board.transform().setLocalScale(Vector3(2, 1, 1));
        SceneObject& piece = scene().createObject("Piece", &board.transform());
        piece.transform().setLocalPosition(Vector3(1, 0, 0));
        box = &piece.addComponent<BoxCollider>();
        box->setSize(Vector2(2, 1));
        box->setOffset(Vector2(0.5f, 0));

        SceneObject& area = scene().createObject("Area");
        area.transform().setPosition(Vector3(6, 5, 0));
        polygon = &area.addComponent<PolygonCollider>();
        polygon->setPoints({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

        disabled = &piece.addComponent<BoxCollider>();
        disabled->setSize(Vector2(100, 100));
        disabled->setEnabled(false);
        SceneObject& hidden = scene().createObject("Hidden");
        hidden.addComponent<BoxCollider>().setSize(Vector2(100, 100));
        hidden.setActive(false);

        backdrop = &backdropObject.addComponent<BoxCollider>();
        backdrop->setSize(Vector2(40, 40));
    }

    SceneGraph& scene() { return host.runtime().scene(); }

    std::vector<Collider*> castAt(Vector2 world) {
        std::vector<Collider*> out;
        for (const RaycastHit2D& h : Physics2D::raycastAll(world, Vector2(0, 0))) {
            EXPECT_EQ(h.point, world);
            EXPECT_EQ(h.distance, 0.0f);
            out.push_back(h.collider);
        }
        return out;
    }

    TestHost host;
    Camera* plain = nullptr;
    Camera* turned = nullptr;
    BoxCollider* box = nullptr;
    PolygonCollider* polygon = nullptr;
    BoxCollider* disabled = nullptr;
    BoxCollider* backdrop = nullptr;
};

enum class Cam { Plain, Turned };
enum class Hit { Nothing, Box, Polygon };

struct TapCase {
    Cam camera;
    Vector2 screen;
    Vector2 world;  // where the tap must land
    Hit hit;        // besides the backdrop
    const char* why;
};

TEST_F(CameraCasts, TapsThroughEachCameraHitTheTransformedBoxAndThePolygon) {
    ASSERT_EQ(Camera::allCameras(), (std::vector<Camera*>{plain, turned})) << "by depth, not creation";
    ASSERT_FLOAT_EQ(plain->aspect(), 2.0f);
    ASSERT_FLOAT_EQ(turned->aspect(), 1.0f);

    const std::vector<TapCase> cases = {
        // The box under the turned, stretched parent.
        {Cam::Plain, {750, 400}, {10, 8}, Hit::Box, "the box's middle"},
        {Cam::Plain, {750, 475}, {10, 9.5f}, Hit::Box, "inside only thanks to the offset"},
        {Cam::Plain, {750, 275}, {10, 5.5f}, Hit::Nothing, "where the box would be without its offset"},
        {Cam::Plain, {850, 250}, {12, 5}, Hit::Nothing, "where the box would be if the parent were not turned"},
        {Cam::Plain, {775, 350}, {10.5f, 7}, Hit::Box, "on the box's long edge: edges count"},
        {Cam::Plain, {790, 350}, {10.8f, 7}, Hit::Nothing, "just right of the box"},
        {Cam::Turned, {800, 50}, {10, 8}, Hit::Box, "the box's middle through the turned camera"},
        {Cam::Turned, {950, 50}, {10, 9.5f}, Hit::Box, "the offset part through the turned camera"},
        {Cam::Turned, {550, 50}, {10, 5.5f}, Hit::Nothing, "the un-offset spot through the turned camera"},
        {Cam::Turned, {980, 90}, {9.6f, 9.8f}, Hit::Box, "near the box's far corner"},
        {Cam::Turned, {580, 50}, {10, 5.8f}, Hit::Nothing, "just below the box"},
        {Cam::Plain, {800, 50}, {11, 1}, Hit::Nothing, "the pixel that hits the box through the turned camera"},
        // The U-shaped polygon.
        {Cam::Plain, {575, 325}, {6.5f, 6.5f}, Hit::Polygon, "in the left arm"},
        {Cam::Plain, {625, 275}, {7.5f, 5.5f}, Hit::Polygon, "in the base"},
        {Cam::Plain, {625, 325}, {7.5f, 6.5f}, Hit::Nothing, "in the notch"},
        {Cam::Turned, {650, 400}, {6.5f, 6.5f}, Hit::Polygon, "in the left arm, turned camera"},
        {Cam::Turned, {650, 200}, {8.5f, 6.5f}, Hit::Polygon, "in the right arm, turned camera"},
        {Cam::Turned, {650, 300}, {7.5f, 6.5f}, Hit::Nothing, "in the notch, turned camera"},
        {Cam::Turned, {600, 300}, {7.5f, 6}, Hit::Polygon, "on the notch's floor: edges count"},
        {Cam::Turned, {550, 300}, {7.5f, 5.5f}, Hit::Polygon, "in the base, turned camera"},
        {Cam::Turned, {710, 300}, {7.5f, 7.1f}, Hit::Nothing, "above the notch's mouth"},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + " (" + (c.camera == Cam::Plain ? "plain" : "turned") + " camera, pixel " +
                     std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y) + ")");
        const Camera& camera = c.camera == Cam::Plain ? *plain : *turned;
        const Vector3 w = camera.screenToWorldPoint(Vector3(c.screen.x, c.screen.y, 10));
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, 0.0f, 1e-4f) << "z is the distance along the view";

        std::vector<Collider*> expected;
        if (c.hit == Hit::Box) expected.push_back(box);
        if (c.hit == Hit::Polygon) expected.push_back(polygon);
        expected.push_back(backdrop);
        EXPECT_EQ(castAt(Vector2(w.x, w.y)), expected) << "disabled and inactive colliders never hit";
    }
}

TEST_F(CameraCasts, HitsFollowCreationOrderAsCollidersAreSwitched) {
    const Vector3 w = turned->screenToWorldPoint(Vector3(800, 50, 10));  // the box's middle
    const Vector2 tap(w.x, w.y);
    EXPECT_EQ(castAt(tap), (std::vector<Collider*>{box, backdrop}));

    // Enabled again, the big box takes its creation place between the piece's box and the backdrop.
    disabled->setEnabled(true);
    EXPECT_EQ(castAt(tap), (std::vector<Collider*>{box, disabled, backdrop}));
    EXPECT_EQ(Physics2D::overlapPoint(tap), box);

    box->setEnabled(false);
    EXPECT_EQ(castAt(tap), (std::vector<Collider*>{disabled, backdrop}));
    EXPECT_EQ(Physics2D::overlapPoint(tap), disabled) << "the first enabled collider in creation order";
}

}  // namespace
}  // namespace platform
