/*
 * Drives the static Audio calls against a catalogue of sounds and music, and checks what is
 * reported as playing, which track is current and which calls were recorded. The fixture parses
 * the catalogue from a template and instantiates it into the scene; each test then makes requests
 * and moves the clock in quarter-second frames. Sounds end by the unscaled clock, so the expected
 * results follow from counting frames against the lengths in the catalogue. One test runs without
 * the fixture to cover a scene that has no catalogue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioCatalogue.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

// The audio template as the game ships it: one object holding the catalogue.
const char* kAudioController = R"({
  "name": "AudioController",
  "components": [{
    "type": "AudioCatalogue",
    "fields": {
      "categories": [{"name": "Music", "volume": 0.5}, {"name": "UI"}],
      "items": [
        {"name": "sound_coin", "category": "UI", "clips": ["coin_a", "coin_b"], "volume": 0.8, "length": 0.5},
        {"name": "sound_button1", "category": "UI", "clips": ["button"]},
        {"name": "sound_loop", "category": "UI", "loop": true, "length": 0.5},
        {"name": "sound_inmap", "category": "Music", "loop": true, "length": 10},
        {"name": "sound_ingame", "category": "Music", "length": 2}
      ],
      "musicEnabled": true
    }
  }]
})";

// A runtime with the audio template copied into its scene; frames of a quarter second keep the
// unscaled clock exact.
class AudioTest : public ::testing::Test {
protected:
    // The type is registered before parsing because the template refers to it by name. The ASSERT
    // stops SetUp on a parse error, before the null template could be dereferenced.
    void SetUp() override {
        AudioCatalogue::registerType();
        std::string error;
        tmpl = Template::parse(kAudioController, "AudioController", nullptr, &error);
        ASSERT_TRUE(tmpl) << error;
        Scene::instantiate(*tmpl);
        step(1);  // the clock starts at 0.25
    }
    void step(int frames) { host.step(frames, 0.25f); }
    double now() const { return Time::unscaledTimeAsDouble(); }

    TestHost host;
    std::unique_ptr<Template> tmpl;
};

TEST_F(AudioTest, TheTemplateBringsTheCatalogueIntoTheScene) {
    AudioCatalogue* catalogue = Audio::catalogue();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->items.size(), 5u);
    const AudioItem* coin = catalogue->findItem("sound_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->clips, (std::vector<std::string>{"coin_a", "coin_b"}));
    EXPECT_FLOAT_EQ(coin->length, 0.5f);
    const AudioItem* button = catalogue->findItem("sound_button1");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->length, 1.0f);  // the default length
    EXPECT_FALSE(button->loop);
    // The item sets no volume of its own, so the result is its category's 0.5.
    EXPECT_FLOAT_EQ(catalogue->effectiveVolume(*catalogue->findItem("sound_ingame")), 0.5f);
    EXPECT_TRUE(Audio::musicEnabled());
}

TEST_F(AudioTest, SoundsLastTheirLength) {
    struct Case {
        const char* sound;
        int framesLater;  // quarter seconds after the play
        bool playing;
    };
    // A sound is over on the frame that reaches its length: the coin lasts 0.5 s, so it plays
    // after one frame (0.25 s) and not after two. The loop also has a length of 0.5 s but still
    // plays after 10 s.
    const Case cases[] = {
        {"sound_coin", 0, true},    {"sound_coin", 1, true},    {"sound_coin", 2, false},
        {"sound_button1", 3, true}, {"sound_button1", 4, false}, {"sound_loop", 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " after " + std::to_string(c.framesLater) + " frames");
        // The coin of the second case is still playing when the third begins, so each case first
        // stops its sound to start from silence.
        Audio::stop(c.sound);
        Audio::play(c.sound);
        step(c.framesLater);
        EXPECT_EQ(Audio::isPlaying(c.sound), c.playing);
    }
}

TEST_F(AudioTest, ScaledTimeDoesNotStretchSounds) {
    Time::setTimeScale(0.0f);
    Audio::play("sound_coin");
    // Half a second of unscaled time, the coin's whole length, while scaled time stands still.
    step(2);
    EXPECT_FALSE(Audio::isPlaying("sound_coin"));
}

TEST_F(AudioTest, ARepeatedPlayMusicDoesNotRestartTheTrack) {
    Audio::playMusic("sound_ingame");  // 2 s, no loop
    step(4);
    Audio::playMusic("sound_ingame");
    EXPECT_EQ(Audio::currentMusic(), "sound_ingame");
    step(3);
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    step(1);  // 2 s after the first call: a restarted track would still play
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
    EXPECT_EQ(Audio::currentMusic(), "");
}

// There is no step between the second request and the checks, so the switch must happen within the
// call. The first track loops and could not have ended by itself.
TEST_F(AudioTest, AnotherTrackStopsTheCurrentMusicAtOnce) {
    Audio::playMusic("sound_inmap");
    step(1);
    Audio::playMusic("sound_ingame");
    EXPECT_FALSE(Audio::isPlaying("sound_inmap"));
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    EXPECT_EQ(Audio::currentMusic(), "sound_ingame");
}

TEST_F(AudioTest, MusicDelayAndStartTime) {
    // 2 s track, half a second late, 1.5 s in: heard from 0.5 s to 1 s after the call.
    Audio::playMusic("sound_ingame", 1.0f, 0.5f, 1.5f);
    // A delayed track is current from the moment of the call, although it does not count as
    // playing until the delay has passed.
    EXPECT_EQ(Audio::currentMusic(), "sound_ingame");
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
    step(1);
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
    step(1);
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    step(1);
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    step(1);
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
}

// Switching music off stops the current track within the call and also writes the flag in the
// catalogue. Requests made while it is off leave no current track; after switching it on again the
// track is requested anew.
TEST_F(AudioTest, MusicSwitchedOffPlaysNothing) {
    Audio::playMusic("sound_inmap");
    Audio::setMusicEnabled(false);
    EXPECT_FALSE(Audio::isPlaying("sound_inmap"));
    EXPECT_FALSE(Audio::catalogue()->musicEnabled);
    Audio::playMusic("sound_ingame");
    step(1);
    EXPECT_EQ(Audio::currentMusic(), "");
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
    Audio::play("sound_coin");  // sounds are not music
    EXPECT_TRUE(Audio::isPlaying("sound_coin"));
    Audio::setMusicEnabled(true);
    Audio::playMusic("sound_ingame");
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
}

TEST_F(AudioTest, StopsFadeOutOverTheirFadeTime) {
    struct Case {
        float fade;
        int framesLater;
        bool playing;
    };
    // With a fade of 0.5 s the sounds still count as playing after one frame and are gone after
    // two; with no fade they are gone before any frame. Both sounds loop, so only the stop can end
    // them.
    const Case cases[] = {{0.0f, 0, false}, {0.5f, 1, true}, {0.5f, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fade " + std::to_string(c.fade) + ", " + std::to_string(c.framesLater) + " frames");
        Audio::play("sound_loop");
        Audio::playMusic("sound_inmap");
        Audio::stop("sound_loop", c.fade);
        Audio::stopMusic(c.fade);
        EXPECT_EQ(Audio::currentMusic(), "");  // on its way out
        step(c.framesLater);
        EXPECT_EQ(Audio::isPlaying("sound_loop"), c.playing);
        EXPECT_EQ(Audio::isPlaying("sound_inmap"), c.playing);
        // Stopping again without a fade cuts off a fade still running, as in the second case, so
        // that it cannot leak into the next one.
        Audio::stop("sound_loop");
        Audio::stopMusic();
    }
}

TEST_F(AudioTest, PauseAllKeepsThePositionUntilUnpause) {
    Audio::play("sound_button1");  // 1 s
    Audio::playMusic("sound_ingame");  // 2 s
    step(1);
    Audio::pauseAll(0.25f);  // fades out for a quarter second, then holds at 0.5 s
    // The paused flag is set at once, while the sounds go on playing until the fade is over.
    EXPECT_TRUE(Audio::isMusicPaused());
    EXPECT_TRUE(Audio::isPlaying("sound_button1"));
    step(1);
    EXPECT_FALSE(Audio::isPlaying("sound_button1"));
    EXPECT_EQ(Audio::currentMusic(), "sound_ingame");
    Audio::play("sound_coin");  // new plays still start while paused
    EXPECT_TRUE(Audio::isPlaying("sound_coin"));
    Audio::playMusic("sound_ingame");  // the paused track is neither restarted nor resumed
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
    // Five seconds, far more than either held sound has left, so both survive only if their
    // positions really stand still.
    step(20);
    Audio::unpauseAll();
    EXPECT_FALSE(Audio::isMusicPaused());
    EXPECT_TRUE(Audio::isPlaying("sound_button1"));
    step(1);
    EXPECT_TRUE(Audio::isPlaying("sound_button1"));
    step(1);  // 0.5 + 0.5 s played
    EXPECT_FALSE(Audio::isPlaying("sound_button1"));
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    // The track was held at 0.5 s and has played 0.5 s since the unpause; four more frames bring
    // it to its 2 s.
    step(4);
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
}

TEST_F(AudioTest, UnknownNamesWarnAndPlayNothing) {
    // Cleared so that the warnings found below can only come from these two requests.
    Log::clear();
    Audio::play("sound_missing");
    Audio::playMusic("music_missing");
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "sound_missing"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "music_missing"));
    EXPECT_FALSE(Audio::isPlaying("sound_missing"));
    EXPECT_EQ(Audio::currentMusic(), "");
}

TEST_F(AudioTest, EveryCallIsRecorded) {
    Audio::clearCalls();
    // Taken before the calls, since each record carries the unscaled time of its call.
    // Quarter-second frames are exact in binary, so t + 0.25 can be compared for equality.
    double t = now();
    Audio::play("sound_coin");
    Audio::stop("sound_coin", 0.5f);
    Audio::playMusic("sound_inmap", 0.7f, 0.25f, 3.0f);
    step(1);
    Audio::pauseAll(1.0f);
    Audio::unpauseAll();
    Audio::stopMusic(-2.0f);  // a negative fade is none
    Audio::setMusicEnabled(false);
    // Calls made without a fade are recorded with 0, and the switch is recorded as a number, 0 for
    // off. The order of the list is the order of the calls.
    std::vector<AudioCall> expected = {
        {t, "play", "sound_coin", {}},
        {t, "stop", "sound_coin", {0.5f}},
        {t, "playMusic", "sound_inmap", {0.7f, 0.25f, 3.0f}},
        {t + 0.25, "pauseAll", "", {1.0f}},
        {t + 0.25, "unpauseAll", "", {0.0f}},
        {t + 0.25, "stopMusic", "", {0.0f}},
        {t + 0.25, "setMusicEnabled", "", {0.0f}},
    };
    EXPECT_EQ(Audio::calls(), expected);
}

// Uses a bare host, so no catalogue exists. The switch must keep its value without one, and the
// play that found nothing is still recorded, which makes two calls; the queries add none.
TEST(AudioWithoutCatalogueTest, RequestsWarnAndTheSwitchStillWorks) {
    TestHost host;
    Audio::play("sound_coin");
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "sound_coin"));
    EXPECT_EQ(Audio::catalogue(), nullptr);
    Audio::setMusicEnabled(false);
    EXPECT_FALSE(Audio::musicEnabled());
    EXPECT_EQ(Audio::calls().size(), 2u);
}

TEST_F(AudioTest, APauseKeepsWhatIsLeftOfAStartDelay) {
    // Of the 0.5 s delay one frame uses up 0.25 s. The 2 s pause must not consume the rest, so the
    // track starts one frame after the unpause and ends eight frames later.
    Audio::playMusic("sound_ingame", 1.0f, 0.5f);
    step(1);
    Audio::pauseAll();
    step(8);
    Audio::unpauseAll();
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));  // a quarter second of delay is left
    step(1);
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    step(7);  // 2 s of track
    EXPECT_TRUE(Audio::isPlaying("sound_ingame"));
    step(1);
    EXPECT_FALSE(Audio::isPlaying("sound_ingame"));
}

}  // namespace
