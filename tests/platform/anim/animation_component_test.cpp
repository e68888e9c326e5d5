// The Animation component on a test runtime: playing, stopping, wrap modes, poses, events and
// the object lifecycle.
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// x runs from 0 to 10 over the clip: x = 10 * t / length.
std::unique_ptr<AnimationClip> ramp(const std::string& name, float length = 1.0f,
                                    AnimationWrapMode mode = AnimationWrapMode::Once) {
    // The length is left to the clip, which grows to its last key, so a ramp of length 2 is a 2 s
    // clip without a call to setLength.
    auto clip = std::make_unique<AnimationClip>(name);
    clip->setCurve("", "Transform", "localPosition.x", AnimationCurve::linear(0.0f, 0.0f, length, 10.0f));
    clip->setWrapMode(mode);
    return clip;
}

AnimationEvent event(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(function);
    return e;
}

// Records the events it gets as "<frame>:<function>@<x of the object then>".
class EventLog : public Behaviour, public AnimationEventReceiver {
public:
    // Entries stay in the order of delivery, across frames and across the events of one frame.
    std::vector<std::string> got;
    // Optional hook, empty by default; tests set it to throw, remove a clip or deactivate the
    // object from inside an event.
    std::function<void(const AnimationEvent&)> then;

    void onAnimationEvent(const AnimationEvent& e) override {
        // Rounded to two decimals so float noise cannot reach the text: 2.4999998 is recorded as
        // 2.5 and compares equal to the expected string.
        const float x = std::round(transform().localPosition().x * 100.0f) / 100.0f;
        got.push_back(std::to_string(Time::frameCount()) + ":" + e.functionName + "@" + json::shortestFloat(x));
        // The entry is stored before the hook runs, so an event whose handler throws still counts
        // as received.
        if (then) then(e);
    }
};

// A behaviour that does not take events.
class Bystander : public Behaviour {};

// googletest builds a new fixture for each test, so each one has its own host. The clips belong to
// the test bodies, as locals or unique_ptrs, and the component is only given their address.
class AnimationComponentTest : public ::testing::Test {
protected:
    // Type registration is done once for the suite, before the first test, and not repeated in
    // SetUp.
    static void SetUpTestSuite() { Animation::registerType(); }

    // Captured log entries are what Log::contains searches. Clearing them here keeps a message
    // from one test from satisfying a check in the next.
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override { Log::setCapture(false); }

    // An object with an Animation holding `clip` as its default clip (not playing yet).
    Animation& animated(const std::string& name, AnimationClip& clip, bool playAutomatically = false) {
        SceneObject& object = Scene::createObject(name);
        Animation& animation = object.addComponent<Animation>();
        animation.setPlayAutomatically(playAutomatically);
        animation.setClip(&clip);
        return animation;
    }

    // The ramp makes x a direct reading of the sampled time: for a 1 s clip, x = 7.5 means the
    // pose was taken at 0.75 s.
    static float x(const Animation& a) { return a.transform().localPosition().x; }

    TestHost m_host;
};

