// Orthographic cameras: defaults, the six conversions and the engine's camera list.
#include <gtest/gtest.h>

#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

// Checks the orthographic camera through its public interface: the defaults, the maps between
// world, viewport and screen points, the list of active cameras, and loading from template text.
// The fixture owns the host, and its helper puts each camera on a new scene object. The conversion
// cases send one point through forward and reverse maps, so an error in either direction shows up
// as a mismatch. The list cases change depth, enabled state, active state and lifetime, then query
// the list again.
void expectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// GoogleTest builds a new fixture for each test, so the host exists before a test body calls the
// static Scene::createObject.
class CameraTest : public ::testing::Test {
protected:
    // The default position sits 10 units back on z, so a point at world z = 0 has a screen z of
    // 10.
    Camera& makeCamera(const std::string& name, Vector3 position = {0, 0, -10}) {
        SceneObject& object = Scene::createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<Camera>();
    }

    TestHost m_host;  // the default device profile: a 1080 x 1920 screen
};

TEST_F(CameraTest, Defaults) {
    Camera& cam = makeCamera("Main");
    EXPECT_TRUE(cam.orthographic());
    EXPECT_EQ(cam.orthographicSize(), 5.0f);
    EXPECT_EQ(cam.depth(), 0.0f);
    EXPECT_EQ(cam.cullingMask(), -1);
    EXPECT_EQ(cam.clearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(cam.nearClipPlane(), 0.3f);
    EXPECT_EQ(cam.farClipPlane(), 1000.0f);
    EXPECT_EQ(cam.targetTexture(), nullptr);
    EXPECT_TRUE(cam.enabled());
    const Rect r = cam.rect();
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.width, 1.0f);
    const Rect p = cam.pixelRect();
    EXPECT_EQ(p.width, 1080.0f);
    EXPECT_EQ(p.height, 1920.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 0.5625f);

    // Emptied first, so the message found below can only come from the setOrthographic call, which
    // logs an error and leaves the camera orthographic.
    Log::clear();
    cam.setOrthographic(false);
    EXPECT_TRUE(cam.orthographic());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "perspective projection is not supported"));
}

