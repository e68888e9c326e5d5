/*
 * Drives a video player frame by frame and checks its clock, its state and the frame in which each
 * event arrives. A request only starts the work: the next step completes the preparation, or
 * reports the failure, and later steps move the time on by a quarter second each. The fixture's
 * listeners turn events into text with a frame number, so one comparison covers their order,
 * timing and count. Two further tests cover a player prepared from another component's start pass
 * and one built from a template.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/VideoClip.h"
#include "platform/audio/VideoPlayer.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

// A player on a scene object with a 1 s clip; every event is written to `events` with the frame
// it came in. Frames of a quarter second keep the clock exact.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &Scene::createObject("VideoPlayer").addComponent<VideoPlayer>();
        // The fixture keeps ownership of the clip and the player only refers to it, which lets a
        // test destroy the clip while it plays.
        player->clip = Ref<VideoClip>(clip.get());
        player->prepared.addListener([this](VideoPlayer&) { note("prepared"); });
        player->endReached.addListener([this](VideoPlayer&) { note("endReached"); });
        player->failed.addListener([this](VideoPlayer&, const std::string& why) { note("failed: " + why); });
    }
    // The frame number is read when the event fires, so "prepared @2" means during the second
    // step.
    void note(const std::string& what) { events.push_back(what + " @" + std::to_string(Time::frameCount())); }
    void step(int frames = 1) { host.step(frames, 0.25f); }

    TestHost host;
    std::unique_ptr<VideoClip> clip = std::make_unique<VideoClip>("intro", 1.0, 1080, 1920);
    VideoPlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PreparedFiresInTheNextFrame) {
    step();  // frame 1
    player->prepare();
    EXPECT_FALSE(player->isPrepared());
    step();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    player->prepare();  // already prepared: nothing more
    // The extra frames give a second "prepared" the chance to appear, which the exact list would
    // then show.
    step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @2"}));
}

TEST_F(VideoPlayerTest, PlayWaitsForPreparationThenRunsToTheEnd) {
    player->play();
    EXPECT_FALSE(player->isPlaying());
    // Playing without preparing first starts the preparation by itself. Frame 1 completes it and
    // counts no time; frames 2 to 4 bring 0.75 s, and frame 5 reaches the end.
    step();  // prepared and playing, time still 0
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    step(3);
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
    step();  // frame 5: the clip's 1 s
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
    // Frames after the end must not report it again.
    step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "endReached @5"}));
    // The player is still prepared after its end, so playing rewinds and starts at once, without
    // another frame of waiting.
    player->play();  // from the end it starts again
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, LoopingReportsEveryEndAndGoesOn) {
    player->isLooping = true;
    player->play();
    // Eight quarter seconds after the preparing frame are two rounds of the 1 s clip. The ends
    // fall in frames 5 and 9, and the time is back at 0 each time instead of resting at 1.
    step(9);  // prepared in frame 1, then 2 s
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "endReached @5", "endReached @9"}));
}

TEST_F(VideoPlayerTest, PauseKeepsTheTimeAndStopRewinds) {
    player->play();
    // One frame to prepare and two that count, so the pause begins at 0.5 s.
    step(3);
    player->pause();
    step(4);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    EXPECT_TRUE(player->isPrepared());
    player->play();
    // Resuming continues from 0.5 s in the very next frame, because a pause keeps the preparation.
    step();
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
    // Stopping also drops the preparation, unlike pausing or reaching the end.
    player->stop();
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, TimeIsUnscaled) {
    // With the scale at 0 scaled time stands still, yet the video must reach 0.5 s: one preparing
    // frame and two that count.
    Time::setTimeScale(0.0f);
    player->play();
    step(3);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
}

TEST_F(VideoPlayerTest, NoClipFails) {
    struct Case {
        const char* call;
        void (*run)(VideoPlayer&);
    };
    const Case cases[] = {{"prepare", [](VideoPlayer& p) { p.prepare(); }},
                          {"play", [](VideoPlayer& p) { p.play(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Both cases share one player and one event list, so the list starts empty for each.
        events.clear();
        player->clip = nullptr;
        c.run(*player);
        // The failure is expected in the frame after the call, not inside it. The second step
        // shows that it is reported only once.
        int64_t frame = Time::frameCount() + 1;
        step(2);
        EXPECT_EQ(events, (std::vector<std::string>{"failed: no clip @" + std::to_string(frame)}));
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_TRUE(Log::contains(LogLevel::Error, "no clip"));
    }
}

TEST_F(VideoPlayerTest, AClipDestroyedDuringPlaybackFails) {
    player->play();
    step(2);
    // Two steps have prepared the clip and begun playing it. The mark makes the player's reference
    // read as null while the fixture still holds the memory, and frame 3 has to notice it.
    clip->markDestroyed();
    step();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(events.back(), "failed: the clip was destroyed @3");
}

// A behaviour that starts preparing in its start pass, as a video scene does.
class PreparesOnStart : public Behaviour {
public:
    // Must be set before the first step, because the listener writes through it without a check.
    std::vector<std::string>* events = nullptr;
    void start() override {
        // Needs a VideoPlayer on the same object; the result is dereferenced unchecked.
        auto& video = *getComponent<VideoPlayer>();
        // The listener is in place before prepare is called, and it starts playback from inside
        // the event itself.
        video.prepared.addListener([this](VideoPlayer& p) {
            events->push_back("prepared, frame " + std::to_string(Time::frameCount()));
            p.play();
        });
        video.prepare();
    }
};

TEST_F(VideoPlayerTest, APreparationAskedForInAFrameCompletesInThatFramesAnimationPhase) {
    std::vector<std::string> log;
    auto& starter = player->gameObject().addComponent<PreparesOnStart>();
    starter.events = &log;
    // Preparation, event and play all fall in frame 1. That frame adds no time to the video, so
    // the clock first moves in frame 2.
    step();  // frame 1: start, then the animation phase
    EXPECT_EQ(log, (std::vector<std::string>{"prepared, frame 1"}));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    step();
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
}

TEST(VideoPlayerTemplateTest, TemplatesHoldThePlayerAndItsClip) {
    TestHost host;
    // The template refers to the component by its type name, so the type has to be registered
    // before parsing.
    VideoPlayer::registerType();
    VideoClip clip("intro", 4.0);
    // Stands in for the asset loader: the one known key gives the local clip, and other keys give
    // an empty reference.
    auto lookup = [&clip](const std::string& key) -> Ref<Object> {
        return key == "videos/intro" ? Ref<Object>(&clip) : Ref<Object>();
    };
    std::string error;
    auto tmpl = Template::parse(
        R"({"name":"VideoPlayer","components":[{"type":"VideoPlayer",
            "fields":{"clip":{"asset":"videos/intro"},"isLooping":true}}]})",
        "VideoPlayer", lookup, &error);
    ASSERT_TRUE(tmpl) << error;
    SceneObject& object = Scene::instantiate(*tmpl);
    auto* player = object.getComponent<VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isLooping);
    ASSERT_NE(player->clip, nullptr);
    EXPECT_DOUBLE_EQ(player->clip->duration(), 4.0);
}

}  // namespace