// Each case gives the frame on which the clip must stop. With 0.3 s frames the time is 0.9 after
// three frames and 1.2 after four, so it stops on frame 4, past the end. Sixty float additions of
// 1/60 need not sum to exactly 1, yet the stop must still fall on frame 60.
TEST_F(AnimationComponentTest, OnceClipStopsOnTheFirstFrameAtOrPastItsEndInTheEndPose) {
    struct Case {
        const char* what;
        float dt;
        int stopFrame;
    };
    const Case cases[] = {
        {"60 frames of 1/60 s", 1.0f / 60.0f, 60},
        {"exactly at the end", 0.25f, 4},
        {"past the end", 0.3f, 4},
    };
    for (const Case& c : cases) {
        // The curve repeats after its last key, so a pose taken past the end would not be the end pose.
        auto clip = ramp("Pop");
        // Setting the same property again replaces the curve from ramp(). With this one, a sample
        // at 1.2 s would wrap to 0.2 s and give x = 2, so only a time clamped to the clip's end
        // gives 10.
        AnimationCurve curve = AnimationCurve::linear(0.0f, 0.0f, 1.0f, 10.0f);
        curve.setPostWrapMode(CurveWrapMode::Loop);
        clip->setCurve("", "Transform", "localPosition.x", curve);
        clip->addEvent(event(1.0f, "end"));
        Animation& a = animated(c.what, *clip);
        // The end event comes after the state stopped.
        EventLog& log = a.gameObject().addComponent<EventLog>();
        // Starts as true so that the final false can only come from the handler having run and
        // seen the state stopped.
        bool playingAtEnd = true;
        log.then = [&](const AnimationEvent&) { playingAtEnd = a.isPlaying(); };
        ASSERT_TRUE(a.play("Pop")) << c.what;
        // One frame short of the stop: x is 7.5 with 0.25 s frames and 9 with 0.3 s frames, so the
        // clip must still be playing below its end value.
        m_host.step(c.stopFrame - 1, c.dt);
        EXPECT_TRUE(a.isPlaying()) << c.what;
        EXPECT_LT(x(a), 10.0f) << c.what;
        m_host.step(1, c.dt);
        EXPECT_FALSE(a.isPlaying()) << c.what;
        EXPECT_FALSE(a.isPlaying("Pop")) << c.what;
        EXPECT_NEAR(x(a), 10.0f, 1e-4f) << c.what;
        // Stopping resets the time to 0 although the object keeps the end pose, so time and pose
        // disagree from here on.
        EXPECT_EQ(a.state("Pop")->time(), 0.0f) << c.what;
        ASSERT_EQ(log.got.size(), 1u) << c.what;
        EXPECT_FALSE(playingAtEnd) << c.what;
        // If the stopped state were still sampled, its time of 0 would pull x back to 0.
        m_host.step(3, c.dt);
        EXPECT_NEAR(x(a), 10.0f, 1e-4f) << c.what << ": the end pose stays";
        // The object goes before the clip it refers to, which is freed at the end of this pass.
        destroy(a.gameObject());
        m_host.step();
    }
}

TEST_F(AnimationComponentTest, WrapModesPoseEachFrame) {
    struct Case {
        AnimationWrapMode mode;
        std::vector<float> xs;  // after each 0.25 s frame
        bool playingAtEnd;
    };
    // With a 1 s clip, frame 4 lands exactly on the end and separates the modes. Loop wraps 1.0 to
    // 0 and shows the start pose, while PingPong reaches 10 and turns: 1.25 s is sampled at 0.75
    // and gives 7.5, and 2.0 s is back at 0. Once and ClampForever both hold 10.
    const Case cases[] = {
        {AnimationWrapMode::Once, {2.5f, 5, 7.5f, 10, 10, 10}, false},
        {AnimationWrapMode::Loop, {2.5f, 5, 7.5f, 0, 2.5f, 5}, true},
        {AnimationWrapMode::PingPong, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f}, true},
        {AnimationWrapMode::ClampForever, {2.5f, 5, 7.5f, 10, 10, 10}, true},
    };
    for (const Case& c : cases) {
        const std::string name(AnimationClip::wrapModeName(c.mode));
        auto clip = ramp(name, 1.0f, c.mode);
        Animation& a = animated(name, *clip);
        // Without a name, play() takes the default clip set by animated().
        ASSERT_TRUE(a.play());
        EXPECT_EQ(a.state(name)->wrapMode(), c.mode);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            m_host.step(1, 0.25f);
            EXPECT_NEAR(x(a), c.xs[i], 1e-4f) << name << " frame " << i + 1;
        }
        // Once and ClampForever give the same poses in this table, so only the playing flag tells
        // them apart.
        EXPECT_EQ(a.isPlaying(), c.playingAtEnd) << name;
        destroy(a.gameObject());
        m_host.step(1, 0.0f);
    }
}

