#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/Vector3.h"

namespace platform {

enum class PathType { Linear, CatmullRom };

// A path through points: straight segments, or a uniform Catmull-Rom curve that passes through
// every point. Positions are looked up by arc length (a ratio of the whole length), measured on
// `resolution` samples per segment, so a tween along the path moves at an even speed.
// Consecutive equal points are merged.
class TweenPath {
public:
    TweenPath() = default;
    TweenPath(std::vector<Vector3> points, PathType type, int resolution = 10);

    const std::vector<Vector3>& points() const { return m_points; }
    double length() const { return m_cumulative.empty() ? 0.0 : m_cumulative.back(); }

    // The point at a ratio of the arc length: the first point at 0 (or below), the last at 1
    // (or above).
    Vector3 pointAt(double ratio) const;
    // The arc-length ratio at which the path reaches points()[index].
    double ratioAtPoint(size_t index) const;

private:
    Vector3 evaluate(size_t segment, double u) const;

    std::vector<Vector3> m_points;
    PathType m_type = PathType::Linear;
    int m_resolution = 10;
    std::vector<double> m_cumulative;  // arc length at every sample, segments * resolution + 1
};

}  // namespace platform
