#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiImage.h"

namespace platform {

// A 1080 × 1920 screen with the event system running; helpers build overlay UI in screen pixels
// and drive touches frame by frame.
class UiPointerTest : public ::testing::Test {
protected:
    UiPointerTest() {
        host.runtime().device().screenWidth = 1080;
        host.runtime().device().screenHeight = 1920;
        events = EventSystem::current();
    }

    InputState& input() { return host.runtime().input(); }

    SceneObject& make(const std::string& name, Transform* parent = nullptr) {
        return host.runtime().scene().createObject(name, parent);
    }

    Canvas& overlayCanvas(const std::string& name = "Canvas", int order = 0) {
        Canvas& canvas = make(name).addComponent<Canvas>();
        canvas.setSortingOrder(order);
        return canvas;
    }

    // A camera-space canvas seen through a new camera "<name>Camera" of the given orthographic size
    // at `cameraPosition`.
    Canvas& cameraCanvas(const std::string& name, float orthographicSize, Vector3 cameraPosition, int order = 0) {
        SceneObject& camObject = make(name + "Camera");
        Camera& cam = camObject.addComponent<Camera>();
        cam.setOrthographicSize(orthographicSize);
        camObject.transform().setPosition(cameraPosition);
        Canvas& canvas = overlayCanvas(name, order);
        canvas.setRenderMode(CanvasRenderMode::CameraSpace);
        canvas.setWorldCamera(Ref<Camera>(&cam));
        return canvas;
    }

    // A rect centred at `centre` (units from the parent rect's bottom-left corner).
    static void place(SceneObject& o, Vector2 centre, Vector2 size) {
        Transform& t = o.transform();
        t.makeRect();
        t.setAnchorMin({0.0f, 0.0f});
        t.setAnchorMax({0.0f, 0.0f});
        t.setPivot({0.5f, 0.5f});
        t.setAnchoredPosition(centre);
        t.setSizeDelta(size);
    }
    // Scroll content hung from its parent's top-left corner, `size` units large.
    static Transform& topLeftContent(SceneObject& o, Vector2 size) {
        Transform& t = o.transform();
        t.makeRect();
        t.setAnchorMin({0.0f, 1.0f});
        t.setAnchorMax({0.0f, 1.0f});
        t.setPivot({0.0f, 1.0f});
        t.setAnchoredPosition({0.0f, 0.0f});
        t.setSizeDelta(size);
        return t;
    }
    // A rect filling its parent's rect.
    static void stretch(SceneObject& o) {
        Transform& t = o.transform();
        t.makeRect();
        t.setAnchorMin({0.0f, 0.0f});
        t.setAnchorMax({1.0f, 1.0f});
        t.setAnchoredPosition({0.0f, 0.0f});
        t.setSizeDelta({0.0f, 0.0f});
    }

    template <class ImageT = UiImage>
    ImageT& image(const std::string& name, Transform& parent, Vector2 centre, Vector2 size) {
        SceneObject& o = make(name, &parent);
        ImageT& img = o.addComponent<ImageT>();
        place(o, centre, size);
        return img;
    }

    // An image with a button that counts its clicks.
    Button& button(const std::string& name, Transform& parent, Vector2 centre, Vector2 size, int& clicks) {
        UiImage& img = image(name, parent, centre, size);
        Button& b = img.gameObject().addComponent<Button>();
        b.setTargetGraphic(Ref<Graphic>(&img));
        b.onClick().add([&clicks] { ++clicks; });
        return b;
    }

    // Places the canvases (done in the render phase of every frame).
    void ready() { host.step(1); }

    // A touch that begins and ends at `p`: Began in one frame, Ended in the next.
    void tap(Vector2 p, int finger = 0) {
        input().touchBegin(finger, p);
        input().touchEnd(finger, p);
        host.step(2);
    }

    // A touch down at path[0], one frame per further point, released at the last point.
    void drag(const std::vector<Vector2>& path, int finger = 0, bool cancel = false) {
        input().touchBegin(finger, path.front());
        host.step(1);
        for (size_t i = 1; i < path.size(); ++i) {
            input().touchMove(finger, path[i]);
            host.step(1);
        }
        if (cancel) {
            input().touchCancel(finger, path.back());
        } else {
            input().touchEnd(finger, path.back());
        }
        host.step(1);
    }

    TestHost host;
    EventSystem* events = nullptr;
};

}  // namespace platform
