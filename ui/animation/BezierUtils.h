#pragma once

#include <vector>

#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// Point helpers of the curved and circular moves of UI animations.
class BezierUtils {
public:
    // segmentNum points of the quadratic curve start-control-end, at t = i / segmentNum for
    // i = 1..segmentNum (the start itself is left out: the path begins at the object).
    static std::vector<platform::Vector3> GetBeizerList(platform::Vector3 startPoint, platform::Vector3 controlPoint,
                                                        platform::Vector3 endPoint, int segmentNum);
    // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2: a quadratic curve point.
    static platform::Vector3 CalculateCubicBezierPoint(float t, platform::Vector3 p0, platform::Vector3 p1,
                                                       platform::Vector3 p2);
    // Points every 10 degrees over |circleCount| full turns of the circle of radius r through
    // localPos, starting at the angle 360 - defaultAngle; circleDir 1 walks with increasing angle,
    // -1 the other way. The centre comes back through circlePoint. A direction other than 1 or -1
    // gives no points.
    static std::vector<platform::Vector3> GetCirclePoint(platform::Vector2 localPos, float defaultAngle, float circleDir,
                                                         float r, int circleCount, platform::Vector3& circlePoint);
};

}  // namespace tovanest
