/*
 * Checks tweens that move, scale, turn and shake transforms or lead them along paths, together
 * with the path sampler and the oscillation keys. Most tests make a scene object, start a tween
 * from a factory, step the host and compare what the transform reads back on the way and at the
 * end. Tables pair each factory with functions that make the tween and read the result, so one
 * loop serves many factories. Intermediate values get a tolerance, while many end values are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/tween/Oscillation.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/Tweens.h"

namespace platform {
namespace {

// Compares each component by itself. An eps of 0 demands exact equality, which the tests use for
// end values that must be hit without rounding error.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TweenTransform : public ::testing::Test {
protected:
    TestHost host;
    // Creates the object in the scene and hands out a reference to its transform, so a live host
    // is needed.
    Transform& make(const std::string& name = "Obj") { return Scene::createObject(name).transform(); }
};

// Each factory moves one value of the transform from its start to its end; half way (linear
// ease) it is in the middle and the other components keep their own values.
TEST_F(TweenTransform, ValueFactories) {
    struct Case {
        const char* name;
        std::function<void(Transform&)> prepare;
        std::function<Tween(Transform&)> make;
        // Always yields a Vector3, so position, scale and anchor share one comparison; anchored
        // positions get a z of 0.
        std::function<Vector3(const Transform&)> read;
        Vector3 half, end;
    };
    const Case cases[] = {
        {"moveLocal", [](Transform& t) { t.setLocalPosition({1, 2, 3}); },
         [](Transform& t) { return Tweens::moveLocal(t, {3, 4, 5}, 1.0f); },
         [](const Transform& t) { return t.localPosition(); }, {2, 3, 4}, {3, 4, 5}},
        {"moveLocalX keeps y and z", [](Transform& t) { t.setLocalPosition({1, 2, 3}); },
         [](Transform& t) { return Tweens::moveLocalX(t, 5.0f, 1.0f); },
         [](const Transform& t) { return t.localPosition(); }, {3, 2, 3}, {5, 2, 3}},
        {"moveLocalY keeps x and z", [](Transform& t) { t.setLocalPosition({1, 2, 3}); },
         [](Transform& t) { return Tweens::moveLocalY(t, -2.0f, 1.0f); },
         [](const Transform& t) { return t.localPosition(); }, {1, 0, 3}, {1, -2, 3}},
        {"move is in world space", [](Transform& t) {
             Transform& parent = Scene::createObject("Parent").transform();
             parent.setPosition({10, 0, 0});
             // With false the child keeps its local position, so it lands on the parent at world x
             // 10. Half way to 14 is then 12; a tween on local values would give different world
             // positions.
             t.setParent(&parent, false);
         },
         [](Transform& t) { return Tweens::move(t, {14, 2, 0}, 1.0f); },
         [](const Transform& t) { return t.position(); }, {12, 1, 0}, {14, 2, 0}},
        {"scale", [](Transform&) {}, [](Transform& t) { return Tweens::scale(t, {3, 3, 1}, 1.0f); },
         [](const Transform& t) { return t.localScale(); }, {2, 2, 1}, {3, 3, 1}},
        {"scaleX", [](Transform&) {}, [](Transform& t) { return Tweens::scaleX(t, 0.0f, 1.0f); },
         [](const Transform& t) { return t.localScale(); }, {0.5f, 1, 1}, {0, 1, 1}},
        {"scaleY", [](Transform&) {}, [](Transform& t) { return Tweens::scaleY(t, 2.0f, 1.0f); },
         [](const Transform& t) { return t.localScale(); }, {1, 1.5f, 1}, {1, 2, 1}},
        {"anchorPos", [](Transform& t) { t.makeRect(); t.setAnchoredPosition({0, 0}); },
         [](Transform& t) { return Tweens::anchorPos(t, {100, -50}, 1.0f); },
         [](const Transform& t) { return Vector3(t.anchoredPosition().x, t.anchoredPosition().y, 0); }, {50, -25, 0},
         {100, -50, 0}},
        {"anchorPosX", [](Transform& t) { t.makeRect(); t.setAnchoredPosition({0, 7}); },
         [](Transform& t) { return Tweens::anchorPosX(t, 100.0f, 1.0f); },
         [](const Transform& t) { return Vector3(t.anchoredPosition().x, t.anchoredPosition().y, 0); }, {50, 7, 0},
         {100, 7, 0}},
        {"anchorPosY", [](Transform& t) { t.makeRect(); t.setAnchoredPosition({7, 0}); },
         [](Transform& t) { return Tweens::anchorPosY(t, 100.0f, 1.0f); },
         [](const Transform& t) { return Vector3(t.anchoredPosition().x, t.anchoredPosition().y, 0); }, {7, 50, 0},
         {7, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = make(c.name);
        c.prepare(t);
        Tween tween = c.make(t).setEase(Ease::Linear);
        ASSERT_TRUE(tween.isActive());
        // Two frames of 0.25 s are half of the 1 s duration, and the next two finish it.
        host.step(2, 0.25f);
        expectNear(c.read(t), c.half);
        host.step(2, 0.25f);
        expectNear(c.read(t), c.end, 0.0f);
        EXPECT_FALSE(tween.isActive());
    }
}

TEST_F(TweenTransform, AxisTweensOnOneTargetAreIndependent) {
    Transform& t = make();
    Tweens::moveLocalX(t, 4.0f, 1.0f);
    // Ends at 0.5 s while the x tween is still running. The x tween must write only its own axis
    // from then on, or y would not stay at 8.
    Tweens::moveLocalY(t, 8.0f, 0.5f);
    host.step(4, 0.25f);
    expectNear(t.localPosition(), {4, 8, 0}, 0.0f);
}

TEST_F(TweenTransform, RectFactoriesRefusePlainTransforms) {
    Transform& t = make("Plain");
    // Anchored positions need a rect, so the factory logs an error with the object's name and
    // returns an inactive handle.
    Tween tween = Tweens::anchorPos(t, {1, 1}, 1.0f);
    EXPECT_FALSE(tween.isActive());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "'Plain' has no rect transform"));
}

TEST_F(TweenTransform, RotationModes) {
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        float quarter, half, end;  // the z angle as the transform reads it back, in [0, 360)
    };
    // Fast turns by the smallest difference: 350 to 10 is +20 degrees, so the quarter is 355 and
    // the half is 360, read back as 0. FastBeyond360 takes the numbers as given, so 0 to 360 is a
    // whole turn.
    const Case cases[] = {
        {"FastBeyond360 makes a full turn", 0, 360, RotateMode::FastBeyond360, 90, 180, 0},
        {"Fast takes the short way up", 350, 10, RotateMode::Fast, 355, 0, 10},
        {"Fast takes the short way down", 10, 350, RotateMode::Fast, 5, 0, 350},
        {"Fast 0 to 360 stays put", 0, 360, RotateMode::Fast, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = make(c.name);
        t.setLocalEulerAngles({0, 0, c.from});
        std::vector<float> seen;
        Tweens::rotateLocal(t, {0, 0, c.to}, 1.0f, c.mode).setEase(Ease::Linear).onUpdate([&] {
            seen.push_back(t.localEulerAngles().z);
        });
        host.step(4, 0.25f);
        ASSERT_EQ(seen.size(), 4u);
        // Compares angles around the circle, so that 359.995 and 0 count as close: 359.995 + 540
        // leaves 179.995 after fmod, which is 0.005 away from 180. Adding 540 also keeps the
        // argument of fmod positive for angles in [0, 360).
        auto angleNear = [](float a, float b) {
            const float d = std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f);
            return d < 1e-2f;
        };
        // The samples are taken at 0.25, 0.5, 0.75 and 1 s, so indices 0, 1 and 3 are the quarter,
        // the half and the end.
        EXPECT_TRUE(angleNear(seen[0], c.quarter)) << seen[0];
        EXPECT_TRUE(angleNear(seen[1], c.half)) << seen[1];
        EXPECT_TRUE(angleNear(seen[3], c.end)) << seen[3];
    }
}

TEST_F(TweenTransform, PathsPassThroughTheirPoints) {
    struct Case {
        const char* name;
        PathType type;
    };
    const Case cases[] = {{"linear", PathType::Linear}, {"Catmull-Rom", PathType::CatmullRom}};
    // The object's own position, here the origin, becomes the first point of the tween's path, so
    // only the later points are listed. The sampler below is given all four.
    const std::vector<Vector3> points = {{2, 0, 0}, {2, 2, 0}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path sampler reaches every point at its share of the arc length.
        const TweenPath path({{0, 0, 0}, points[0], points[1], points[2]}, c.type, 10);
        ASSERT_EQ(path.points().size(), 4u);
        for (size_t i = 0; i < path.points().size(); ++i) expectNear(path.pointAt(path.ratioAtPoint(i)), path.points()[i], 1e-3f);
        // Inner points must lie strictly between the ends. On the linear path the lengths are 2, 2
        // and about 2.24, so point 1 sits near 2 / 6.24 = 0.32 and point 2 near 0.64.
        EXPECT_GT(path.ratioAtPoint(1), 0.0);
        EXPECT_LT(path.ratioAtPoint(2), 1.0);

        // A tween from the object's current position along the points, sampled every frame.
        Transform& t = make(c.name);
        std::vector<Vector3> seen;
        Tween tween = Tweens::pathLocal(t, points, 1.0f, c.type).setEase(Ease::Linear).onUpdate([&] {
            seen.push_back(t.localPosition());
        });
        // 1/256 is exact in binary, so 256 frames add up to exactly 1 s and the last sample is the
        // end point itself.
        host.step(256, 1.0f / 256.0f);
        ASSERT_EQ(seen.size(), 256u);
        expectNear(seen.back(), points.back(), 0.0f);
        // Path length is about 6 units: one frame moves about 6/256, so every point is within
        // half of that of some sample.
        for (const Vector3& p : points) {
            // Distance from this point to the closest sample. Steps are about 0.024 long, so half
            // a step, 0.012, stays within the limit of 0.02.
            float best = 1e9f;
            for (const Vector3& s : seen) best = std::min(best, Vector3::distance(s, p));
            EXPECT_LT(best, 0.02f) << p.x << "," << p.y << "," << p.z;
        }
        // Even speed along the arc: consecutive samples are about equally far apart (a frame that
        // spans a right-angled corner measures the chord, down to 1/sqrt(2) of the step).
        const float first = Vector3::distance(seen[0], seen[1]);
        // The tolerance of 0.35 leaves room for the corner case, where the chord is about 0.29
        // shorter than a full step.
        for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_NEAR(Vector3::distance(seen[i], seen[i + 1]), first, first * 0.35f);
    }
}

TEST_F(TweenTransform, WorldPathStartsAtTheWorldPosition) {
    Transform& parent = make("Parent");
    parent.setPosition({5, 0, 0});
    Transform& t = make("Child");
    t.setParent(&parent, false);
    Vector3 firstSeen;
    Tween tween = Tweens::path(t, {{5, 4, 0}}, 1.0f).setEase(Ease::Linear);
    tween.onUpdate([&] {
        // Keeps only the first frame, at 0.25 s. The path must begin at the world position (5, 0,
        // 0), which gives (5, 1, 0) after a quarter; starting from the local position (0, 0, 0)
        // would give an x of 1.25.
        if (tween.elapsed() <= 0.25f) firstSeen = t.position();
    });
    host.step(4, 0.25f);
    expectNear(firstSeen, {5, 1, 0});
    expectNear(t.position(), {5, 4, 0}, 0.0f);
}

TEST_F(TweenTransform, ShakesAndPunchesEndOnTheStartValue) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        std::function<Vector3(const Transform&)> read;
        Vector3 start;
        // 0 turns the limit off, as in the rotation rows. There the z angle starts at 90, so
        // swings of 20 or 30 degrees stay clear of the jump between 360 and 0.
        float reach;  // the largest offset the strength allows on x
    };
    const Case cases[] = {
        {"shakePosition", [](Transform& t) { return Tweens::shakePosition(t, 1.0f, {2, 2, 0}); },
         [](const Transform& t) { return t.localPosition(); }, {1, 1, 0}, 2},
        {"shakeScale", [](Transform& t) { return Tweens::shakeScale(t, 1.0f, {0.5f, 0.5f, 0}, 5, 0, false); },
         [](const Transform& t) { return t.localScale(); }, {1, 1, 1}, 0.5f},
        {"shakeRotation", [](Transform& t) { return Tweens::shakeRotation(t, 1.0f, {0, 0, 20}); },
         [](const Transform& t) { return t.localEulerAngles(); }, {0, 0, 90}, 0},
        {"punchPosition", [](Transform& t) { return Tweens::punchPosition(t, {3, 0, 0}, 1.0f); },
         [](const Transform& t) { return t.localPosition(); }, {1, 1, 0}, 3},
        {"punchScale", [](Transform& t) { return Tweens::punchScale(t, {0.5f, 0.5f, 0}, 1.0f, 4, 0.5f); },
         [](const Transform& t) { return t.localScale(); }, {1, 1, 1}, 0.5f},
        {"punchRotation", [](Transform& t) { return Tweens::punchRotation(t, {0, 0, 30}, 1.0f); },
         [](const Transform& t) { return t.localEulerAngles(); }, {0, 0, 90}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = make(c.name);
        t.setLocalPosition(c.start);
        // The start value goes into scale or rotation only for the rows that read it back; the
        // other rows get the neutral scale and no rotation.
        t.setLocalScale(c.name == std::string("shakeScale") || c.name == std::string("punchScale") ? c.start : Vector3::one());
        t.setLocalEulerAngles(c.name == std::string("shakeRotation") || c.name == std::string("punchRotation") ? c.start
                                                                                                                : Vector3::zero());
        float largest = 0.0f;
        int completes = 0;
        Tween tween = c.make(t).setEase(Ease::Linear).onComplete([&] { ++completes; });
        tween.onUpdate([&] {
            const Vector3 off = c.read(t) - c.start;
            // The largest offset on any axis in any frame. Without it a tween that never moved
            // would also end on its start value and pass.
            largest = std::max({largest, std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)});
            if (c.reach > 0.0f) {
                EXPECT_LE(std::fabs(off.x), c.reach + 1e-4f);
            }
        });
        // 64 frames of 1/64 s make exactly 1 s, so the tween completes in the last frame.
        host.step(64, 1.0f / 64.0f);
        EXPECT_EQ(completes, 1);
        EXPECT_GT(largest, 0.05f);  // it did move
        expectNear(c.read(t), c.start, 1e-3f);
    }
}

TEST_F(TweenTransform, ShakesAreTheSameOnEveryRun) {
    // Records one shake from start to end. The tween lasts 0.5 s, just the 8 frames stepped here,
    // so it is finished before seen, which its callback holds by reference, leaves the function.
    auto run = [](TestHost& h) {
        Transform& t = Scene::createObject("S").transform();
        std::vector<Vector3> seen;
        Tweens::shakePosition(t, 0.5f, {1, 1, 1}).onUpdate([&] { seen.push_back(t.localPosition()); });
        h.step(8, 0.0625f);
        return seen;
    };
    const std::vector<Vector3> first = run(host);
    host.restart();
    const std::vector<Vector3> second = run(host);
    ASSERT_EQ(first.size(), 8u);
    // Compared without tolerance: the random part of a shake has to repeat exactly after a restart
    // of the host.
    EXPECT_EQ(first, second);
}

TEST(TweenOscillation, KeysStartAndEndAtRestAndDecay) {
    const Oscillation punch = Oscillation::punch({4, 0, 0}, 4, 0.5f);
    // Four swings plus a zero key at each end make 6 keys. The second swing is -4 * 0.5 * 0.75 =
    // -1.5.
    ASSERT_EQ(punch.keys().size(), 6u);
    EXPECT_EQ(punch.keys().front(), Vector3::zero());
    EXPECT_EQ(punch.keys().back(), Vector3::zero());
    EXPECT_EQ(punch.keys()[1], Vector3(4, 0, 0));    // the kick itself
    EXPECT_EQ(punch.keys()[2], Vector3(-1.5f, 0, 0));  // swings back by half, decayed to 3/4
    EXPECT_EQ(punch.offsetAt(0.0), Vector3::zero());
    EXPECT_EQ(punch.offsetAt(1.0), Vector3::zero());

    ShakeRandom random(7);
    const Oscillation steady = Oscillation::shake({1, 2, 0}, 6, 0.0f, false, random);
    // Leaves out the first and last keys, which are not swings. Odd keys go with the strength and
    // even keys against it.
    for (size_t i = 1; i + 1 < steady.keys().size(); ++i) {
        const float sign = i % 2 == 1 ? 1.0f : -1.0f;  // no randomness: full swings, alternating
        EXPECT_NEAR(steady.keys()[i].x, sign * 1.0f, 1e-5f);
        EXPECT_NEAR(steady.keys()[i].y, sign * 2.0f, 1e-5f);
        EXPECT_EQ(steady.keys()[i].z, 0.0f);
    }
    const Oscillation fading = Oscillation::shake({1, 0, 0}, 6, 90.0f, true, random);
    // Randomness varies the swings, so only an upper bound can be checked: (7 - i) / 6 of the
    // strength, which is 1 at the first key and 4/6 at the third.
    for (size_t i = 1; i + 1 < fading.keys().size(); ++i)
        EXPECT_LE(std::fabs(fading.keys()[i].x), static_cast<float>(7 - i) / 6.0f + 1e-5f);
}

TEST_F(TweenTransform, DestroyedTargetDiesSilently) {
    SceneObject& obj = Scene::createObject("Doomed");
    int completes = 0, kills = 0;
    Tween tween = Tweens::moveLocal(obj.transform(), {10, 0, 0}, 1.0f)
                      .onComplete([&] { ++completes; })
                      .onKill([&] { ++kills; });
    // Half way, so the tween has started and holds a live target when the object goes.
    host.step(2, 0.25f);
    Scene::destroy(obj);
    // The tween has to notice the missing object before it writes to the transform. It then ends
    // through onKill, without onComplete.
    EXPECT_NO_THROW(host.step(8, 0.25f));
    EXPECT_FALSE(tween.isActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);

    // The same for a generic tween given the object as its target, and for complete().
    SceneObject& other = Scene::createObject("Other");
    float v = 0.0f;
    int otherCompletes = 0, otherKills = 0;
    Tween generic = Tweens::to<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                        .setTarget(other)
                        .onComplete([&] { ++otherCompletes; })
                        .onKill([&] { ++otherKills; });
    host.step();
    Scene::destroy(other);
    const float before = v;
    // No step lies between the destruction and this call, so complete() itself must check the
    // target. The setter writes a plain float that still exists, so an unchanged v shows that the
    // check comes before any write.
    generic.complete();
    EXPECT_FALSE(generic.isActive());
    EXPECT_EQ(v, before);
    EXPECT_EQ(otherCompletes, 0);
    EXPECT_EQ(otherKills, 1);
}

}  // namespace
}  // namespace platform
