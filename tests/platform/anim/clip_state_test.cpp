// A clip state's time and the events it crosses, stepped directly.
#include "platform/anim/AnimationState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

// Steps a clip state directly, with no scene around it, and checks its time, its pose time and the
// events it crosses. Each row builds a clip, places a state at a start time and calls advance once
// per delta, in order. Fired events are gathered under the number of the step that fired them, so
// a row fixes both their order and their step. A separate test covers the setters and a state that
// has no clip.
struct StepCase {
    const char* what;
    AnimationWrapMode mode;
    float length;
    std::vector<float> eventTimes;  // events are named by their time ("0.5")
    float startTime;
    std::vector<double> deltas;
    std::vector<std::string> crossed;  // "<step>:<event>" in firing order
    float endTime;
    float endPose;
    bool finished;  // the last step ended a Once clip
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StepCase's namespace;
// failures then show the row's description instead of raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class StateSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(StateSteps, CrossesEventsAndWraps) {
    const StepCase& c = GetParam();
    AnimationClip clip("c");
    clip.setLength(c.length);
    clip.setWrapMode(c.mode);
    for (float t : c.eventTimes) {
        AnimationEvent e;
        e.time = t;
        // std::to_string gives six decimals, so 0.5 becomes "0.500000" and is cut to "0.5"; 1 is
        // cut to "1." and then loses its point as well.
        std::string name = std::to_string(t);
        name.erase(name.find_last_not_of('0') + 1);
        if (name.back() == '.') name.pop_back();
        e.functionName = name;
        clip.addEvent(e);
    }
    AnimationState s("c", &clip);
    s.setTime(c.startTime);

    std::vector<std::string> crossed;
    // Declared outside the loop because the pose and the finished flag are checked for the last
    // step only.
    AnimationState::Step step;
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        std::vector<AnimationEvent> events;
        step = s.advance(c.deltas[i], events);
        for (const AnimationEvent& e : events) crossed.push_back(std::to_string(i + 1) + ":" + e.functionName);
    }
    EXPECT_EQ(crossed, c.crossed);
    EXPECT_NEAR(s.time(), c.endTime, 1e-5f);
    EXPECT_NEAR(step.poseTime, c.endPose, 1e-5f);
    EXPECT_EQ(step.finished, c.finished);
}

using M = AnimationWrapMode;
INSTANTIATE_TEST_SUITE_P(
    Cases, StateSteps,
    ::testing::Values(
        StepCase{"once: the end event fires on the finishing step", M::Once, 1, {0.5f, 1}, 0.25f,
                 {0.25, 0.25, 0.25}, {"1:0.5", "3:1"}, 1, 1, true},
        StepCase{"once: an event on the old time does not fire again", M::Once, 1, {0.5f}, 0.5f,
                 {0.25}, {}, 0.75f, 0.75f, false},
        StepCase{"once: a step far past the end stops at the end", M::Once, 1, {0.9f}, 0.25f,
                 {10.0}, {"1:0.9"}, 1, 1, true},
        StepCase{"once backwards reaches the start", M::Once, 1, {0.25f}, 0.5f,
                 {-0.25, -0.5}, {"1:0.25"}, 0, 0, true},
        StepCase{"clamp forever holds and fires the end once", M::ClampForever, 1, {1}, 0.5f,
                 {0.5, 0.5, 0.5}, {"1:1"}, 1, 1, false},
        StepCase{"loop: one step over several passes fires each crossing", M::Loop, 0.1f, {0.05f}, 0.0f,
                 {0.32}, {"1:0.05", "1:0.05", "1:0.05"}, 0.02f, 0.02f, false},
        StepCase{"loop: a huge step fires only the last passes", M::Loop, 0.5f, {0.25f}, 0.0f,
                 {1000.0}, std::vector<std::string>(100, "1:0.25"), 0.0f, 0.0f, false},
        StepCase{"loop backwards wraps to the end", M::Loop, 1, {0.9f, 0.1f}, 0.2f,
                 {-0.4}, {"1:0.1", "1:0.9"}, 0.8f, 0.8f, false},
        StepCase{"ping-pong turns once at the end and at the start", M::PingPong, 1, {0, 1}, 0.5f,
                 {1.0, 1.0}, {"1:1", "2:0"}, 0.5f, 0.5f, false},
        StepCase{"ping-pong passes inner events both ways", M::PingPong, 1, {0.25f, 0.75f}, 0.5f,
                 {1.3}, {"1:0.75", "1:0.75", "1:0.25"}, 1.8f, 0.2f, false},
        StepCase{"a clip of no length holds its pose", M::Loop, 0, {0}, 0.0f,
                 {0.5, 0.5}, {}, 0, 0, false}));

TEST(AnimationState, SettersRefuseNonFiniteValues) {
    AnimationClip clip("c");
    clip.setLength(2.0f);
    clip.setWrapMode(AnimationWrapMode::PingPong);
    AnimationState s("c", &clip);
    EXPECT_EQ(s.wrapMode(), AnimationWrapMode::PingPong);  // taken from the clip
    EXPECT_EQ(s.length(), 2.0f);
    EXPECT_FALSE(s.enabled());
    s.setNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.setTime(std::nanf(""));
    s.setSpeed(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    EXPECT_FLOAT_EQ(s.speed(), 1.0f);
    s.setTime(3.0f);  // on the way back
    EXPECT_FLOAT_EQ(s.poseTime(), 1.0f);
    // Normalized time is time over length without wrapping, 3 / 2 = 1.5, while the pose folds back
    // to 4 - 3 = 1.
    EXPECT_FLOAT_EQ(s.normalizedTime(), 1.5f);

    // With no clip the length is 0, and normalized time must come out as 0 rather than as a
    // division by zero.
    AnimationState orphan("none", nullptr);
    std::vector<AnimationEvent> events;
    EXPECT_FALSE(orphan.advance(1.0, events).finished);
    EXPECT_EQ(orphan.length(), 0.0f);
    EXPECT_EQ(orphan.normalizedTime(), 0.0f);
}

}  // namespace
}  // namespace platform