// play() on a running state succeeds but changes nothing, while play() on a finished state starts
// again from 0. Switching to another clip stops the running one, and a failed play leaves it
// alone.
TEST_F(AnimationComponentTest, PlayingAgainDoesNotRewindButAFinishedStateStartsOver) {
    auto pop = ramp("Pop");
    auto spin = ramp("Spin", 2.0f);
    Animation& a = animated("A", *pop);
    a.addClip(spin.get(), "Spin");
    ASSERT_TRUE(a.play("Pop"));
    m_host.step(3, 0.25f);
    // A rewind here would leave the state at 0.25 s after the next frame, and it would not have
    // finished.
    EXPECT_TRUE(a.play("Pop"));
    EXPECT_FLOAT_EQ(a.state("Pop")->time(), 0.75f);
    m_host.step(1, 0.25f);
    EXPECT_FALSE(a.isPlaying("Pop"));  // reached the end on time: the second play changed nothing

    EXPECT_TRUE(a.play("Pop"));
    EXPECT_EQ(a.state("Pop")->time(), 0.0f);
    // x drops from the end pose 10 to 2.5, which shows that the replay started from 0 and is
    // sampled again.
    m_host.step(1, 0.25f);
    EXPECT_NEAR(x(a), 2.5f, 1e-4f);

    // Playing another clip stops this one and resets its time.
    EXPECT_TRUE(a.play("Spin"));
    EXPECT_FALSE(a.isPlaying("Pop"));
    EXPECT_EQ(a.state("Pop")->time(), 0.0f);
    EXPECT_TRUE(a.isPlaying("Spin"));

    // Unknown names and an empty component play nothing.
    EXPECT_FALSE(a.play("Nope"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "no clip named 'Nope'"));
    EXPECT_TRUE(a.isPlaying("Spin"));
    Animation& empty = Scene::createObject("Empty").addComponent<Animation>();
    EXPECT_FALSE(empty.play());
    EXPECT_EQ(empty.clipCount(), 0);
}

