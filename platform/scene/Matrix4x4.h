/*
 * Builds, combines, inverts and applies 4x4 float transforms, and converts them to and from JSON.
 * The factories fill the element array, the product and the point and vector functions read it by
 * row and column, and position(), rotation() and lossyScale() take apart what TRS() put together.
 * Determinant and inverse share one helper that works in double. Operations return new values;
 * only the setters, the mutable operator() and the JSON reader change a matrix in place.
 */
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "platform/json/Converter.h"
#include "platform/scene/Mathf.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Vector3.h"
#include "platform/scene/Vector4.h"

namespace platform {

// A 4x4 float matrix stored column by column: m[col * 4 + row]. Points are column vectors, so
// (A * B) * p applies B first. TRS(t, r, s) scales, then rotates, then translates.
struct Matrix4x4 {
    std::array<float, 16> m{};  // all zero

    constexpr Matrix4x4() = default;
    // Four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
        // The arguments are columns, not rows: for an affine transform the translation goes in c3,
        // and numbers laid out row by row would give the transpose.
        setColumn(0, c0);
        setColumn(1, c1);
        setColumn(2, c2);
        setColumn(3, c3);
    }

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
        return r;
    }

    // Element (0, 3), the x translation, is m[12]. Indices are not checked against 0..3: row 4 of
    // column 0 would land on m[4], which is element (0, 1).
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr Vector4 getColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    // A row is spread through the array in steps of four: row 1 is m[1], m[5], m[9], m[13].
    constexpr Vector4 getRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void setColumn(int c, Vector4 v) {
        m[c * 4] = v.x; m[c * 4 + 1] = v.y; m[c * 4 + 2] = v.z; m[c * 4 + 3] = v.w;
    }
    constexpr void setRow(int r, Vector4 v) { m[r] = v.x; m[4 + r] = v.y; m[8 + r] = v.z; m[12 + r] = v.w; }

    static constexpr Matrix4x4 translate(Vector3 t) {
        Matrix4x4 r = identity();
        r(0, 3) = t.x; r(1, 3) = t.y; r(2, 3) = t.z;
        return r;
    }
    static constexpr Matrix4x4 scale(Vector3 s) {
        // Starts from all zeros rather than identity, so the corner element has to be set as well;
        // without it w would become 0.
        Matrix4x4 r;
        r(0, 0) = s.x; r(1, 1) = s.y; r(2, 2) = s.z; r(3, 3) = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    // Expects a unit quaternion, as q is not normalized here; another length would distort the
    // axes. Each rotation column is multiplied by one component of s, which equals rotation times
    // scale, so the scale acts along the object's own axes. For a quarter turn about z, q.z and
    // q.w are about 0.7071, so zz and wz are 0.5 and column 0 becomes (0, 1, 0) * s.x: the x axis
    // turns to y.
    static constexpr Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        // All zero at first, so the bottom row needs only its last element set below.
        Matrix4x4 r;
        r(0, 0) = (1.0f - 2.0f * (yy + zz)) * s.x;
        r(1, 0) = (2.0f * (xy + wz)) * s.x;
        r(2, 0) = (2.0f * (xz - wy)) * s.x;
        r(0, 1) = (2.0f * (xy - wz)) * s.y;
        r(1, 1) = (1.0f - 2.0f * (xx + zz)) * s.y;
        r(2, 1) = (2.0f * (yz + wx)) * s.y;
        r(0, 2) = (2.0f * (xz + wy)) * s.z;
        r(1, 2) = (2.0f * (yz - wx)) * s.z;
        r(2, 2) = (1.0f - 2.0f * (xx + yy)) * s.z;
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        r(3, 3) = 1.0f;
        return r;
    }

    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) r(i, j) = (*this)(j, i);
        return r;
    }

    double determinant() const {
        // Computes the whole adjugate too, so asking for the determinant before calling inverse()
        // does that work twice.
        Cofactors c(*this);
        return c.det;
    }
    // The inverse; a singular matrix gives the zero matrix.
    Matrix4x4 inverse() const {
        Cofactors c(*this);
        // Only an exact zero, an infinity or NaN is rejected; a nearly singular matrix is still
        // divided and can give very large elements.
        if (c.det == 0.0 || !std::isfinite(c.det)) return zero();
        Matrix4x4 r;
        // inv is already transposed and uses the same storage order as m, so the indices match.
        // For scale(2, 4, 5) the determinant is 40 and inv[0] is 4 * 5 * 1 = 20, which gives 0.5.
        for (int i = 0; i < 16; ++i) r.m[i] = float(c.inv[i] / c.det);
        return r;
    }
    // Uses the tolerant operator==, so a matrix off by a tiny rounding error still counts as
    // identity.
    bool isIdentity() const { return *this == identity(); }

    // The translation column and the lengths of the first three columns.
    constexpr Vector3 position() const { return {m[12], m[13], m[14]}; }
    // Lengths carry no sign, so a mirrored axis reads as positive: scale(-2, 1, 1) gives (2, 1,
    // 1).
    Vector3 lossyScale() const {
        return {Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
                Vector3(m[8], m[9], m[10]).magnitude()};
    }
    // The rotation part, with the scale divided out (skew is ignored).
    Quaternion rotation() const {
        Vector3 c0 = Vector3(m[0], m[1], m[2]).normalized();
        Vector3 c1 = Vector3(m[4], m[5], m[6]).normalized();
        Vector3 c2 = Vector3(m[8], m[9], m[10]).normalized();
        // The triple product is negative for a left-handed basis, which no rotation can express.
        // scale(1, -1, 1) gives -1 here; negating c0 leaves the axes (-1, 0, 0), (0, -1, 0), (0,
        // 0, 1), a half turn about z, so a mirror in y comes back as a rotation that differs from
        // the one it was built with.
        if (Vector3::dot(Vector3::cross(c0, c1), c2) < 0.0f) c0 = -c0;  // a mirror: fold it into x
        return Quaternion::fromBasis(c0, c1, c2);
    }

    // A full projective transform of a point (divides by w when w is not 1).
    constexpr Vector3 multiplyPoint(Vector3 p) const {
        float x = (*this)(0, 0) * p.x + (*this)(0, 1) * p.y + (*this)(0, 2) * p.z + (*this)(0, 3);
        float y = (*this)(1, 0) * p.x + (*this)(1, 1) * p.y + (*this)(1, 2) * p.z + (*this)(1, 3);
        float z = (*this)(2, 0) * p.x + (*this)(2, 1) * p.y + (*this)(2, 2) * p.z + (*this)(2, 3);
        float w = (*this)(3, 0) * p.x + (*this)(3, 1) * p.y + (*this)(3, 2) * p.z + (*this)(3, 3);
        // Affine matrices give w = 1 and skip the divisions. A w of 0 has no finite point, so the
        // undivided values are returned instead of infinities. With w = 2, (4, 2, 6) becomes (2,
        // 1, 3).
        if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
        return {x, y, z};
    }
    // An affine transform of a point (the bottom row is taken as 0 0 0 1).
    constexpr Vector3 multiplyPoint3x4(Vector3 p) const {
        // Skips w altogether, so it agrees with multiplyPoint() for TRS() matrices but not for a
        // projection.
        return {(*this)(0, 0) * p.x + (*this)(0, 1) * p.y + (*this)(0, 2) * p.z + (*this)(0, 3),
                (*this)(1, 0) * p.x + (*this)(1, 1) * p.y + (*this)(1, 2) * p.z + (*this)(1, 3),
                (*this)(2, 0) * p.x + (*this)(2, 1) * p.y + (*this)(2, 2) * p.z + (*this)(2, 3)};
    }
    // A direction: no translation.
    constexpr Vector3 multiplyVector(Vector3 v) const {
        // The scale still applies, so a unit vector may come back with another length.
        return {(*this)(0, 0) * v.x + (*this)(0, 1) * v.y + (*this)(0, 2) * v.z,
                (*this)(1, 0) * v.x + (*this)(1, 1) * v.y + (*this)(1, 2) * v.z,
                (*this)(2, 0) * v.x + (*this)(2, 1) * v.y + (*this)(2, 2) * v.z};
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        // The product is built in a separate matrix, so assigning it back to one of the operands
        // works. translate((1, 0, 0)) * scale((2, 2, 2)) takes the point (3, 0, 0) to (7, 0, 0):
        // scaled to 6 first, then moved by 1.
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
                r(row, col) = s;
            }
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
        // Nothing is divided by w here. The w of v decides whether the translation column counts:
        // 1 adds it, 0 leaves it out.
        return {Vector4::dot(a.getRow(0), v), Vector4::dot(a.getRow(1), v), Vector4::dot(a.getRow(2), v),
                Vector4::dot(a.getRow(3), v)};
    }
    // Column by column with the vector tolerance (squared distance below 1e-10).
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        // With a tolerance, a == b and b == c do not imply a == c, so this equality does not suit
        // hashing or exact change detection.
        for (int c = 0; c < 4; ++c)
            if (!(a.getColumn(c) == b.getColumn(c))) return false;
        return true;
    }