// Each case: a camera set-up, a world point and where it lands on the screen. Every case also
// round-trips through the reverse maps.
TEST_F(CameraTest, ConversionTable) {
    Ref<RenderTexture> target = RenderTexture::getTemporary(200, 100);
    struct Case {
        const char* what;
        Vector3 position;
        float rotationZ;
        Vector3 scale;
        // Half the visible height in world units; half the width is this times the aspect, 5 x
        // 0.5625 = 2.8125 on the full screen.
        float size;
        Rect viewport;
        bool toTexture;
        Vector3 world;
        // x and y in pixels from the bottom left of the target; z is the distance in front of the
        // camera, in world units.
        Vector3 screen;
    };
    // With size 5, 1920 pixels span 10 units, which is 192 pixels per unit. In the rotated case
    // the point lies (0, 1) from the camera, which becomes +1 on its x axis: 540 + 192 = 732. On
    // the texture, 50 pixels span 4 units, 12.5 per unit, so (1, 1) from the centre (150, 25)
    // lands on (162.5, 37.5).
    const Case cases[] = {
        {"centre of the screen", {0, 0, -10}, 0, {1, 1, 1}, 5, {0, 0, 1, 1}, false, {0, 0, 0}, {540, 960, 10}},
        {"top-right corner", {0, 0, -10}, 0, {1, 1, 1}, 5, {0, 0, 1, 1}, false, {2.8125f, 5, 0}, {1080, 1920, 10}},
        {"point beyond the far side", {0, 0, -10}, 0, {1, 1, 1}, 5, {0, 0, 1, 1}, false, {-2.8125f, -5, 20}, {0, 0, 30}},
        // Rotated +90 degrees about z: world +y is the camera's +x.
        {"z-rotated camera", {1, 2, -10}, 90, {1, 1, 1}, 5, {0, 0, 1, 1}, false, {1, 3, 0}, {732, 960, 10}},
        {"z-rotated camera, scale ignored", {1, 2, -10}, 90, {3, 3, 1}, 5, {0, 0, 1, 1}, false, {1, 3, 0}, {732, 960, 10}},
        // Rotated -90 degrees: world -y is the camera's +x.
        {"z-rotated camera, -y", {0, 0, -1}, -90, {1, 1, 1}, 5, {0, 0, 1, 1}, false, {0, -2.8125f, 0}, {1080, 960, 1}},
        // Lower-right quarter of a 200 x 100 target: pixelRect (100, 0, 100, 50), aspect 2.
        {"viewport rect on a target", {0, 0, -5}, 0, {1, 1, 1}, 2, {0.5f, 0, 0.5f, 0.5f}, true, {1, 1, 0}, {162.5f, 37.5f, 5}},
        // A viewport reaching past the target is limited to it: (540, 960, 540, 960).
        {"viewport rect clamped", {0, 0, 0}, 0, {1, 1, 1}, 5, {0.5f, 0.5f, 1, 1}, false, {0, 0, 0}, {810, 1440, 0}},
    };
    for (const auto& c : cases) {
        Camera& cam = makeCamera(c.what, c.position);
        cam.transform().setRotation(Quaternion::euler(0, 0, c.rotationZ));
        cam.transform().setLocalScale(c.scale);
        cam.setOrthographicSize(c.size);
        cam.setRect(c.viewport);
        if (c.toTexture) cam.setTargetTexture(target);

        const Vector3 screen = cam.worldToScreenPoint(c.world);
        // Tolerances follow the unit of the result: 1e-3 for pixels, 1e-4 for world units and 1e-5
        // for viewport fractions.
        expectNear(screen, c.screen, 1e-3f, std::string(c.what) + ": world to screen");
        expectNear(cam.screenToWorldPoint(screen), c.world, 1e-4f, std::string(c.what) + ": screen to world");

        // The table holds no viewport value; this one is checked by mapping it on to the expected
        // screen point.
        const Vector3 viewport = cam.worldToViewportPoint(c.world);
        expectNear(cam.viewportToScreenPoint(viewport), c.screen, 1e-3f, std::string(c.what) + ": viewport to screen");
        // Starts from the table's screen point, not the computed one, so the reverse map is
        // compared with a value the forward map did not produce.
        expectNear(cam.screenToViewportPoint(c.screen), viewport, 1e-5f, std::string(c.what) + ": screen to viewport");
        expectNear(cam.viewportToWorldPoint(viewport), c.world, 1e-4f, std::string(c.what) + ": viewport to world");
        destroy(cam.gameObject());
    }
    // Released only after the loop has destroyed the camera that used it as its target.
    RenderTexture::releaseTemporary(target);
}

TEST_F(CameraTest, ViewportFollowsTheFormula) {
    Camera& cam = makeCamera("Cam", {10, 0, -10});
    // 1920 units high on a 1920 pixel screen, so one unit is one pixel.
    cam.setOrthographicSize(960);
    // L = (w - p) = (-540, 480, 10); viewport = (L.x / (2·960·0.5625) + 0.5, L.y / 1920 + 0.5, L.z).
    expectNear(cam.worldToViewportPoint({-530, 480, 0}), {0, 0.75f, 10}, 1e-6f, "viewport");
    // A camera without pixels does not produce NaN.
    Ref<RenderTexture> target = RenderTexture::getTemporary(4, 4);
    cam.setTargetTexture(target);
    // Zero width and height leave nothing to divide by: x is expected to be 0, z to pass through
    // unchanged and the aspect to fall back to 1.
    cam.setRect({0.2f, 0.2f, 0, 0});
    const Vector3 v = cam.screenToViewportPoint({5, 5, 1});
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 1.0f);
    EXPECT_EQ(cam.aspect(), 1.0f);
    RenderTexture::releaseTemporary(target);
    EXPECT_EQ(cam.pixelRect().width, 0.0f) << "a released target leaves the screen, times an empty rect";
}

