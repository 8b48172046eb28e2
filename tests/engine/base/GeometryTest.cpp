/*
 * Checks the arithmetic of rectangles, affine transforms and vectors against results worked out by
 * hand. The y axis points up, and two opposite conventions meet here: AffineTransform turns
 * clockwise in degrees, while Vec2 turns counter-clockwise in radians. Results that pass through
 * rotation or division are compared with a small tolerance, since floats do not hit them exactly.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Size;
using engine::Vec2;

struct IntersectCase {
    const char* name;
    Rect other;
    bool intersects;
};

class RectIntersectTest : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(RectIntersectTest, EdgesCountAsTouching) {
    const Rect base(0, 0, 10, 10);
    EXPECT_EQ(base.intersectsRect(GetParam().other), GetParam().intersects);
    // Asked the other way round as well, because the answer must not depend on which rectangle is
    // the receiver.
    EXPECT_EQ(GetParam().other.intersectsRect(base), GetParam().intersects);
}

// "gap_right" starts at 10.01, just past the edge at 10, and "below" ends at -6 + 5 = -1, short of
// 0. A rectangle without any size still touches when it lies on an edge.
INSTANTIATE_TEST_SUITE_P(Cases, RectIntersectTest,
                         ::testing::Values(IntersectCase{"overlap", Rect(5, 5, 10, 10), true},
                                           IntersectCase{"inside", Rect(2, 2, 1, 1), true},
                                           IntersectCase{"right_edge", Rect(10, 0, 5, 5), true},
                                           IntersectCase{"top_edge", Rect(0, 10, 5, 5), true},
                                           IntersectCase{"corner", Rect(10, 10, 5, 5), true},
                                           IntersectCase{"gap_right", Rect(10.01f, 0, 5, 5), false},
                                           IntersectCase{"below", Rect(0, -6, 5, 5), false},
                                           IntersectCase{"zero_size_on_edge", Rect(0, 10, 0, 0), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rect, ContainsPointsOnItsEdgesAndMeasures) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.5f, 30}));
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60);
    // The union spans x from -5 to 40 and y from 20 to max(60, 50 + 20) = 70, hence 45 by 50.
    EXPECT_EQ(r.unionWithRect(Rect(-5, 50, 10, 20)), Rect(-5, 20, 45, 50));
}

TEST(AffineTransform, ClockwiseRotationTurnsUpIntoRight) {
    Vec2 p = AffineTransform::rotationClockwise(90).apply({0, 1});
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 0, 1e-6);
}

TEST(AffineTransform, ConcatAppliesLeftFirstAndInverseUndoes) {
    // The scale factors differ on purpose: an even scale gives the same result before or after a
    // rotation and would hide a wrong order.
    AffineTransform t = AffineTransform::scaling(2, 3)
                            .concat(AffineTransform::rotationClockwise(30))
                            .concat(AffineTransform::translation(5, -7));
    Vec2 p(1.5f, -2.0f);
    Vec2 byHand = AffineTransform::translation(5, -7).apply(
        AffineTransform::rotationClockwise(30).apply(AffineTransform::scaling(2, 3).apply(p)));
    EXPECT_TRUE(t.apply(p).fuzzyEquals(byHand, 1e-5f));
    EXPECT_TRUE(t.inverted().apply(t.apply(p)).fuzzyEquals(p, 1e-5f));
}

TEST(AffineTransform, SingularInverseCollapsesInsteadOfProducingInfinities) {
    AffineTransform flat = AffineTransform::scaling(0, 1);
    EXPECT_EQ(flat.inverted().apply({3, 4}), Vec2(0, 0));
}

// The corners (2, 0), (0, 2) and (2, 2) land near (1.41, -1.41), (1.41, 1.41) and (2.83, 0). The
// box around them is wider than the square itself.
TEST(AffineTransform, RectBoundsARotatedRectangle) {
    Rect r = AffineTransform::rotationClockwise(45).applyToRect(Rect(0, 0, 2, 2));
    float half = std::numbers::sqrt2_v<float>;
    EXPECT_NEAR(r.getMinX(), 0, 1e-5);
    EXPECT_NEAR(r.getMaxX(), 2 * half, 1e-5);
    EXPECT_NEAR(r.getMinY(), -half, 1e-5);
    EXPECT_NEAR(r.getMaxY(), half, 1e-5);
}

TEST(Vec2, NormalizingZeroStaysZeroAndRotationIsCounterClockwise) {
    EXPECT_EQ(Vec2().getNormalized(), Vec2());
    EXPECT_TRUE(Vec2(3, 4).getNormalized().fuzzyEquals({0.6f, 0.8f}, 1e-6f));
    // Relative to the pivot (1, 1) the point is (1, 0); a quarter turn makes that (0, 1), and
    // adding the pivot back gives (1, 2).
    Vec2 p = Vec2(2, 1).rotateByAngle({1, 1}, std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(p.fuzzyEquals({1, 2}, 1e-6f));
}

} // namespace