TEST_F(AnimationComponentTest, SampleAppliesThePoseWithoutAdvancing) {
    auto clip = ramp("Pop");
    Animation& a = animated("A", *clip);
    ASSERT_TRUE(a.play());
    AnimationState* s = a.state("Pop");
    s->setTime(0.25f);
    // Two samples in a row must give the same pose and leave the time at 0.25, since only a frame
    // step moves the time.
    a.sample();
    a.sample();
    EXPECT_NEAR(x(a), 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);

    // Posed and left standing: a disabled state keeps its time and pose.
    s->setTime(0.75f);
    a.sample();
    // Disabling the state freezes it: five frames of 0.25 s would otherwise carry this Once clip
    // past its end, reset its time and leave x at 10.
    s->setEnabled(false);
    m_host.step(5, 0.25f);
    EXPECT_NEAR(x(a), 7.5f, 1e-4f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    EXPECT_FLOAT_EQ(s->normalizedTime(), 0.75f);

    // Only enabled states are sampled.
    s->setTime(0.5f);
    a.sample();
    EXPECT_NEAR(x(a), 7.5f, 1e-4f);
}

// The time added per frame is delta * time scale * speed. At speed 0.5 a 0.25 s frame adds 0.125;
// with the scale at 2 it adds 0.25, giving 0.375; with the scale at 0 it adds nothing.
TEST_F(AnimationComponentTest, SpeedTimeScaleStopAndRewind) {
    auto clip = ramp("Loop", 1.0f, AnimationWrapMode::Loop);
    Animation& a = animated("A", *clip);
    ASSERT_TRUE(a.play());
    AnimationState* s = a.state("Loop");
    s->setSpeed(0.5f);
    m_host.step(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    Time::setTimeScale(2.0f);
    m_host.step(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    Time::setTimeScale(0.0f);
    m_host.step(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    // The scale is static state of Time, not of the component, so it is put back before the steps
    // below rely on plain frame lengths.
    Time::setTimeScale(1.0f);

    // Rewinding sets the time to 0 without stopping the state or touching its speed, so the next
    // frame adds 0.125 again.
    a.rewind("Loop");
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(a.isPlaying());
    m_host.step(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);

    a.stop("Loop");
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_NEAR(x(a), 1.25f, 1e-4f);  // stopping leaves the last pose
    ASSERT_TRUE(a.play());
    // Without a name, stop() is not tied to one clip and ends whatever plays.
    a.stop();
    EXPECT_FALSE(a.isPlaying("Loop"));
}

// A frame fires the events its time passed, after the pose is applied, so the recorded x belongs
// to the frame's end. The event at 0 fires in the first frame, at x = 2.5. In Loop, frame 4 fires
// end and then start, both at x = 0 because the pose has already wrapped. PingPong passes middle
// again on the way back, and fires end and start once at each turn.
TEST_F(AnimationComponentTest, EventsFireOnceWhenCrossedAfterThePose) {
    struct Case {
        AnimationWrapMode mode;
        int frames;
        std::vector<std::string> expected;  // frame:function@x (frames counted from the play)
    };
    // Events at 0, 0.5 and 1 of a 1 s clip, frames of 0.25 s.
    const Case cases[] = {
        {AnimationWrapMode::Once, 6, {"1:start@2.5", "2:middle@5.0", "4:end@10.0"}},
        {AnimationWrapMode::Loop, 8,
         {"1:start@2.5", "2:middle@5.0", "4:end@0.0", "4:start@0.0", "6:middle@5.0", "8:end@0.0", "8:start@0.0"}},
        {AnimationWrapMode::PingPong, 8, {"1:start@2.5", "2:middle@5.0", "4:end@10.0", "6:middle@5.0", "8:start@0.0"}},
        {AnimationWrapMode::ClampForever, 6, {"1:start@2.5", "2:middle@5.0", "4:end@10.0"}},
    };
    for (const Case& c : cases) {
        const std::string name(AnimationClip::wrapModeName(c.mode));
        auto clip = ramp(name, 1.0f, c.mode);
        // Added out of time order on purpose: the clip sorts its events, so start still comes
        // before middle and end.
        clip->addEvent(event(1.0f, "end"));
        clip->addEvent(event(0.0f, "start"));
        clip->addEvent(event(0.5f, "middle"));
        Animation& a = animated(name, *clip);
        EventLog& log = a.gameObject().addComponent<EventLog>();
        // Taken before the first step, so the frame that follows counts as 1.
        const int64_t first = Time::frameCount();
        ASSERT_TRUE(a.play());
        m_host.step(c.frames, 0.25f);
        std::vector<std::string> got;
        for (const std::string& line : log.got) {
            const auto colon = line.find(':');
            got.push_back(std::to_string(std::stoll(line.substr(0, colon)) - first) + line.substr(colon));
        }
        EXPECT_EQ(got, c.expected) << name;
        destroy(a.gameObject());
        m_host.step(1, 0.0f);
    }
}

// Handlers run in the middle of the frame's event delivery, so what they do must not break it: a
// throw is logged and delivery goes on, a removed clip ends its state, and a deactivated object
// gets nothing more.
TEST_F(AnimationComponentTest, EventsReachEveryEnabledReceiverAndSurviveTheirHandlers) {
    auto clip = ramp("Pop");
    clip->addEvent(event(0.5f, "hit"));
    // Same time as "hit": events with equal times are delivered in the order they were added.
    clip->addEvent(event(0.5f, "again"));
    Animation& a = animated("A", *clip);
    SceneObject& object = a.gameObject();
    EventLog& first = object.addComponent<EventLog>();
    object.addComponent<Bystander>();
    EventLog& disabled = object.addComponent<EventLog>();
    disabled.setEnabled(false);
    EventLog& last = object.addComponent<EventLog>();
    // Throws on the first event only. The receiver after it must still get "hit", and this one
    // must still get "again".
    first.then = [](const AnimationEvent& e) {
        if (e.functionName == "hit") throw std::runtime_error("boom");
    };
    // A handler may remove the clip that is playing.
    last.then = [&](const AnimationEvent& e) {
        if (e.functionName == "again") a.removeClip("Pop");
    };
    ASSERT_TRUE(a.play());
    // The second 0.25 s frame reaches 0.5 s, so both events are delivered within that one frame.
    m_host.step(2, 0.25f);
    EXPECT_EQ(first.got.size(), 2u);
    EXPECT_TRUE(disabled.got.empty());
    EXPECT_EQ(last.got.size(), 2u);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "boom"));
    EXPECT_EQ(a.clipCount(), 0);
    EXPECT_FALSE(a.isPlaying());
    // The clip is gone, so further frames deliver nothing and the count stays at 2.
    m_host.step(2, 0.25f);
    EXPECT_EQ(first.got.size(), 2u);

    // A handler that deactivates the object ends that frame's events.
    auto other = ramp("Other");
    other->addEvent(event(0.25f, "off"));
    other->addEvent(event(0.25f, "never"));
    Animation& b = animated("B", *other);
    EventLog& log = b.gameObject().addComponent<EventLog>();
    // "off" and "never" share the time 0.25 and would arrive in the same frame; only the first may
    // get through.
    log.then = [&](const AnimationEvent&) { b.gameObject().setActive(false); };
    ASSERT_TRUE(b.play());
    m_host.step(1, 0.25f);
    ASSERT_EQ(log.got.size(), 1u);
    EXPECT_NE(log.got[0].find("off"), std::string::npos);
}

TEST_F(AnimationComponentTest, DeactivationStopsAndReactivationReplaysTheDefaultClip) {
    auto clip = ramp("Idle", 1.0f, AnimationWrapMode::Loop);
    auto other = ramp("Hit");
    Animation& a = animated("A", *clip, true);
    a.addClip(other.get(), "Hit");
    SceneObject& object = a.gameObject();
    // Plays a clip that is not the default one, so that reactivation can be seen to choose the
    // default and not the interrupted clip.
    ASSERT_TRUE(a.play("Hit"));
    m_host.step(2, 0.25f);

    object.setActive(false);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.state("Hit")->time(), 0.0f);
    EXPECT_NEAR(x(a), 5.0f, 1e-4f);  // the last pose stays
    EXPECT_FALSE(a.play("Hit"));       // nothing plays on an inactive object
    m_host.step(2, 0.25f);
    EXPECT_NEAR(x(a), 5.0f, 1e-4f);

    // With automatic play on, activation starts Idle from 0, so one frame later x is 2.5 and not a
    // continuation from 5.
    object.setActive(true);
    EXPECT_TRUE(a.isPlaying("Idle"));
    EXPECT_FALSE(a.isPlaying("Hit"));
    EXPECT_EQ(a.state("Idle")->time(), 0.0f);
    m_host.step(1, 0.25f);
    EXPECT_NEAR(x(a), 2.5f, 1e-4f);

    // Without automatic play, reactivation plays nothing; disabling the component stops it too.
    a.setPlayAutomatically(false);
    object.setActive(false);
    object.setActive(true);
    EXPECT_FALSE(a.isPlaying());
    ASSERT_TRUE(a.play());
    // Disabling the component stops what was playing, just as deactivating its object does.
    a.setEnabled(false);
    EXPECT_FALSE(a.isPlaying());

    // A state played while the component is disabled starts moving once it is enabled.
    ASSERT_TRUE(a.play("Hit"));
    m_host.step(1, 0.25f);
    EXPECT_EQ(a.state("Hit")->time(), 0.0f);
    a.setEnabled(true);
    m_host.step(1, 0.25f);
    EXPECT_FLOAT_EQ(a.state("Hit")->time(), 0.25f);

    // Deactivating the object stops a state played on a disabled component, too.
    a.setEnabled(false);
    ASSERT_TRUE(a.play("Hit"));
    // The component is already disabled here, so the stop has to follow from the object's
    // deactivation and not only from the component's own change of state.
    object.setActive(false);
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationComponentTest, ClipsAreHeldByName) {
    auto pop = ramp("Pop");
    auto spin = ramp("Spin");
    Animation& a = animated("A", *pop);
    EXPECT_EQ(a.clipCount(), 1);
    EXPECT_EQ(a.getClip("Pop").get(), pop.get());
    // One clip held under two names gives two separate states, hence a count of 3 with only two
    // clips.
    a.addClip(spin.get(), "Turn");
    a.addClip(spin.get(), "Spin");
    EXPECT_EQ(a.clipCount(), 3);
    EXPECT_EQ(a.getClip("Turn").get(), spin.get());
    EXPECT_EQ(a.state("Turn")->clip().get(), spin.get());
    EXPECT_EQ(a.state("Turn")->length(), 1.0f);
    EXPECT_EQ(a.state("Turn")->weight(), 1.0f);
    EXPECT_TRUE(a.state("Turn")->name() == "Turn");

    // Adding under a held name replaces that clip.
    ASSERT_TRUE(a.play("Turn"));
    // The replaced name gets the new clip and is no longer playing, so the caller has to play it
    // again.
    a.addClip(pop.get(), "Turn");
    EXPECT_EQ(a.getClip("Turn").get(), pop.get());
    EXPECT_FALSE(a.isPlaying("Turn"));

    // Removal by clip drops the names that hold that clip. "Turn" now holds pop, so only "Spin"
    // goes and the count falls from 3 to 2.
    a.removeClip(*spin);
    EXPECT_EQ(a.clipCount(), 2);
    EXPECT_EQ(a.getClip("Spin"), nullptr);
    a.removeClip("Turn");
    EXPECT_EQ(a.clipCount(), 1);
    EXPECT_EQ(a.state("Turn"), nullptr);

    a.addClip(nullptr, "Nothing");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "no clip"));
    EXPECT_EQ(a.clipCount(), 1);

    // A clip asset destroyed while playing stops its state.
    ASSERT_TRUE(a.play("Pop"));
    // The clip is still allocated but marked as destroyed, so getClip reads as null, and the next
    // frame stops the state instead of sampling it.
    pop->markDestroyed();
    m_host.step(1, 0.25f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.getClip("Pop"), nullptr);
}