TEST_F(CameraTest, AllCamerasByDepthThenCreationSkippingDisabled) {
    Camera& a = makeCamera("A");
    a.setDepth(1);
    Camera& b = makeCamera("B");
    b.setDepth(0);
    Camera& disabled = makeCamera("Disabled");
    disabled.setDepth(-5);
    disabled.setEnabled(false);
    Camera& inactive = makeCamera("Inactive");
    inactive.setDepth(-1);
    inactive.gameObject().setActive(false);
    SceneObject& parent = Scene::createObject("HiddenParent");
    Camera& child = makeCamera("Child");
    // Child keeps depth 0 and stays active itself; only its parent's state hides it.
    child.transform().setParent(&parent.transform());
    parent.setActive(false);
    Camera& e = makeCamera("E");
    e.setDepth(0);
    Camera& f = makeCamera("F");
    f.setDepth(1);

    // Asks for the list again on each call, so later changes to the cameras are seen.
    auto names = [] {
        std::vector<std::string> out;
        for (Camera* c : Camera::allCameras()) out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "E", "A", "F"}));

    disabled.setEnabled(true);
    parent.setActive(true);
    a.setDepth(-2);
    // Child comes between B and E, all at depth 0, because creation order counts and not the
    // moment it became active. Inactive stays out despite its depth of -1.
    EXPECT_EQ(names(), (std::vector<std::string>{"Disabled", "A", "B", "Child", "E", "F"}));

    // One call destroys just the component, the other the whole object. Both cameras must leave
    // the list at once, and stepping a frame must not change it further.
    destroy(b);
    destroy(e.gameObject());
    EXPECT_EQ(names(), (std::vector<std::string>{"Disabled", "A", "Child", "F"}));
    m_host.step();
    EXPECT_EQ(names(), (std::vector<std::string>{"Disabled", "A", "Child", "F"}));
}

TEST_F(CameraTest, ReadFromTemplates) {
    // The template names its component by the string "Camera", so the type is registered before
    // the text is parsed.
    Camera::registerType();
    const char* text = R"({"name":"BoardCamera","components":[{"type":"Camera","fields":{
        "orthographicSize":960,"depth":2,"cullingMask":1,"clearFlags":1,
        "backgroundColor":{"r":0,"g":0,"b":1,"a":1},"rect":{"x":0,"y":0.5,"width":1,"height":0.5}}}]})";
    std::string error;
    auto tpl = Template::parse(text, "BoardCamera", nullptr, &error);
    // Stops the test here on a parse failure, since the template is dereferenced next.
    ASSERT_NE(tpl, nullptr) << error;
    SceneObject& object = instantiate(*tpl);
    Camera* cam = object.getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->orthographicSize(), 960.0f);
    EXPECT_EQ(cam->depth(), 2.0f);
    EXPECT_EQ(cam->cullingMask(), 1);
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::DepthOnly);
    EXPECT_EQ(cam->backgroundColor(), Color::blue());
    // The rect's y of 0.5 on a 1920 pixel high screen gives 960.
    EXPECT_EQ(cam->pixelRect().y, 960.0f);

    // Copies the live object, not the template, so the values read from the text must survive a
    // second copy.
    SceneObject& copy = instantiate(object);
    Camera* copied = copy.getComponent<Camera>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->orthographicSize(), 960.0f);
    auto all = Camera::allCameras();
    // Exactly two: the parsed template itself adds no camera to the list. The size is asserted
    // before indexing.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], cam) << "same depth: creation order";
    EXPECT_EQ(all[1], copied);
}

}  // namespace
}  // namespace platform
