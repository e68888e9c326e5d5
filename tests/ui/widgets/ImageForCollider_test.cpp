// An image whose clickable area is its polygon collider: taps outside the polygon reach what
// lies below, on overlay and camera canvases alike.
#include "ui/widgets/ImageForCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/physics2d/PolygonCollider.h"
#include "platform/scene/Scene.h"
#include "tests/platform/ui/events_fixture.h"

namespace tovanest {
namespace {

// A 400 × 400 diamond-shaped button over a full-screen button; both count their clicks.
class ImageForColliderTest : public platform::UiPointerTest {
protected:
    ImageForColliderTest() { App::developMode = true; }
    ~ImageForColliderTest() override { App::developMode = false; }

    ImageForCollider& Build(platform::Canvas& canvas, bool withCollider = true) {
        button("Below", canvas.transform(), {540, 960}, {1080, 1920}, below);
        platform::SceneObject& top = make("Diamond", &canvas.transform());
        top.setActive(false);
        auto& image = top.addComponent<ImageForCollider>();
        place(top, {540, 960}, {400, 400});
        if (withCollider) {
            top.addComponent<platform::PolygonCollider>().setPoints({{0, 200}, {200, 0}, {0, -200}, {-200, 0}});
        }
        platform::Button& b = top.addComponent<platform::Button>();
        b.setTargetGraphic(platform::Ref<platform::Graphic>(&image));
        b.onClick().add([this] { ++diamond; });
        top.setActive(true);
        ready();
        return image;
    }

    int below = 0;
    int diamond = 0;
};

TEST_F(ImageForColliderTest, ATapInsideTheRectangleButOutsideThePolygonFallsThrough) {
    for (bool camera : {false, true}) {
        SCOPED_TRACE(camera ? "camera canvas" : "overlay canvas");
        below = diamond = 0;
        // A camera of orthographic size 960 at (540, 960) sees the screen in pixel units.
        platform::Canvas& canvas = camera ? cameraCanvas("Cam", 960, {540, 960, -10}) : overlayCanvas();
        ImageForCollider& image = Build(canvas);
        EXPECT_NE(image.imageCollider, nullptr);
        struct Tap {
            platform::Vector2 at;
            int diamond, below;
        };
        const Tap taps[] = {
            {{540, 960}, 1, 0},          // the centre
            {{540 + 90, 960 + 90}, 2, 0},  // inside the diamond, near its edge
            {{540 + 170, 960 + 170}, 2, 1},  // a corner of the rectangle, outside the diamond
            {{540 - 190, 960 - 100}, 2, 2},
        };
        for (const Tap& tap : taps) {
            this->tap(tap.at);
            EXPECT_EQ(diamond, tap.diamond) << tap.at.x << ", " << tap.at.y;
            EXPECT_EQ(below, tap.below) << tap.at.x << ", " << tap.at.y;
        }
        platform::destroy(canvas.gameObject());
        host.step(1);
    }
}

TEST_F(ImageForColliderTest, WithoutAColliderTheWholeRectangleTakesTapsAndTheFaultIsLogged) {
    Build(overlayCanvas(), false);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no PolygonCollider on Canvas/Diamond"));
    tap({540 + 170, 960 + 170});
    EXPECT_EQ(diamond, 1);
    EXPECT_EQ(below, 0);
}

}  // namespace
}  // namespace tovanest
