/*
 * Runs particle systems on a TestHost in frames of fixed length and compares the live count, the
 * reported state and the system clock with values worked out by hand. Each system is built on an
 * inactive object, configured and then activated, and the component types are registered before
 * that. The table tests make a fresh host for each case, while the fixture tests have one host per
 * test and mostly advance it with `runTo`. The last tests turn to settings: loading them from a
 * template, copying a live object and reading a lifetime from JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/json/Converter.h"
#include "platform/json/Value.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Frames of 0.05 s. Births of a rate of 10 fall on multiples of 0.1 s, so checks are made after
// an odd number of frames, half-way between events.
constexpr float kDt = 0.05f;

// A system on a new active object of `host`; `configure` runs before the object is activated,
// so playOnAwake acts on the final settings.
ParticleSystem& makeSystemIn(TestHost& host, const std::function<void(ParticleSystem&)>& configure,
                             const std::string& name = "Fx", Transform* parent = nullptr) {
    SceneObject& o = host.runtime().scene().createObject(name, parent);
    o.setActive(false);
    ParticleSystem& ps = o.addComponent<ParticleSystem>();
    // The fixture's default argument is an empty std::function, and calling one throws.
    if (configure) configure(ps);
    o.setActive(true);
    return ps;
}

// GoogleTest builds a new fixture for each test, so `host` and `m_elapsed` start fresh each time.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        ParticleSystem::registerType();
        ParticleRenderer::registerType();
    }
    ParticleSystem& makeSystem(const std::function<void(ParticleSystem&)>& configure = {},
                               const std::string& name = "Fx", Transform* parent = nullptr) {
        return makeSystemIn(host, configure, name, parent);
    }
    // Frames until `seconds` of frame time have passed since the last call of this kind.
    void runTo(double seconds) {
        // `m_elapsed` adds up over the calls, so `seconds` counts from the start of the test:
        // runTo(0.35) and then runTo(1.35) step 7 and 20 frames. The half frame of slack absorbs
        // rounding in the sum, which could otherwise add or lose a frame. Frames stepped directly
        // through `host` are not counted.
        while (m_elapsed + kDt / 2 < seconds) {
            host.step(1, kDt);
            m_elapsed += kDt;
        }
    }

    TestHost host;
    double m_elapsed = 0.0;
};

// ---- emission, lifetimes and the end of a run --------------------------------------------

struct Checkpoint {
    double at;  // seconds of frame time
    int count;
    bool playing;
    // False while `playing` is true means that births are over and the last particles are still
    // living out their time.
    bool emitting;
};

// Checkpoints must be in ascending time, since the run moves only forward between them.
struct EmissionCase {
    const char* name;
    std::function<void(ParticleSystem&)> configure;
    std::vector<Checkpoint> checkpoints;
};

// Each case runs on its own host.
TEST(ParticleCases, EmissionAndLifetimesFollowTheSettings) {
    // At rate 10 births come at 0.1, 0.2 and so on, with none at 0. In the first case that gives 2
    // particles at 0.25 s. With a lifetime of 0.5 s, those born from 0.6 to 1.0 are alive at 1.05
    // s, so the count settles at 5.
    const std::vector<EmissionCase> cases = {
        {"defaults: rate 10 forever, each particle lives 0.5 s",
         [](ParticleSystem& ps) { ps.main().startLifetime = 0.5f; },
         {{0.25, 2, true, true}, {1.05, 5, true, true}, {10.05, 5, true, true}}},
        {"a non-looping second ends half a second after the last birth",
         [](ParticleSystem& ps) {
             // The birth at exactly 1.0 s still counts. It is the one particle left at 1.45 s, and
             // its death at 1.5 s ends the run, not the end of the duration.
             ps.main().duration = 1.0f;
             ps.main().loop = false;
             ps.main().startLifetime = 0.5f;
         },
         {{0.95, 5, true, true}, {1.05, 5, true, false}, {1.45, 1, true, false}, {1.55, 0, false, false}}},
        {"the start delay shifts emission and the end",
         [](ParticleSystem& ps) {
             // The system already counts as playing and emitting during the delay. Births run from
             // 0.6 to 1.5 s, so 2 are alive at 0.75 s, and the last dies at 2.0 s.
             ps.main().duration = 1.0f;
             ps.main().loop = false;
             ps.main().startDelay = 0.5f;
             ps.main().startLifetime = 0.5f;
         },
         {{0.45, 0, true, true}, {0.75, 2, true, true}, {1.55, 5, true, false}, {1.95, 1, true, false},
          {2.05, 0, false, false}}},
        {"bursts fire once per cycle, on top of no rate",
         [](ParticleSystem& ps) {
             // The 30 live until 0.75 and the 5 until 1.25. At 1.05 s the second cycle's 30 join
             // the first cycle's 5, making 35, and at 1.35 s the new 30 are alone.
             ps.main().duration = 1.0f;
             ps.main().startLifetime = 0.75f;
             ps.emission().rateOverTime = 0.0f;
             ps.emission().bursts = {{0.0f, 30}, {0.5f, 5}};
         },
         {{0.05, 30, true, true}, {0.55, 35, true, true}, {0.85, 5, true, true}, {1.05, 35, true, true},
          {1.35, 30, true, true}}},
        {"maxParticles caps every emission",
         [](ParticleSystem& ps) {
             // The burst of 10 is cut to 3. Those outlive the checks, so the default rate finds no
             // room either.
             ps.main().maxParticles = 3;
             ps.emission().bursts = {{0.0f, 10}};
         },
         {{0.05, 3, true, true}, {1.05, 3, true, true}}},
        {"the simulation speed scales the system's time",
         [](ParticleSystem& ps) {
             // 0.35 s of frames is 0.525 s for the system: births at 0.1 to 0.5, with the first
             // not due to die until 0.6.
             ps.main().simulationSpeed = 1.5f;
             ps.main().startLifetime = 0.5f;
         },
         {{0.35, 5, true, true}}},
        {"disabled emission emits nothing but the system still plays",
         [](ParticleSystem& ps) { ps.emission().enabled = false; }, {{1.05, 0, true, true}}},
        {"a non-looping system without emission stops when its duration is over",
         [](ParticleSystem& ps) {
             // With no particles to wait for, the end of the duration stops the system directly.
             ps.main().duration = 1.0f;
             ps.main().loop = false;
             ps.emission().enabled = false;
         },
         {{0.95, 0, true, true}, {1.05, 0, false, false}}},
        {"an endless cycle still fires its bursts",
         [](ParticleSystem& ps) {
             // An infinite duration never wraps, so the burst at 0 fires once: the count is still
             // 4 after 3 s.
             ps.main().duration = std::numeric_limits<float>::infinity();
             ps.emission().rateOverTime = 0.0f;
             ps.emission().bursts = {{0.0f, 4}};
         },
         {{0.05, 4, true, true}, {3.05, 4, true, true}}},
        {"nonsense settings are neutral: negative rate, lifetime and delay",
         [](ParticleSystem& ps) {
             // A negative value must neither create particles nor stop the system, which loops by
             // default and so still reports playing and emitting.
             ps.main().startDelay = -3.0f;
             ps.main().startLifetime = -1.0f;
             ps.emission().rateOverTime = -10.0f;
             ps.emission().bursts = {{-1.0f, 5}, {0.0f, -5}};
         },
         {{1.05, 0, true, true}}},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case keeps one system's objects and time out of the next.
        TestHost local;
        ParticleSystem::registerType();
        ParticleSystem& ps = makeSystemIn(local, c.configure);
        double elapsed = 0.0;
        for (const Checkpoint& cp : c.checkpoints) {
            while (elapsed + kDt / 2 < cp.at) {
                local.step(1, kDt);
                elapsed += kDt;
            }
            SCOPED_TRACE("at " + std::to_string(cp.at) + " s");
            EXPECT_EQ(ps.particleCount(), cp.count);
            EXPECT_EQ(ps.isPlaying(), cp.playing);
            EXPECT_EQ(ps.isEmitting(), cp.emitting);
            // None of these cases pauses, so stopped is exactly the opposite of playing.
            EXPECT_EQ(ps.isStopped(), !cp.playing);
        }
    }
}

TEST_F(Particles, OneSecondWithHalfSecondLifetimePlaysUntilOneAndAHalfSecondsAtSixtyFrames) {
    ParticleSystem& ps = makeSystem([](ParticleSystem& p) {
        p.main().duration = 1.0f;
        p.main().loop = false;
        p.main().startLifetime = 0.5f;
    });
    int frames = 0;
    // The cap of 600 frames, 10 s, ends the loop if the system never stops.
    while (ps.isPlaying() && frames < 600) {
        host.step(1, 1.0f / 60.0f);
        ++frames;
    }
    // The last birth at 1.0 s lives for 0.5 s, and 1.5 s is 90 frames of 1/60. That step is not
    // exact in binary, so the test also requires that accumulated rounding does not push the end
    // to frame 91.
    EXPECT_EQ(frames, 90) << "stopped after " << frames / 60.0 << " s";
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.time(), 0.0f);
}

TEST_F(Particles, TimeScaleAndPauseFreezeTheSystem) {
    ParticleSystem& ps = makeSystem();
    runTo(0.35);
    ASSERT_EQ(ps.particleCount(), 3);
    // Frames keep coming but carry no scaled time, so neither births nor the clock advance over
    // the next 20.
    Time::setTimeScale(0.0f);
    runTo(1.35);
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_NEAR(ps.time(), 0.35f, 1e-4f);
    // Must return to 1 before the pause part, otherwise the time scale and not the pause would be
    // holding the system still.
    Time::setTimeScale(1.0f);

    ps.pause();
    EXPECT_TRUE(ps.isPaused());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    runTo(2.35);
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_NEAR(ps.time(), 0.35f, 1e-4f);

    ps.play();  // resumes where it was
    EXPECT_TRUE(ps.isPlaying());
    runTo(2.45);
    EXPECT_NEAR(ps.time(), 0.45f, 1e-4f);
    // Two frames after resuming the clock reads 0.45 s, so the birth due at 0.4 has joined the
    // three from before.
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(Particles, RandomLifetimesAreSeededAndReplayTheSameOnEveryPlay) {
    auto configure = [](ParticleSystem& p) {
        p.main().startLifetime = ParticleMinMax(0.2f, 0.8f);
        p.emission().rateOverTime = 0.0f;
        // With a single burst and no rate, the count can fall only as lifetimes run out, which
        // makes it a direct view of the random draws.
        p.emission().bursts = {{0.0f, 1000}};
    };
    ParticleSystem& a = makeSystem(configure, "A");
    ParticleSystem& b = makeSystem(configure, "B");
    std::vector<int> first;
    // Each round is two frames, 0.1 s, so first[i] is the count at (i + 1) * 0.1 s.
    for (int i = 0; i < 8; ++i) {
        host.step(2, kDt);
        first.push_back(a.particleCount());
        EXPECT_EQ(b.particleCount(), a.particleCount()) << "same seed, same draws";
    }
    EXPECT_EQ(first.front(), 1000);            // 0.1 s: no lifetime is that short
    // An even spread over 0.2 to 0.8 would leave about 667 of 1000 at 0.4 s. The bounds are wide,
    // so they check for a spread and not for an exact distribution.
    EXPECT_GT(first[3], 300);                  // 0.4 s: the draws spread over the range
    EXPECT_LT(first[3], 1000);
    EXPECT_EQ(first.back(), 0);                // 0.8 s: every lifetime is over

    // Clearing matters, because particles left from the first run would be counted in the replay.
    a.stop(true, ParticleStopBehavior::StopAndClear);
    a.play();
    for (int i = 0; i < 8; ++i) {
        host.step(2, kDt);
        EXPECT_EQ(a.particleCount(), first[i]) << "a replay draws the same lifetimes, step " << i;
    }
}

// ---- controls ----------------------------------------------------------------------------

TEST_F(Particles, StopEmittingWaitsForTheLiveParticles) {
    ParticleSystem& ps = makeSystem([](ParticleSystem& p) { p.main().startLifetime = 0.5f; });
    runTo(1.05);
    ASSERT_EQ(ps.particleCount(), 5);
    ps.stop();  // StopEmitting by default
    EXPECT_TRUE(ps.isPlaying()) << "still playing while particles live";
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isStopped());
    runTo(1.35);
    // Of the births from 0.6 to 1.0, those of 0.9 and 1.0 last until 1.4 and 1.5.
    EXPECT_EQ(ps.particleCount(), 2) << "no new births, the old ones die on time";
    EXPECT_TRUE(ps.isPlaying());
    runTo(1.55);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.time(), 0.0f);
    // The system loops by default, so another second of frames shows that a stop is not followed
    // by a new cycle.
    runTo(2.55);
    EXPECT_TRUE(ps.isStopped()) << "a stopped system stays stopped";
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, PlayWhileStoppingStartsOverAndKeepsTheLiveParticles) {
    ParticleSystem& ps = makeSystem([](ParticleSystem& p) { p.main().startLifetime = 0.5f; });
    runTo(1.05);
    ps.stop();
    runTo(1.1);  // births 0.6 ... 1.0 live on until 1.1 ... 1.5
    // Playing while the old particles die out restarts the clock at 0, unlike playing after a
    // pause, which resumes where it was.
    ps.play();
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_EQ(ps.time(), 0.0f);
    runTo(1.35);
    EXPECT_EQ(ps.particleCount(), 4) << "two old particles (until 1.4 and 1.5) and two new ones";
    EXPECT_NEAR(ps.time(), 0.25f, 1e-4f);
    runTo(1.65);
    // 0.55 s into the new run its births from 0.1 to 0.5 are alive, and the last old particle died
    // at 1.5 s.
    EXPECT_EQ(ps.particleCount(), 5) << "only the new run's particles";
}

// Taking counts both right after the call and four frames later separates what the call does at
// once from what the system does next.
struct ControlCase {
    const char* name;
    std::function<void(ParticleSystem&)> act;  // at 1.05 s, with 5 live particles
    int countAfter;                             // right after the call
    bool playing, paused, stopped;
    int countLater;   // at 1.25 s
    float timeLater;  // at 1.25 s
};

TEST(ParticleCases, ControlsChangeTheStateAsExpected) {
    // After a clear the clock runs on from 1.05 s, so the births at 1.1 and 1.2 give 2 by 1.25 s.
    // Playing on leaves 5, the births from 0.8 to 1.2. A paused system keeps both its count and
    // its time, even when it is also told to stop emitting.
    const std::vector<ControlCase> cases = {
        {"stop and clear removes the particles at once", [](ParticleSystem& p) {
             p.stop(true, ParticleStopBehavior::StopAndClear);
         }, 0, false, false, true, 0, 0.0f},
        {"clear keeps playing", [](ParticleSystem& p) { p.clear(); }, 0, true, false, false, 2, 1.25f},
        {"play while playing changes nothing", [](ParticleSystem& p) { p.play(); }, 5, true, false, false, 5, 1.25f},
        {"pause freezes", [](ParticleSystem& p) { p.pause(); }, 5, false, true, false, 5, 1.05f},
        {"stop emitting while paused stays paused until played", [](ParticleSystem& p) {
             p.pause();
             p.stop();
         }, 5, false, true, false, 5, 1.05f},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost local;
        ParticleSystem::registerType();
        ParticleSystem& ps = makeSystemIn(local, [](ParticleSystem& p) { p.main().startLifetime = 0.5f; });
        // 21 frames of 0.05 s is the 1.05 s that the table assumes, and the 4 frames after the
        // call lead to 1.25 s.
        local.step(21, kDt);
        ASSERT_EQ(ps.particleCount(), 5);
        c.act(ps);
        EXPECT_EQ(ps.particleCount(), c.countAfter);
        EXPECT_EQ(ps.isPlaying(), c.playing);
        EXPECT_EQ(ps.isPaused(), c.paused);
        EXPECT_EQ(ps.isStopped(), c.stopped);
        local.step(4, kDt);
        EXPECT_EQ(ps.particleCount(), c.countLater);
        EXPECT_NEAR(ps.time(), c.timeLater, 1e-4f);
    }
}

TEST_F(Particles, WithChildrenReachesEveryActiveSystemBelow) {
    ParticleSystem& root = makeSystem({}, "Root");
    ParticleSystem& child = makeSystem({}, "Child", &root.transform());
    ParticleSystem& hidden = makeSystem([](ParticleSystem& p) { p.main().playOnAwake = false; }, "Hidden",
                                        &child.transform());
    // `hidden` sits two levels below `root`, inactive and never started, so it would change state
    // only if a call reached it by mistake.
    hidden.gameObject().setActive(false);
    ASSERT_TRUE(root.isPlaying());
    ASSERT_TRUE(child.isPlaying());

    // The first argument decides whether systems below are included. The calls to play, pause and
    // clear that follow pass nothing and reach the child by default.
    root.stop(false, ParticleStopBehavior::StopAndClear);
    EXPECT_TRUE(root.isStopped());
    EXPECT_TRUE(child.isPlaying()) << "without children only the system itself stops";

    root.play();
    root.pause();
    EXPECT_TRUE(root.isPaused());
    EXPECT_TRUE(child.isPaused());
    root.play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(hidden.isStopped()) << "systems on inactive objects are left alone";

    host.step(5, kDt);
    // Needed for the clear that follows: a count of 0 proves something only if the child had
    // particles before.
    ASSERT_GT(child.particleCount(), 0);
    root.clear();
    EXPECT_EQ(child.particleCount(), 0);
    root.stop(true, ParticleStopBehavior::StopAndClear);
    EXPECT_TRUE(root.isStopped());
    EXPECT_TRUE(child.isStopped());
}

TEST_F(Particles, PlayOnAwakeStartsOnActivationAndDeactivationStopsAndClears) {
    ParticleSystem& waits = makeSystem([](ParticleSystem& p) { p.main().playOnAwake = false; }, "Waits");
    ParticleSystem& awake = makeSystem({}, "Awake");
    EXPECT_TRUE(waits.isStopped());
    EXPECT_TRUE(awake.isPlaying());

    host.step(5, kDt);
    EXPECT_EQ(waits.particleCount(), 0);
    // 5 frames are 0.25 s, enough for the births at 0.1 and 0.2.
    EXPECT_EQ(awake.particleCount(), 2);

    awake.gameObject().setActive(false);
    EXPECT_TRUE(awake.isStopped());
    EXPECT_EQ(awake.particleCount(), 0);
    // These frames pass while `awake` is inactive; the time of 0 after reactivation shows that
    // they do not count towards its clock.
    host.step(5, kDt);
    awake.gameObject().setActive(true);
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_EQ(awake.time(), 0.0f) << "a reactivated system starts over";

    // With playOnAwake off, an explicit play is what starts the system, and it then emits from the
    // beginning like the other one.
    waits.play();
    host.step(5, kDt);
    EXPECT_EQ(waits.particleCount(), 2);
}

TEST_F(Particles, TemplatesSetEverySettingAndCopiesStartFresh) {
    const char* json = R"({"name":"Fx","components":[
        {"type":"ParticleSystem","fields":{
            "main":{"duration":2,"loop":false,"startDelay":0.25,"startLifetime":{"mode":"TwoConstants",
                    "constantMin":0.5,"constantMax":1.5},"simulationSpeed":2,"playOnAwake":false,"maxParticles":50},
            "emission":{"enabled":true,"rateOverTime":4,"bursts":[{"time":0.5,"count":7}]},
            "shape":{"enabled":false,"scale":{"x":2,"y":3,"z":0}}}},
        {"type":"ParticleRenderer","enabled":false,
         "fields":{"sortingLayerName":"Default","sortingOrder":7,"sharedMaterial":{"asset":"mat"}}}]})";
    // The renderer's material is just a reference to an Object, so an empty template can serve as
    // one. `material` owns it and has to outlive the objects that refer to it.
    std::unique_ptr<Template> material = Template::parse("{}", "mat", nullptr);
    // Resolves the asset names found in the JSON; a name it does not know yields an empty Ref.
    auto lookup = [&](const std::string& key) { return key == "mat" ? Ref<Object>(material.get()) : Ref<Object>(); };
    std::string error;
    // Emptied before parsing, so a warning found below can only come from this template.
    Log::clear();
    auto tpl = Template::parse(json, "FxAsset", lookup, &error);
    ASSERT_TRUE(tpl) << error;
    // Guards the spelling of the field names in the JSON, since a field that is not recognised
    // shows up as a warning in the log.
    EXPECT_FALSE(Log::contains(LogLevel::Warning, "unknown field"));

    SceneObject& live = host.runtime().scene().instantiate(*tpl);
    auto* ps = live.getComponent<ParticleSystem>();
    auto* renderer = live.getComponent<ParticleRenderer>();
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(ps->main().duration, 2.0f);
    EXPECT_FALSE(ps->main().loop);
    EXPECT_EQ(ps->main().startDelay, 0.25f);
    EXPECT_EQ(ps->main().startLifetime, ParticleMinMax(0.5f, 1.5f));
    EXPECT_EQ(ps->main().simulationSpeed, 2.0f);
    EXPECT_EQ(ps->main().maxParticles, 50);
    EXPECT_EQ(ps->emission().rateOverTime, 4.0f);
    ASSERT_EQ(ps->emission().bursts.size(), 1u);
    EXPECT_EQ(ps->emission().bursts[0].count, 7);
    EXPECT_FALSE(ps->shape().enabled);
    EXPECT_EQ(ps->shape().scale, Vector3(2, 3, 0));
    EXPECT_TRUE(ps->isStopped()) << "playOnAwake false";
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(renderer->sortingOrder(), 7);
    EXPECT_EQ(renderer->sortingLayerIndex(), 0);
    EXPECT_EQ(renderer->sharedMaterial().get(), material.get());

    ps->play();
    // The start delay is 0.25 s, so at 0.3 s the system is past it and well inside its duration of
    // 2 s.
    host.step(3, kDt);  // 0.3 s of system time at speed 2
    ASSERT_TRUE(ps->isPlaying());
    // Copies the running object and not the template, so there is a play state that could have
    // been carried over by mistake.
    SceneObject& copy = host.runtime().scene().instantiate(live);
    auto* copied = copy.getComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->main().startLifetime, ps->main().startLifetime);
    EXPECT_TRUE(copied->isStopped()) << "settings are copied, the play state is not";
    EXPECT_EQ(copied->particleCount(), 0);
}

TEST_F(Particles, StartLifetimeReadsAConstantOrARangeAndRejectsBadModes) {
    struct Case {
        const char* json;
        bool ok;
        ParticleMinMax expected;
    };
    // The mode is accepted as a number here and as a name in the template above. A refused value
    // expects the 5 it started with: the "Curve" case also carries a constant of 3, which must not
    // be applied once the mode is turned down.
    const std::vector<Case> cases = {
        {"0.75", true, ParticleMinMax(0.75f)},
        {R"({"constantMin":1,"constantMax":2,"mode":1})", true, ParticleMinMax(1.0f, 2.0f)},
        {R"({"mode":"Curve","constant":3})", false, ParticleMinMax(5.0f)},
        {R"("five")", false, ParticleMinMax(5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts at a value that none of the texts contain, so a refused read that still changed
        // something would show.
        ParticleMinMax v(5.0f);
        auto parsed = json::Value::parse(c.json);
        EXPECT_EQ(json::Converter<ParticleMinMax>::read(parsed, v), c.ok);
        EXPECT_EQ(v.mode, c.expected.mode);
        EXPECT_EQ(v.constantMin, c.expected.constantMin);
        EXPECT_EQ(v.constantMax, c.expected.constantMax);
        // The refused cases are written too, so the round trip also covers the plain constant 5.
        // `back` begins as a default value and must take both its mode and its maximum from the
        // written form.
        json::Value written;
        json::Converter<ParticleMinMax>::write(v, written);
        ParticleMinMax back;
        ASSERT_TRUE(json::Converter<ParticleMinMax>::read(written, back));
        EXPECT_EQ(back.mode, v.mode);
        EXPECT_EQ(back.maxValue(), v.maxValue());
    }
}

}  // namespace
}  // namespace platform
