#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/input/InputState.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"

namespace testsupport {

// A tap on the centre of the object at `path` below `root`: pressed in one frame of `pressDt`
// seconds, released in the next of `releaseDt` seconds (the click happens then). A path that
// finds nothing fails the test.
inline void TapCentre(platform::TestHost& host, const platform::Transform& root, std::string_view path,
                      float pressDt = 0.005f, float releaseDt = 0.005f) {
    platform::Transform* target = root.find(path);
    ASSERT_NE(target, nullptr) << path;
    platform::Canvas::forceUpdateCanvases();
    const auto corners = target->getWorldCorners();
    const platform::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    host.runtime().input().touchBegin(0, centre);
    host.step(1, pressDt);
    host.runtime().input().touchEnd(0, centre);
    host.step(1, releaseDt);
}

}  // namespace testsupport
