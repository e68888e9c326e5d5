#pragma once

#include <cmath>

#include "platform/json/Record.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Vector3.h"

namespace platform {

// A rotation as a unit quaternion (x, y, z imaginary, w real).
//
// Euler angles are degrees and apply about Z first, then X, then Y (rotation = Y * X * Z, each
// about the fixed axes); eulerAngles() reads them back in the same order, each within [0, 360).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Written to JSON as {"x", "y", "z", "w"}. Reading needs an object; a missing or unreadable
    // member keeps its value.
    static constexpr auto jsonFields = json::Fields{PJ_FIELD(x), PJ_FIELD(y), PJ_FIELD(z), PJ_FIELD(w)};

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // A rotation of angleDegrees about axis (normalised here; a zero axis gives the identity).
    static Quaternion angleAxis(float angleDegrees, Vector3 axis) {
        double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
        if (len < 1e-12) return identity();
        double half = double(angleDegrees) * (3.14159265358979323846 / 180.0) * 0.5;
        double s = std::sin(half) / len;
        return {float(axis.x * s), float(axis.y * s), float(axis.z * s), float(std::cos(half))};
    }

    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees) {
        return angleAxis(yDegrees, Vector3::up()) * angleAxis(xDegrees, Vector3::right()) *
               angleAxis(zDegrees, Vector3::forward());
    }
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

    // The Euler angles of this rotation (see the class comment), each in [0, 360). At the poles
    // (x = 90 or 270) the z angle reads 0 and y carries the whole turn about the vertical.
    Vector3 eulerAngles() const {
        double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
        if (n < 1e-12) return Vector3::zero();
        double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
        double m00 = 1 - 2 * (qy * qy + qz * qz);
        double m01 = 2 * (qx * qy - qz * qw);
        double m02 = 2 * (qx * qz + qy * qw);
        double m10 = 2 * (qx * qy + qz * qw);
        double m11 = 1 - 2 * (qx * qx + qz * qz);
        double m12 = 2 * (qy * qz - qx * qw);
        double m22 = 1 - 2 * (qx * qx + qy * qy);
        constexpr double toDeg = 180.0 / 3.14159265358979323846;
        double cosX = std::sqrt(m10 * m10 + m11 * m11);
        double ax = std::atan2(-m12, cosX);
        double ay;
        double az;
        if (cosX > 1e-6) {
            ay = std::atan2(m02, m22);
            az = std::atan2(m10, m11);
        } else if (m12 < 0) {  // x = +90: only y - z is defined
            ay = std::atan2(m01, m00);
            az = 0;
        } else {  // x = -90: only y + z is defined
            ay = std::atan2(-m01, m00);
            az = 0;
        }
        return {wrap360(ax * toDeg), wrap360(ay * toDeg), wrap360(az * toDeg)};
    }
    void setEulerAngles(Vector3 degrees) { *this = euler(degrees); }

    static constexpr float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // The conjugate divided by the squared norm (the conjugate for unit quaternions).
    Quaternion inverse() const {
        float n = dot(*this, *this);
        if (n <= 0.0f) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    static Quaternion inverse(Quaternion q) { return q.inverse(); }

    Quaternion normalized() const {
        float n = std::sqrt(dot(*this, *this));
        if (n < Mathf::epsilon) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    void normalize() { *this = normalized(); }

    // The angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b) {
        float d = Mathf::min(Mathf::abs(dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::rad2Deg;
    }
    // Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, Mathf::clamp01(t)); }
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t) {
        double d = dot(a, b);
        double sign = 1.0;
        if (d < 0) {
            d = -d;
            sign = -1.0;
        }
        double wa;
        double wb;
        if (d > 0.9995) {
            wa = 1.0 - t;
            wb = t;
        } else {
            double theta = std::acos(d);
            double s = std::sin(theta);
            wa = std::sin((1.0 - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        wb *= sign;
        Quaternion r{float(a.x * wa + b.x * wb), float(a.y * wa + b.y * wb), float(a.z * wa + b.z * wb),
                     float(a.w * wa + b.w * wb)};
        return r.normalized();
    }
    static Quaternion lerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::clamp01(t);
        float s = dot(a, b) < 0.0f ? -1.0f : 1.0f;
        Quaternion r{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                     a.w + (b.w * s - a.w) * t};
        return r.normalized();
    }

    // The rotation that turns forward (z) toward `forward` with its up toward `up`. A zero forward
    // gives the identity; an up parallel to forward picks another up.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up()) {
        Vector3 f = forward.normalized();
        if (f.sqrMagnitude() == 0.0f) return identity();
        Vector3 r = Vector3::cross(up, f);
        if (r.sqrMagnitude() < 1e-12f) {
            r = Vector3::cross(Mathf::abs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
        }
        r = r.normalized();
        Vector3 u = Vector3::cross(f, r);
        return fromBasis(r, u, f);
    }

    // Rotation from the columns of an orthonormal rotation matrix.
    static Quaternion fromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
        double m00 = c0.x, m10 = c0.y, m20 = c0.z;
        double m01 = c1.x, m11 = c1.y, m21 = c1.z;
        double m02 = c2.x, m12 = c2.y, m22 = c2.z;
        double trace = m00 + m11 + m22;
        double qx, qy, qz, qw;
        if (trace > 0) {
            double s = std::sqrt(trace + 1.0) * 2;
            qw = 0.25 * s;
            qx = (m21 - m12) / s;
            qy = (m02 - m20) / s;
            qz = (m10 - m01) / s;
        } else if (m00 > m11 && m00 > m22) {
            double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
            qw = (m21 - m12) / s;
            qx = 0.25 * s;
            qy = (m01 + m10) / s;
            qz = (m02 + m20) / s;
        } else if (m11 > m22) {
            double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
            qw = (m02 - m20) / s;
            qx = (m01 + m10) / s;
            qy = 0.25 * s;
            qz = (m12 + m21) / s;
        } else {
            double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
            qw = (m10 - m01) / s;
            qx = (m02 + m20) / s;
            qy = (m12 + m21) / s;
            qz = 0.25 * s;
        }
        return Quaternion{float(qx), float(qy), float(qz), float(qw)}.normalized();
    }

    // Applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }

    // Rotates a point.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::cross(u, t);
    }

    // The same rotation: q and -q count as equal (|dot| within 1e-6 of 1).
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Mathf::abs(dot(a, b)) > 1.0f - 1e-6f; }

private:
    static float wrap360(double degrees) {
        double d = std::fmod(degrees, 360.0);
        if (d < 0) d += 360.0;
        float f = float(d);
        // Values a hair below a whole turn read 0 rather than 360.
        if (f >= 360.0f || f > 360.0f - 1e-4f) f = 0.0f;
        return f + 0.0f;  // never -0
    }
};

}  // namespace platform
