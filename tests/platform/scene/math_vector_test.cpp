/*
 * Pins the arithmetic of the vector and colour value types against literal results. Equality comes
 * first because later checks lean on it: Vector3 results mostly go through expectNear, while
 * Vector2, Vector4 and Color results are often compared with their own operator==, which has a
 * tolerance built in. The remaining tests cover the operations, the implicit conversions between
 * sizes, and the step between float colours and byte colours. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include "platform/scene/Color.h"
#include "platform/scene/Color32.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/scene/Vector4.h"

using namespace platform;

namespace {

// Compares axis by axis, so a failure shows which component is off. This is looser than
// operator==: an error just under 1e-5 on all three axes passes here although its squared length,
// about 3e-10, is above the equality limit.
void expectNear(Vector3 got, Vector3 want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct EqualityCase {
    Vector3 a;
    Vector3 b;
    bool equal;
};

// Equality is "squared distance below 1e-10": offsets of 0.7e-5 on one axis compare equal, 1.1e-5 not.
TEST(Vectors, EqualityUsesASquaredDistanceTolerance) {
    // The two rows near -999 check that the tolerance is absolute and does not grow with the
    // values: a gap of about 0.001 on z squares to about 1e-6, far over 1e-10. In the last row
    // 1.0000001f is the next float after 1, about 1.2e-7 away, so it counts as equal.
    const EqualityCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, true},
        {{0, 0, 0}, {0.7e-5f, 0, 0}, true},
        {{0, 0, 0}, {1.1e-5f, 0, 0}, false},
        {{0, 0, 0}, {0.6e-5f, 0.6e-5f, 0.6e-5f}, false},  // 1.08e-10 in total
        {{0, 0, 0}, {0.5e-5f, 0.5e-5f, 0.5e-5f}, true},   // 0.75e-10
        {{-999, -999, -999}, {-999, -999, -999}, true},
        {{-999, -999, -999}, {-999, -999, -998.999f}, false},
        {{1, 1, 1}, {1, 1, 1.0000001f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " vs " << c.b.x << ","
                                        << c.b.y << "," << c.b.z);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // The expected value is recomputed because dropping z can turn unequal vectors into equal
        // ones. The -998.999 row differs on z alone, so its Vector2 forms match; the 0.6e-5 row
        // falls from 1.08e-10 to 0.72e-10 and also becomes equal.
        EXPECT_EQ(Vector2(c.a) == Vector2(c.b), (Vector2(c.a) - Vector2(c.b)).sqrMagnitude() < 1e-10f);
        // Widening sets w to 0 on both sides, so the squared distance, and with it the answer, is
        // the same as for Vector3.
        EXPECT_EQ(Vector4(c.a) == Vector4(c.b), c.equal);
    }
    EXPECT_TRUE(Color(1, 1, 1, 1) == Color::white());
    // Alpha counts in colour equality like the other channels: 0.7e-5 squared is 0.49e-10 and
    // passes, 1.1e-5 squared is 1.21e-10 and does not.
    EXPECT_TRUE(Color(1, 1, 1, 1 - 0.7e-5f) == Color::white());
    EXPECT_FALSE(Color(1, 1, 1, 1 - 1.1e-5f) == Color::white());
}

TEST(Vectors, Operations) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{4, -5, 6};
    EXPECT_FLOAT_EQ(Vector3::dot(a, b), 12.0f);
    // Worked out: (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4) = (27, 6, -13).
    expectNear(Vector3::cross(a, b), {27, 6, -13});
    // Fixes the handedness. With the operands swapped the result would point the opposite way.
    expectNear(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25.0f);
    expectNear(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0});
    expectNear(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());  // too short to have a direction
    EXPECT_FLOAT_EQ(Vector3::distance(a, {1, 2, 5}), 2.0f);
    expectNear(Vector3::scale(a, b), {4, -10, 18});
    // lerp clamps t to 1 and so stops at b, while lerpUnclamped goes on past it: a + (b - a) * 2 =
    // (1 + 6, 2 - 14, 3 + 6).
    expectNear(Vector3::lerp(a, b, 2.0f), b);
    expectNear(Vector3::lerpUnclamped(a, b, 2.0f), {7, -12, 9});
    expectNear(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
    // The target is nearer than the allowed step of 4, so the move ends on it and does not
    // overshoot.
    expectNear(Vector3::moveTowards({0, 0, 0}, {1, 0, 0}, 4), {1, 0, 0});
    expectNear(Vector3::min(a, b), {1, -5, 3});
    expectNear(Vector3::max(a, b), {4, 2, 6});
    EXPECT_NEAR(Vector3::angle(Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    // A zero vector has no direction; the result must be 0 and not the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.0f);
    expectNear(Vector3::clampMagnitude({30, 40, 0}, 5), {3, 4, 0});
    // v - 2 * dot(v, n) * n with a dot product of -1 turns y from -1 into 1 and leaves x alone.
    expectNear(Vector3::reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});
    expectNear(Vector3::projectOnPlane({1, 2, 3}, Vector3::up()), {1, 0, 3});
    expectNear(-a + a * 2.0f - a / 1.0f, Vector3::zero());

    EXPECT_FLOAT_EQ(Vector2::dot({1, 2}, {3, 4}), 11.0f);
    EXPECT_FLOAT_EQ(Vector2::distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_TRUE(Vector2(2, 3) * Vector2(4, 5) == Vector2(8, 15));
    EXPECT_TRUE(Vector2::lerp({0, 0}, {2, 4}, 0.5f) == Vector2(1, 2));
    EXPECT_FLOAT_EQ(Vector4::dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);

    const Vector3 named[] = {Vector3::up(), Vector3::down(), Vector3::left(), Vector3::right(), Vector3::forward(),
                             Vector3::back()};
    for (const auto& v : named) EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
    // Opposite directions cancel in pairs. Together with the unit lengths above, this catches a
    // flipped sign, which would leave a sum of length 2.
    expectNear(Vector3::up() + Vector3::down() + Vector3::left() + Vector3::right() + Vector3::forward() +
                   Vector3::back(),
               Vector3::zero());
}

TEST(Vectors, ConversionsWidenWithZeroAndNarrowByDropping) {
    Vector3 widened = Vector2(1, 2);
    expectNear(widened, {1, 2, 0});
    Vector2 narrowed = Vector3(1, 2, 3);
    EXPECT_TRUE(narrowed == Vector2(1, 2));
    Vector4 four = Vector3(1, 2, 3);
    EXPECT_TRUE(four == Vector4(1, 2, 3, 0));
    Vector3 three = Vector4(1, 2, 3, 4);
    expectNear(three, {1, 2, 3});
    Vector2 two = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(two == Vector2(1, 2));
}

struct Color32Case {
    Color in;
    Color32 want;
};

TEST(Colors, Color32ConversionClampsAndRounds) {
    const Color32Case cases[] = {
        {{1, 1, 1, 1}, {255, 255, 255, 255}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{0.5f, 0.2f, 0.002f, 0.998f}, {128, 51, 1, 254}},  // 127.5 rounds to even 128; 0.51 -> 1
        {{-0.2f, 1.2f, 2.0f / 255.0f, 0.75f}, {0, 255, 2, 191}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b << "," << c.in.a);
        Color32 got = c.in;
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.a, c.want.a);
    }
    // Bytes back to floats, and every byte survives a round trip.
    Color back = Color32(255, 0, 51, 128);
    EXPECT_TRUE(back == Color(1.0f, 0.0f, 0.2f, 128.0f / 255.0f));
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i) {
        auto v = static_cast<uint8_t>(i);
        Color32 again = Color(Color32(v, v, v, v));
        EXPECT_EQ(again.r, v);
    }
}

TEST(Colors, NamedConstantsAndLerp) {
    EXPECT_TRUE(Color::clear() == Color(0, 0, 0, 0));
    EXPECT_TRUE(Color::black() == Color(0, 0, 0));
    EXPECT_TRUE(Color::gray() == Color::grey());
    EXPECT_FLOAT_EQ(Color::red().a, 1.0f);
    // Alpha stays 1 at the midpoint because black is opaque too; the three-argument constructor
    // fills in an alpha of 1.
    EXPECT_TRUE(Color::lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(Color::lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    EXPECT_TRUE(Color::lerpUnclamped(Color::clear(), Color(0.5f, 0.5f, 0.5f, 0.5f), 2.0f) == Color::white());
    EXPECT_TRUE(Color::white() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Halfway is 127.5, which is cut down to 127 here, whereas converting a Color of 0.5 rounds to
    // 128.
    EXPECT_TRUE(Color32::lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f) == Color32(127, 127, 127, 127));
}

}  // namespace
