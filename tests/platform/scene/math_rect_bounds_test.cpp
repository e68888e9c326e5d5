/*
 * Checks the 2D Rect and the 3D Bounds: containment, overlap, derived corners and the setters. The
 * two treat borders differently: Rect leaves out its maximum edges and does not overlap on mere
 * contact, while Bounds includes all its faces and intersects when they touch. Rect keeps a corner
 * and a size that may be negative, and Bounds keeps a centre and half sizes, so the expected
 * values are mostly conversions between these forms.
 */
#include <gtest/gtest.h>

#include "platform/scene/Bounds.h"
#include "platform/scene/Rect.h"

using namespace platform;

namespace {

struct ContainsCase {
    Vector2 p;
    bool inside;
};

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    const Rect r{10, 20, 30, 40};  // x 10..40, y 20..60
    const ContainsCase cases[] = {
        {{10, 20}, true}, {{25, 40}, true}, {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(r.contains(c.p), c.inside);
    }
    // A negative width contains nothing unless inverse rectangles are allowed.
    const Rect inverse{40, 20, -30, 40};
    // The width of -30 runs from x 40 back to 10, so the point lies in the covered area and only
    // the flag decides.
    EXPECT_FALSE(inverse.contains(Vector2(25, 40)));
    EXPECT_TRUE(inverse.contains(Vector3(25, 40, 0), true));
}

struct OverlapCase {
    Rect other;
    bool overlaps;
};

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r{0, 0, 10, 10};
    // Contact along an edge, as at x = 10, or at a corner, as at (0, 0), is not an overlap.
    const OverlapCase cases[] = {
        {{5, 5, 10, 10}, true},   {{10, 0, 5, 5}, false},  {{-5, -5, 5, 5}, false},
        {{2, 2, 1, 1}, true},     {{-5, -5, 20, 20}, true}, {{0, 10, 10, 10}, false},
        {{9.5f, 9.5f, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << "," << c.other.y << "," << c.other.width);
        EXPECT_EQ(r.overlaps(c.other), c.overlaps);
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.overlaps(r), c.overlaps);
    }
    // Covers x 8 to 12, so it shares 8 to 10 with r, but this counts only when inverse rectangles
    // are allowed.
    EXPECT_FALSE(r.overlaps(Rect{12, 5, -4, 2}));
    EXPECT_TRUE(r.overlaps(Rect{12, 5, -4, 2}, true));
}

TEST(Rect, DerivedValuesAndSetters) {
    // The arguments are two corners: the width is 5 - 1 = 4 and the height 8 - 2 = 6.
    Rect r = Rect::minMaxRect(1, 2, 5, 8);
    EXPECT_TRUE(r == Rect(1, 2, 4, 6));
    EXPECT_TRUE(r.position() == Vector2(1, 2));
    EXPECT_TRUE(r.size() == Vector2(4, 6));
    EXPECT_TRUE(r.center() == Vector2(3, 5));
    EXPECT_TRUE(r.min() == Vector2(1, 2));
    EXPECT_TRUE(r.max() == Vector2(5, 8));

    // From here each setter works on the result of the one before, so the order of the steps
    // matters.
    r.setXMin(0);  // keeps xMax
    EXPECT_TRUE(r == Rect(0, 2, 5, 6));
    r.setYMax(10);  // keeps yMin
    EXPECT_TRUE(r == Rect(0, 2, 5, 8));
    // yMax stays at 10, so the height shrinks from 8 to 6.
    r.setYMin(4);
    EXPECT_TRUE(r == Rect(0, 4, 5, 6));
    r.setXMax(3);
    EXPECT_TRUE(r == Rect(0, 4, 3, 6));
    r.setCenter({0, 0});  // keeps the size
    EXPECT_TRUE(r == Rect(-1.5f, -3, 3, 6));
    // setMin leaves the maximum corner at (1.5, 3); setMax then moves that one, for a size of 4 by
    // 8.
    r.setMin({-2, -4});
    r.setMax({2, 4});
    EXPECT_TRUE(r == Rect(-2, -4, 4, 8));

    // With negative sizes the minimum is the far side: 10 - 4 = 6 and 10 - 2 = 8.
    const Rect neg{10, 10, -4, -2};
    EXPECT_FLOAT_EQ(neg.xMin(), 6);
    EXPECT_FLOAT_EQ(neg.xMax(), 10);
    EXPECT_FLOAT_EQ(neg.yMin(), 8);
    EXPECT_TRUE(Rect(0, 0, 10, 20).normalizedToPoint({0.5f, 0.25f}) == Vector2(5, 5));
    // 30 / 20 would be 1.5; the result is clamped to 1.
    EXPECT_TRUE(Rect(0, 0, 10, 20).pointToNormalized({5, 30}) == Vector2(0.5f, 1));
}

TEST(Bounds, ExtentsContainsEncapsulateIntersects) {
    // The second argument is the full size, and extents are half of it.
    Bounds b{{1, 2, 3}, {2, 4, 6}};
    EXPECT_TRUE(b.extents == Vector3(1, 2, 3));
    EXPECT_TRUE(b.size() == Vector3(2, 4, 6));
    EXPECT_TRUE(b.min() == Vector3(0, 0, 0));
    EXPECT_TRUE(b.max() == Vector3(2, 4, 6));

    struct PointCase {
        Vector3 p;
        bool inside;
    };
    // Points on the maximum faces are inside, unlike with Rect::contains.
    const PointCase points[] = {
        {{0, 0, 0}, true}, {{2, 4, 6}, true}, {{1, 2, 3}, true}, {{2.01f, 1, 1}, false}, {{1, -0.01f, 1}, false},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << "," << c.p.z);
        EXPECT_EQ(b.contains(c.p), c.inside);
    }

    b.encapsulate(Vector3{-2, 1, 10});
    EXPECT_TRUE(b.min() == Vector3(-2, 0, 0));
    EXPECT_TRUE(b.max() == Vector3(2, 4, 10));
    b.encapsulate(Vector3{0, 1, 1});  // inside: unchanged
    EXPECT_TRUE(b.min() == Vector3(-2, 0, 0));
    // This box spans y 9 to 11 and z -1 to 1, so it pushes the top to 11 and the near side to -1.
    b.encapsulate(Bounds{{0, 10, 0}, {2, 2, 2}});
    EXPECT_TRUE(b.max() == Vector3(2, 11, 10));
    EXPECT_TRUE(b.min() == Vector3(-2, 0, -1));

    Bounds c;
    c.setMinMax({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(c.center == Vector3(0.5f, 0.5f, 0.5f));
    // The amount is added to the whole size, 1 on each side: 0..1 becomes -1..2.
    c.expand(2);
    EXPECT_TRUE(c.min() == Vector3(-1, -1, -1));
    EXPECT_TRUE(c.intersects(Bounds{{3, 0, 0}, {2, 2, 2}}));   // touching faces
    EXPECT_FALSE(c.intersects(Bounds{{3.5f, 0, 0}, {2, 2, 2}}));
    // Each axis is clamped by itself: 5 to 2, 0 stays, -5 to -1.
    EXPECT_TRUE(c.closestPoint({5, 0, -5}) == Vector3(2, 0, -1));
    // The nearest face is at x = 2, so the result is 3 squared.
    EXPECT_FLOAT_EQ(c.sqrDistance({5, 0, 0}), 9.0f);
}

}  // namespace