// A tinted component, as a component library would register it.
class Tint : public Component {
public:
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

private:
    // White has all channels at 1, so a channel that no curve drives can be recognised by its
    // value of 1.
    Color m_color = Color::white();
};

// Puts bindings that resolve and bindings that do not into one clip. The broken ones must not keep
// the others from being applied.
TEST_F(AnimationComponentTest, BindingsApplyWhatResolvesAndIgnoreTheRest) {
    AnimationBindings::addColor<Tint>("Tint");
    AnimationClip clip("Everything");
    // The curves are constant, so the value is the same at any time and a single sample at 0
    // applies them all.
    const auto at = [&](const char* path, const char* component, const char* property, float value) {
        clip.setCurve(path, component, property, AnimationCurve::constant(0.0f, 1.0f, value));
    };
    at("", "Transform", "localScale.y", 3.0f);
    at("", "Transform", "localEulerAngles.z", 30.0f);
    at("", "GameObject", "active", 1.0f);
    at("Panel", "RectTransform", "anchoredPosition.x", 12.0f);
    at("Panel", "RectTransform", "sizeDelta.y", 40.0f);
    at("Panel", "RectTransform", "localPosition.z", 2.0f);
    // A value of 0.5 or more means active: 0.49 switches Off off, and 0.5 switches On on, which
    // starts inactive.
    at("Panel/Off", "GameObject", "active", 0.49f);
    at("On", "GameObject", "active", 0.5f);
    at("Plain", "RectTransform", "anchoredPosition.x", 99.0f);  // not a rect transform: ignored
    at("Plain", "Tint", "color.a", 0.25f);
    at("Plain", "Tint", "color.g", 0.5f);
    at("", "Tint", "color.a", 0.0f);                  // no Tint here: ignored
    // The four ways to miss: no object at the path, no such component, no such channel, and a
    // vector property named without a channel.
    at("Missing/Child", "Transform", "localScale.x", 7.0f);
    at("", "Nope", "localScale.x", 7.0f);
    at("", "Transform", "localScale.w", 7.0f);
    at("", "Transform", "localScale", 7.0f);

    SceneObject& root = Scene::createObject("Root");
    SceneObject& panel = Scene::createObject("Panel", &root.transform());
    // Panel is turned into a rect transform while Plain is not, so the same anchoredPosition.x
    // binding works on one and is ignored on the other.
    panel.transform().makeRect();
    SceneObject& off = Scene::createObject("Off", &panel.transform());
    SceneObject& on = Scene::createObject("On", &root.transform());
    on.setActive(false);
    SceneObject& plain = Scene::createObject("Plain", &root.transform());
    Tint& tint = plain.addComponent<Tint>();
    Animation& a = root.addComponent<Animation>();
    a.setClip(&clip);
    ASSERT_TRUE(a.play());
    a.sample();

    const Transform& t = root.transform();
    EXPECT_EQ(t.localScale(), (Vector3{1.0f, 3.0f, 1.0f}));
    EXPECT_NEAR(t.localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(panel.transform().anchoredPosition(), (Vector2{12.0f, 0.0f}));
    // Only the y size is animated; x keeps the 100 it had before.
    EXPECT_EQ(panel.transform().sizeDelta(), (Vector2{100.0f, 40.0f}));
    EXPECT_FLOAT_EQ(panel.transform().localPosition().z, 2.0f);
    EXPECT_FALSE(off.activeSelf());
    EXPECT_TRUE(on.activeSelf());
    EXPECT_EQ(plain.transform().localPosition(), Vector3());
    EXPECT_EQ(tint.color(), (Color{1.0f, 0.5f, 1.0f, 0.25f}));
    EXPECT_TRUE(root.activeSelf());
    EXPECT_FALSE(Log::contains(LogLevel::Error, ""));
}

TEST_F(AnimationComponentTest, OneRotationAxisAnimatesPastNinetyDegrees) {
    // Angles read back from a rotation are not the ones written (100 about x reads back as
    // (80, 180, 180)); animating x alone must still give the rotation the curve asks for.
    AnimationClip clip("Flip");
    clip.setCurve("", "Transform", "localEulerAngles.x", AnimationCurve::linear(0.0f, 0.0f, 1.0f, 180.0f));
    clip.setWrapMode(AnimationWrapMode::ClampForever);
    Animation& a = animated("A", clip);
    // No curve drives z, so its 20 degrees must survive each frame while x turns from 45 to 180.
    a.transform().setLocalEulerAngles({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(a.play());
    for (int frame = 1; frame <= 4; ++frame) {
        m_host.step(1, 0.25f);
        const Quaternion want = Quaternion::euler(45.0f * static_cast<float>(frame), 0.0f, 20.0f);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; a value near 1 means the rotations match.
        EXPECT_GT(std::abs(Quaternion::dot(a.transform().localRotation(), want)), 0.99999f) << "frame " << frame;
    }
}

}  // namespace
}  // namespace platform
