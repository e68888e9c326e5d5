#pragma once

#include "platform/scene/Matrix4x4.h"
#include "platform/scene/Vector2.h"

namespace platform {

// A 2D affine map p' = (a·x + c·y + tx, b·x + d·y + ty): how a quad's local coordinates land in
// target pixels (rotation, scale, shear, mirroring and translation). Kept in double so that the
// same inputs give the same corners on every machine.
struct RasterAffine {
    double a = 1.0, b = 0.0;  // image of the local x axis
    double c = 0.0, d = 1.0;  // image of the local y axis
    double tx = 0.0, ty = 0.0;

    static RasterAffine identity() { return {}; }
    static RasterAffine translate(double x, double y) { return {1.0, 0.0, 0.0, 1.0, x, y}; }
    static RasterAffine scale(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    // The x/y part of a 4x4 transform (z is dropped).
    static RasterAffine fromMatrix(const Matrix4x4& m) {
        return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
    }

    double determinant() const { return a * d - b * c; }
    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    Vector2 apply(Vector2 p) const {
        double x, y;
        apply(p.x, p.y, x, y);
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    // (l * r) maps a point through r first, then l.
    friend RasterAffine operator*(const RasterAffine& l, const RasterAffine& r) {
        return {l.a * r.a + l.c * r.b,           l.b * r.a + l.d * r.b,
                l.a * r.c + l.c * r.d,           l.b * r.c + l.d * r.d,
                l.a * r.tx + l.c * r.ty + l.tx,  l.b * r.tx + l.d * r.ty + l.ty};
    }
};

}  // namespace platform
