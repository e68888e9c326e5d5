// The building camera's pan limits and focus points, and the refusals that keep a focus paired
// with its return; then the camera's moves in frames on the home screen's camera.
#include <gtest/gtest.h>

#include "furnishing/CameraFocusCurve.h"
#include "furnishing/FocusBuildingCamera.h"
#include "furnishing/FurnitureData.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/device/DeviceProfile.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"

namespace tovanest {
namespace {

FurnitureData PieceAt(platform::Vector3 style, platform::Vector3 base = {}) {
    FurnitureData piece;
    piece.id = 1;
    piece.iconDatas.push_back({});
    piece.iconDatas.back().id = 1;
    piece.iconDatas.back().view.pos = style;
    piece.baseView.pos = base;
    return piece;
}

class BuildingFocus : public ::testing::Test {
protected:
    BuildingFocus() { FocusBuildingCamera::Reset(); }
    ~BuildingFocus() override {
        FocusBuildingCamera::Reset();
        GlobalVars::cameraMap.reset();
    }
    // A home camera of size 960 at the room's centre; with or without its focus curves.
    platform::Camera& HomeCamera(bool withCurves) {
        platform::SceneObject& obj = host.runtime().scene().createObject("SceneCamera");
        auto& camera = obj.addComponent<platform::Camera>();
        camera.setOrthographicSize(960.0f);
        obj.transform().setLocalPosition(FocusBuildingCamera::defaultCameraPosition);
        if (withCurves) obj.addComponent<CameraFocusCurve>();
        GlobalVars::cameraMap = &camera;
        return camera;
    }
    platform::TestHost host;
};

TEST_F(BuildingFocus, PanLimitsKeepTheZoomedViewInsideTheRoom) {
    // A room of 1440 x 2340 seen at size 960 and aspect 0.5625: the zoomed view is 864 x 1536.
    FocusBuildingCamera::SetLimits(1440.0f, 2340.0f, 960.0f, 0.5625f);
    EXPECT_FLOAT_EQ(FocusBuildingCamera::cameraLimitLeft, -288.0f);
    EXPECT_FLOAT_EQ(FocusBuildingCamera::cameraLimitRight, 288.0f);
    EXPECT_FLOAT_EQ(FocusBuildingCamera::cameraLimitBottom, -402.0f);
    EXPECT_FLOAT_EQ(FocusBuildingCamera::cameraLimitTop, 402.0f);

    struct Case {
        platform::Vector3 style, base;
        float x, y;
        const char* why;
    };
    const Case cases[] = {
        {{100, -200, 0}, {}, 100, -200, "inside the limits: the piece's own place"},
        {{-500, 900, 0}, {}, -288, 402, "beyond the left and the top: clamped"},
        {{600, -1000, 0}, {}, 288, -402, "beyond the right and the bottom: clamped"},
        {{0, 0, 0}, {50, 60, 0}, 50, 60, "a first style at the origin: the base view's place"},
    };
    for (const Case& c : cases) {
        const platform::Vector3 at = FocusBuildingCamera::FocusPoint(PieceAt(c.style, c.base));
        EXPECT_FLOAT_EQ(at.x, c.x) << c.why;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.why;
        EXPECT_FLOAT_EQ(at.z, -10.0f) << c.why;
    }

    // A view wider than the room: left passes right, and every x ends at the right limit.
    FocusBuildingCamera::SetLimits(600.0f, 2340.0f, 960.0f, 0.5625f);
    EXPECT_GT(FocusBuildingCamera::cameraLimitLeft, FocusBuildingCamera::cameraLimitRight);
    EXPECT_FLOAT_EQ(FocusBuildingCamera::FocusPoint(PieceAt({-100, 0, 1})).x, FocusBuildingCamera::cameraLimitRight);
}

TEST_F(BuildingFocus, AFocusZoomsInAndBackInItsDurationsAndRefusesWhatIsOutOfTurn) {
    platform::Camera& camera = HomeCamera(true);
    FocusBuildingCamera::RefreshFocusData();
    ASSERT_FLOAT_EQ(FocusBuildingCamera::defaultCameraSize, 960.0f);
    FocusBuildingCamera::SetLimits(1440.0f, 2340.0f, 960.0f, 0.5625f);  // no room picture in this scene
    int back = 0;
    EXPECT_FALSE(FocusBuildingCamera::FocusRoomCenter([&] { ++back; })) << "no focus to return from";

    int arrived = 0;
    ASSERT_TRUE(FocusBuildingCamera::FocusFurniture(PieceAt({100, -200, 0}), 0.0f, [&] { ++arrived; }));
    int second = 0;
    EXPECT_FALSE(FocusBuildingCamera::FocusFurniture(PieceAt({0, 0, 1}), 0.0f, [&] { ++second; })) << "one focus at a time";
    host.step(29);
    EXPECT_EQ(arrived, 0) << "not before 0.5 s";
    host.step(3);
    EXPECT_EQ(arrived, 1);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 768.0f);
    EXPECT_FLOAT_EQ(camera.transform().localPosition().x, 100.0f);

    ASSERT_TRUE(FocusBuildingCamera::FocusRoomCenter([&] { ++back; }));
    host.step(32);
    EXPECT_EQ(back, 1);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 960.0f);
    EXPECT_FLOAT_EQ(camera.transform().localPosition().x, 0.0f);
    EXPECT_EQ(second, 0) << "a refused call never calls back";
}

TEST_F(BuildingFocus, WithoutCurvesNothingMovesAndALeftFocusIsReset) {
    platform::Camera& camera = HomeCamera(false);
    FocusBuildingCamera::RefreshFocusData();
    int called = 0;
    EXPECT_FALSE(FocusBuildingCamera::FocusFurniture(PieceAt({100, 0, 0}), 0.0f, [&] { ++called; }));
    host.step(40);
    EXPECT_EQ(called, 0);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 960.0f);

    // A focus an interrupted sequence never returned from: the reset forgets it and puts the
    // camera back, so that the next focus is taken.
    platform::Camera& curved = HomeCamera(true);
    FocusBuildingCamera::RefreshFocusData();
    ASSERT_TRUE(FocusBuildingCamera::FocusFurniture(PieceAt({100, 0, 0}), 0.0f, {}));
    host.step(40);
    FocusBuildingCamera::ResetFocus();
    EXPECT_FALSE(FocusBuildingCamera::isFocusing);
    EXPECT_FLOAT_EQ(curved.orthographicSize(), 960.0f);
    EXPECT_TRUE(FocusBuildingCamera::FocusFurniture(PieceAt({100, 0, 0}), 0.0f, {}));
}

}  // namespace
}  // namespace tovanest