private:
    // The adjugate (transposed cofactors) and determinant, in double.
    struct Cofactors {
        double inv[16];
        double det;
        explicit Cofactors(const Matrix4x4& mat) {
            double a[16];
            // Widened before multiplying, so the triple products and their differences lose less
            // precision than they would in float.
            for (int i = 0; i < 16; ++i) a[i] = mat.m[i];
            // Each entry is the signed 3x3 minor of the mirrored element, written out as six
            // products. inv[4], for example, belongs to a[1], so it uses nothing from row 1 or
            // column 0, and its sign is flipped because 1 + 0 is odd.
            inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                     a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
            inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                     a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
            inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                     a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
            inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                      a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
            // These four are the cofactors of column 1, a[4] to a[7], and form row 1 of the
            // adjugate; the next two groups do the same for columns 2 and 3.
            inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
                     a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
            inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
                     a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
            inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
                     a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
            inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
                      a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
            inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
                     a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
            inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
                     a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
            inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
                      a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
            inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
                      a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
            // For an affine matrix a[3], a[7] and a[11] are 0, which makes inv[3], inv[7] and
            // inv[11] zero too: the inverse stays affine.
            inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
                     a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
            inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
                     a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
            inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
                      a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
            inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
                      a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
            // Expands along column 0 using the cofactors of a[0] to a[3], so those four entries
            // must be filled in first.
            det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        }
    };
};

}  // namespace platform

namespace platform::json {

// Written as {"e00", "e01", ..., "e33"} ("e<row><column>", row by row). Reading needs an object;
// a missing or unreadable element keeps its value.
template <>
struct Converter<platform::Matrix4x4> {
    static void write(const platform::Matrix4x4& v, Value& out) {
        detail::makeObject(out);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                Converter<float>::write(v(row, col), detail::nullMember(out, key(row, col)));
    }
    static bool read(const Value& in, platform::Matrix4x4& v) {
        // Any other kind of value is refused before v is touched.
        if (!detail::isObject(in)) return false;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if (const Value* stored = detail::findMember(in, key(row, col)))
                    Converter<float>::read(*stored, v(row, col));
        return true;
    }

private:
    static std::string key(int row, int col) {
        // One digit each is enough, as row and col stay within 0..3. The row comes first, unlike
        // in the storage order: key(0, 3) is "e03", which is m[12].
        return std::string{'e', static_cast<char>('0' + row), static_cast<char>('0' + col)};
    }
};

}  // namespace platform::json
