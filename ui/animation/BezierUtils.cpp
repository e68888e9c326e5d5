/*
 * Computes the point lists for curved and circular moves. Both list builders are pure calculations
 * in local coordinates with angles in degrees, and they return an empty list for input they cannot
 * use.
 */
#include "ui/animation/BezierUtils.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tovanest {

using platform::Vector2;
using platform::Vector3;

namespace {

float Rad(float degrees) { return degrees * static_cast<float>(std::numbers::pi) / 180.0f; }

}  // namespace

std::vector<Vector3> BezierUtils::GetBeizerList(Vector3 startPoint, Vector3 controlPoint, Vector3 endPoint,
                                                int segmentNum) {
    std::vector<Vector3> points;
    // A negative count would otherwise become a huge size in reserve.
    if (segmentNum <= 0) return points;
    points.reserve(static_cast<size_t>(segmentNum));
    for (int i = 1; i <= segmentNum; ++i) {
        // With 4 segments t runs 0.25, 0.5, 0.75, 1, so the last point is the end point itself.
        const float t = static_cast<float>(i) / static_cast<float>(segmentNum);
        points.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
    }
    return points;
}

// The three weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so (0, 0), (10, 20) and
// (20, 0) give (10, 10).
Vector3 BezierUtils::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

std::vector<Vector3> BezierUtils::GetCirclePoint(Vector2 localPos, float defaultAngle, float circleDir, float r,
                                                 int circleCount, Vector3& circlePoint) {
    const float a = 360.0f - defaultAngle;
    const float s = circleDir * r;
    // Solved so that localPos lies on the circle: (100, 0) with a = 0 and r = 50 puts the centre
    // at (50, 0) for direction 1 and at (150, 0) for -1. It is set even when no points follow.
    circlePoint = Vector3(localPos.x - s * std::cos(Rad(a)), localPos.y - s * std::sin(Rad(a)), 0.0f);

    std::vector<Vector3> points;
    const int steps = 36 * std::abs(circleCount);  // sweep / 10 degrees
    if (circleDir != 1.0f && circleDir != -1.0f) return points;
    points.reserve(static_cast<size_t>(steps) + 1);
    // Both ends are included, so one turn gives 37 points, the first and last both at localPos.
    for (int i = 0; i <= steps; ++i) {
        if (circleDir == 1.0f) {
            const float theta = a + 10.0f * static_cast<float>(i);
            points.emplace_back(circlePoint.x + r * std::cos(Rad(theta)), circlePoint.y + r * std::sin(Rad(theta)),
                                0.0f);
        } else {
            const float theta = a + 10.0f * static_cast<float>(steps - i);
            points.emplace_back(circlePoint.x + s * std::cos(Rad(theta)), circlePoint.y + s * std::sin(Rad(theta)),
                                0.0f);
        }
    }
    return points;
}

}  // namespace tovanest
