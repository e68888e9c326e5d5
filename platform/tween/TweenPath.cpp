/*
 * Measures a path once, when it is built, as a table of running lengths at evenly spaced curve
 * parameters. Lookups search that table for a distance and turn the sample found back into a
 * segment and a position within it. Both directions rely on sample s * m_resolution lying on point
 * s.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace platform {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : m_type(type), m_resolution(std::max(1, resolution)) {
    for (const Vector3& p : points)
        if (m_points.empty() || !(m_points.back() == p)) m_points.push_back(p);
    if (m_points.empty()) return;
    const size_t segments = m_points.size() - 1;
    // 3 points at resolution 10 make 2 segments and 21 samples, counting the one at the start.
    m_cumulative.reserve(segments * m_resolution + 1);
    m_cumulative.push_back(0.0);
    Vector3 previous = m_points.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= m_resolution; ++k) {
            // The last sample of a segment takes the stored point itself, so rounding in the curve
            // does not shift it.
            const Vector3 p = k == m_resolution ? m_points[s + 1] : evaluate(s, static_cast<double>(k) / m_resolution);
            m_cumulative.push_back(m_cumulative.back() + Vector3::distance(previous, p));
            previous = p;
        }
    }
}

Vector3 TweenPath::evaluate(size_t segment, double u) const {
    const Vector3& p1 = m_points[segment];
    const Vector3& p2 = m_points[segment + 1];
    const auto t = static_cast<float>(u);
    if (m_type == PathType::Linear) return Vector3::lerpUnclamped(p1, p2, t);
    // The ends get mirrored neighbours, so the curve leaves the first point and reaches the last
    // one heading along the end segments.
    const Vector3 p0 = segment > 0 ? m_points[segment - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < m_points.size() ? m_points[segment + 2] : p2 * 2.0f - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 this reduces to p1 and at t = 1 to p2, so neighbouring segments meet at their
    // shared point.
    return 0.5f * (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                   (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3);
}

Vector3 TweenPath::pointAt(double ratio) const {
    if (m_points.empty()) return Vector3::zero();
    // The negated test sends NaN to the first point too.
    if (!(ratio > 0.0)) return m_points.front();
    if (ratio >= 1.0 || m_points.size() == 1) return ratio >= 1.0 ? m_points.back() : m_points.front();
    const double total = length();
    if (total <= 0.0) return m_points.front();
    const double target = ratio * total;
    // The last sample at or before the target length.
    auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), target);
    size_t j = static_cast<size_t>(it - m_cumulative.begin());
    j = j == 0 ? 0 : j - 1;
    const size_t lastSample = m_cumulative.size() - 1;
    // Rounding can put the target on the full length, where no next sample exists to interpolate
    // towards.
    if (j >= lastSample) return m_points.back();
    const double span = m_cumulative[j + 1] - m_cumulative[j];
    const double frac = span > 0.0 ? (target - m_cumulative[j]) / span : 0.0;
    // With lengths 0, 1, 3 at resolution 2, a ratio of 0.5 gives target 1.5, j = 1 and frac 0.25,
    // hence segment 0 and u = 1.25 / 2 = 0.625.
    const size_t segment = j / m_resolution;
    const double u = (static_cast<double>(j % m_resolution) + frac) / m_resolution;
    return evaluate(segment, u);
}

// The index counts points after merging: for A, A, B, point B is index 1. An index past the end
// gives 1.
double TweenPath::ratioAtPoint(size_t index) const {
    if (m_points.empty() || index >= m_points.size()) return 1.0;
    const double total = length();
    if (total <= 0.0) return index == 0 ? 0.0 : 1.0;
    return m_cumulative[index * m_resolution] / total;
}

}  // namespace platform
