/*
 * Checks the easing functions, which turn a time from 0 to 1 into a progress value, and the
 * variant that reads progress from an animation curve. General rules come first: the end points
 * hold for the whole list of eases, and the In, Out and InOut forms of a family must agree with
 * each other. Fixed values then pin the actual shape, which those rules alone would not settle.
 * The last tests cover results outside 0 to 1, times out of range and curves that don't end at 1.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

struct Named {
    const char* name;
    Ease ease;
};

// Builds the label and the enumerator from the same token, so a failure message can't name the
// wrong ease.
#define EASE(e) Named{#e, Ease::e}

// The list is kept by hand: an ease that is missing here is not covered by the end point test. It
// is built on the first call and shared afterwards.
const std::vector<Named>& allEases() {
    static const std::vector<Named> eases = {
        EASE(Linear),     EASE(InSine),      EASE(OutSine),     EASE(InOutSine),    EASE(InQuad),
        EASE(OutQuad),    EASE(InOutQuad),   EASE(InCubic),     EASE(OutCubic),     EASE(InOutCubic),
        EASE(InQuart),    EASE(OutQuart),    EASE(InOutQuart),  EASE(InQuint),      EASE(OutQuint),
        EASE(InOutQuint), EASE(InExpo),      EASE(OutExpo),     EASE(InOutExpo),    EASE(InCirc),
        EASE(OutCirc),    EASE(InOutCirc),   EASE(InElastic),   EASE(OutElastic),   EASE(InOutElastic),
        EASE(InBack),     EASE(OutBack),     EASE(InOutBack),   EASE(InBounce),     EASE(OutBounce),
        EASE(InOutBounce), EASE(Flash),      EASE(InFlash),     EASE(OutFlash),     EASE(InOutFlash),
    };
    return eases;
}

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const Named& e : allEases()) {
        EXPECT_NEAR(Eases::evaluate(e.ease, 0.0f), 0.0f, 1e-6f) << e.name;
        EXPECT_NEAR(Eases::evaluate(e.ease, 1.0f), 1.0f, 1e-6f) << e.name;
    }
}

// Each family: Out is In mirrored (Out(t) = 1 - In(1 - t)), and InOut is In on the first half and
// Out on the second, which also makes it pass through 0.5 and be symmetric about it.
TEST(Eases, FamiliesAreConsistent) {
    struct Family {
        const char* name;
        Ease in, out, inOut;
    };
    // Back would not fit this table, because InOutBack uses a larger overshoot than InBack: at t =
    // 0.5 half of InBack is about -0.044, while InOutBack at 0.25 is about -0.100.
    const Family families[] = {
        {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        // Samples 0.05, 0.15 and so on up to 0.95. For Quad at t = 0.25, in is 0.0625, so Out at
        // 0.75 must be 0.9375, InOut at 0.125 must be 0.03125 and InOut at 0.875 must be 0.96875.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            const float in = Eases::evaluate(f.in, t);
            EXPECT_NEAR(Eases::evaluate(f.out, 1.0f - t), 1.0f - in, 1e-5f) << f.name << " t=" << t;
            EXPECT_NEAR(Eases::evaluate(f.inOut, t / 2.0f), in / 2.0f, 1e-5f) << f.name << " t=" << t;
            EXPECT_NEAR(Eases::evaluate(f.inOut, 1.0f - t / 2.0f), 1.0f - in / 2.0f, 1e-5f) << f.name << " t=" << t;
        }
        // The samples above come no closer to the middle than 0.475 and 0.525, so the point where
        // the two halves join gets its own check.
        EXPECT_NEAR(Eases::evaluate(f.inOut, 0.5f), 0.5f, 1e-5f) << f.name;
    }
}

TEST(Eases, KnownValues) {
    struct Case {
        const char* name;
        Ease ease;
        float t;
        float expected;
    };
    // Expected values are worked out here from the formulas instead of taken from another ease.
    // For OutBounce at 0.5, the distance to the middle of the second bounce is about -0.04545;
    // squared and times 7.5625 that is 0.015625, plus 0.75 makes 0.765625.
    const Case cases[] = {
        {"Linear", Ease::Linear, 0.3f, 0.3f},
        {"InQuad", Ease::InQuad, 0.5f, 0.25f},
        {"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
        {"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
        {"InCubic", Ease::InCubic, 0.5f, 0.125f},
        {"OutQuart", Ease::OutQuart, 0.5f, 0.9375f},
        {"InQuint", Ease::InQuint, 0.5f, 0.03125f},
        {"InSine", Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {"InExpo", Ease::InExpo, 0.5f, 0.03125f},
        {"InCirc", Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        // The second bounce: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75.
        {"OutBounce", Ease::OutBounce, 0.5f, 0.765625f},
        {"OutBounce first landing", Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {"InBack", Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"OutBack", Ease::OutBack, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        // InOutBack overshoots by 1.70158 * 1.525 on each half.
        {"InOutBack", Ease::InOutBack, 0.25f, 0.125f * (3.5949095f * 0.5f - 2.5949095f)},
        // Elastic: amplitude 1, period 0.3, so at t = 0.5: 2^-5 * sin((0.5 - 0.075) * 2pi / 0.3) + 1.
        {"OutElastic", Ease::OutElastic, 0.5f, 1.0f + 0.03125f * std::sin(0.425f * 6.2831853f / 0.3f)},
        {"Flash", Ease::Flash, 0.3f, 0.3f},
        {"InFlash", Ease::InFlash, 0.5f, 0.25f},
        {"OutFlash", Ease::OutFlash, 0.5f, 0.75f},
        {"InOutFlash", Ease::InOutFlash, 0.25f, 0.125f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Eases::evaluate(c.ease, c.t), c.expected, 1e-5f) << c.name;
}

// Only the time is limited to 0..1, not the result. Code that uses these eases must cope with
// values below 0 and above 1.
TEST(Eases, BackAndElasticOvershoot) {
    EXPECT_LT(Eases::evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(Eases::evaluate(Ease::InOutBack, 0.9f), 1.0f);
    EXPECT_GT(Eases::evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Eases::evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(Eases, TimeIsClamped) {
    EXPECT_EQ(Eases::evaluate(Ease::OutBounce, -0.5f), Eases::evaluate(Ease::OutBounce, 0.0f));
    EXPECT_EQ(Eases::evaluate(Ease::InBack, 2.0f), Eases::evaluate(Ease::InBack, 1.0f));
    // Not-a-number counts as the start of the ease, so it does not spread into the tweened value.
    EXPECT_EQ(Eases::evaluate(Ease::InQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(Eases::evaluate(static_cast<Ease>(999), 0.4f), 0.4f);  // not a named ease: linear
    EXPECT_EQ(Eases::defaultEase, Ease::OutQuad);
}

TEST(Eases, CurveEaseMapsTimeThroughTheCurve) {
    // The keys go from 0 up to 1 at time 0.5 and down to 0.25 at time 1. The curve's value is
    // returned as it is, so this ease ends at 0.25, and a time of 3 gives that same last value.
    // With flat tangents, time 0.25 lies exactly half way up the first segment, at 0.5.
    const AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.25f, 0, 0}});
    EXPECT_EQ(Eases::evaluate(curve, 0.5f), 1.0f);
    EXPECT_NEAR(Eases::evaluate(curve, 0.25f), 0.5f, 1e-6f);
    EXPECT_EQ(Eases::evaluate(curve, 1.0f), 0.25f);
    EXPECT_EQ(Eases::evaluate(curve, 3.0f), 0.25f);
    EXPECT_NEAR(Eases::evaluate(AnimationCurve::defaultEase(), 0.4f), 0.4f, 1e-6f);
}

}  // namespace
}  // namespace platform
