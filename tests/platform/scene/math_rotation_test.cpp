/*
 * Checks rotations and transform matrices against each other and against values worked out by
 * hand. Quaternion tests fix the Euler order, Z then X then Y, the range in which angles read
 * back, and the results for degenerate input. Matrix tests build translation, rotation and scale
 * matrices from the same quaternions and compare them with the separate steps, so both types must
 * follow one convention. Comparisons use a small tolerance, except where an exact value is
 * expected.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Matrix4x4.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Vector3.h"

using namespace platform;

namespace {

// The tolerance is absolute and applies to each component, so it suits the small values used here.
void expectNear(Vector3 got, Vector3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

void expectNear(const Matrix4x4& got, const Matrix4x4& want, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], tol) << "element " << i;
}

// The angles read back may differ from those put in, though they describe the same rotation.
struct EulerCase {
    Vector3 in;
    Vector3 readBack;
};

// Angles read back within [0, 360); at the poles z folds into y.
TEST(Quaternion, EulerAnglesReadBackInZXYOrderWithinAWholeTurn) {
    // Angles wrap into one turn: 725 becomes 5 and -20 becomes 340. At x = 90 the y and z turns
    // share an axis, so 30 and 45 merge into y = 30 - 45 = -15, read as 345. At x = -90 they add
    // up to 75.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, -90}, {0, 0, 270}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, -20, 725}, {10, 340, 5}},
        {{45, 135, 300}, {45, 135, 300}},
        {{89, 10, 20}, {89, 10, 20}},
        {{90, 30, 45}, {90, 345, 0}},   // only y - z is defined
        {{-90, 30, 45}, {270, 75, 0}},  // only y + z is defined
        {{0, 0, 360}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.in.x << "," << c.in.y << "," << c.in.z);
        Quaternion q = Quaternion::euler(c.in);
        Vector3 e = q.eulerAngles();
        expectNear(e, c.readBack, 2e-3f);
        for (float a : {e.x, e.y, e.z}) {
            // The upper end is open, so a tiny negative angle must not be rounded up to 360.
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
            EXPECT_FALSE(std::signbit(a));  // no "-0" in saved angles
        }
        // Whatever triple is read back, it must build the original rotation again.
        EXPECT_TRUE(Quaternion::euler(e) == q);
    }
    // Beyond 90 degrees of x the read-back is another triple for the same rotation.
    Quaternion flipped = Quaternion::euler(180, 0, 0);
    // An x of 180 is read as no x turn with y and z both at 180.
    expectNear(flipped.eulerAngles(), {0, 180, 180}, 2e-3f);
    EXPECT_TRUE(Quaternion::euler(flipped.eulerAngles()) == flipped);
}

// A vector and its expected image under the rotation given by the angles.
struct RotateCase {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

TEST(Quaternion, RotatesVectorsZFirstThenXThenY) {
    // These rows fix the order. With (90, 0, 90), Z first turns right into up, then X turns up
    // into forward; X first would leave right alone and Z would end at up.
    const RotateCase cases[] = {
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},  // X leaves right alone, then Y turns it
        {{0, 90, 90}, Vector3::right(), Vector3::up()},    // Z first makes it up, Y leaves it
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quaternion q = Quaternion::euler(c.euler);
        expectNear(q * c.in, c.out);
        expectNear(q.inverse() * (q * c.in), c.in);
        // The matrix made from the quaternion must turn vectors the same way.
        expectNear(Matrix4x4::rotate(q).multiplyVector(c.in), c.out);
    }
}

TEST(Quaternion, AlgebraAndComparisons) {
    const Quaternion q = Quaternion::euler(30, 40, 50);
    EXPECT_TRUE(q * q.inverse() == Quaternion::identity());
    EXPECT_TRUE(Quaternion::angleAxis(90, Vector3::up()) == Quaternion::euler(0, 90, 0));
    EXPECT_TRUE(Quaternion::angleAxis(90, {0, 5, 0}) == Quaternion::euler(0, 90, 0));  // axis normalised
    // A zero axis has no direction to normalise, so the result is no rotation rather than NaN.
    EXPECT_TRUE(Quaternion::angleAxis(90, Vector3::zero()) == Quaternion::identity());
    // q and -q are the same rotation.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The comparison allows rounding error but must still tell one degree apart.
    EXPECT_FALSE(q == Quaternion::euler(30, 40, 51));
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 0, 30)), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(q, q), 0.0f, 1e-6f);
    // Composition: (a * b) * v rotates by b first.
    const Quaternion a = Quaternion::euler(0, 90, 0);
    const Quaternion b = Quaternion::euler(0, 0, 90);
    expectNear((a * b) * Vector3::right(), a * (b * Vector3::right()));
    // b turns right into up, and a spins around up and leaves it there.
    expectNear((a * b) * Vector3::right(), Vector3::up());
    // Interpolation halfway along the short arc.
    EXPECT_TRUE(Quaternion::slerp(Quaternion::identity(), Quaternion::euler(0, 90, 0), 0.5f) ==
                Quaternion::euler(0, 45, 0));
    // Halfway, the normalised straight line meets the arc, so lerp and slerp agree; at other
    // fractions they can differ.
    EXPECT_TRUE(Quaternion::lerp(Quaternion::identity(), Quaternion::euler(0, 90, 0), 0.5f) ==
                Quaternion::euler(0, 45, 0));
    // t is clamped to 1, so 2 gives the end rotation and does not overshoot.
    EXPECT_TRUE(Quaternion::slerp(Quaternion::identity(), q, 2.0f) == q);
    // Looking along a direction turns forward onto it.
    expectNear(Quaternion::lookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
    // The direction need not have length 1, and up is preserved when looking level.
    expectNear(Quaternion::lookRotation({0, 0, -3}) * Vector3::up(), Vector3::up());
    // Looking straight along up leaves no sideways axis from a cross product with up, yet forward
    // must still reach the target.
    expectNear(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_TRUE(Quaternion::lookRotation(Vector3::zero()) == Quaternion::identity());
}

// Translation, Euler angles and scale, passed to TRS in that order.
struct TrsCase {
    Vector3 t;
    Vector3 euler;
    Vector3 s;
};

TEST(Matrix4x4, TrsComposesScaleRotationTranslationAndInverts) {
    const TrsCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 0, 90}, {2, 2, 2}},
        {{-5, 0.5f, 10}, {30, 40, 50}, {2, 0.5f, 3}},
        {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},  // a mirror
    };
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {3, -4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t.x << "," << c.t.y << "," << c.t.z);
        const Quaternion r = Quaternion::euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.t, r, c.s);
        const Matrix4x4 inv = m.inverse();
        expectNear(m * inv, Matrix4x4::identity());
        expectNear(inv * m, Matrix4x4::identity());
        for (const auto& p : points) {
            // Scale comes first, then rotation, then translation. In the third case (1, 0, 0) is
            // scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (1, 4, 3).
            expectNear(m.multiplyPoint3x4(p), c.t + r * Vector3::scale(c.s, p));
            expectNear(m.multiplyPoint(p), m.multiplyPoint3x4(p));
            // A direction is scaled and turned but not moved.
            expectNear(m.multiplyVector(p), r * Vector3::scale(c.s, p));
            expectNear(inv.multiplyPoint3x4(m.multiplyPoint3x4(p)), p);
        }
        // The sign of a mirrored axis is not recovered: a scale of -1 in x reads back as 1.
        expectNear(m.lossyScale(), {std::fabs(c.s.x), c.s.y, c.s.z});
        // The mirror case is left out, since a quaternion cannot express a reflection.
        if (c.s.x > 0) {
            EXPECT_TRUE(m.rotation() == r);
        }
        // The same order as a product: the rightmost matrix acts on the point first.
        expectNear(Matrix4x4::translate(c.t) * Matrix4x4::rotate(r) * Matrix4x4::scale(c.s), m);
    }
}

TEST(Matrix4x4, StorageProductsAndSingularInverse) {
    // Column-major: the translation sits in elements 12..14, element (row, col) at col * 4 + row.
    const Matrix4x4 t = Matrix4x4::translate({7, 8, 9});
    EXPECT_EQ(t.m[12], 7.0f);
    EXPECT_EQ(t.m[13], 8.0f);
    EXPECT_EQ(t.m[14], 9.0f);
    // Row 0, column 3 is element 3 * 4 + 0 = 12.
    EXPECT_EQ(t(0, 3), 7.0f);
    EXPECT_TRUE(t.getColumn(3) == Vector4(7, 8, 9, 1));
    EXPECT_TRUE(t.getRow(0) == Vector4(1, 0, 0, 7));
    expectNear(t.multiplyVector({1, 1, 1}), {1, 1, 1});
    expectNear(t.position(), {7, 8, 9});

    // (A * B) applies B first.
    const Matrix4x4 a = Matrix4x4::translate({1, 0, 0});
    const Matrix4x4 b = Matrix4x4::scale({2, 2, 2});
    // Scaling first gives (2, 2, 2), then the move makes x 3. The other way round, x is moved to 2
    // and then doubled to 4.
    expectNear((a * b).multiplyPoint3x4({1, 1, 1}), {3, 2, 2});
    expectNear((b * a).multiplyPoint3x4({1, 1, 1}), {4, 2, 2});
    // The w of 1 is what brings the translation in.
    EXPECT_TRUE(a * Vector4(1, 1, 1, 1) == Vector4(2, 1, 1, 1));
    EXPECT_TRUE(a.transpose().transpose() == a);

    // A projective matrix divides by w in multiplyPoint only.
    Matrix4x4 p = Matrix4x4::identity();
    // This makes w come out as 2, so multiplyPoint halves the point, while multiplyPoint3x4
    // ignores the last row.
    p(3, 3) = 2.0f;
    expectNear(p.multiplyPoint({2, 4, 6}), {1, 2, 3});
    expectNear(p.multiplyPoint3x4({2, 4, 6}), {2, 4, 6});

    // A singular matrix has no inverse: the zero matrix, no NaNs.
    const Matrix4x4 flat = Matrix4x4::scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    // For a pure scale the determinant is the product of the factors, 2 * 3 * 4.
    EXPECT_DOUBLE_EQ(Matrix4x4::scale({2, 3, 4}).determinant(), 24.0);
}

}  // namespace
