// What is heard: the null output's frames while the Audio facade plays the catalogue's clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavFile.h"
#include "platform/device/Log.h"
#include "tests/platform/audio/SoundWorld.h"
#include "tests/support/AllocationCounter.h"

namespace platform::testing {
namespace {

class SoundMixTest : public SoundWorld {};

TEST_F(SoundMixTest, AClipIsHeardAtItsTimeAtItsVolumeAndThenNoMore) {
    struct Case {
        const char* sound;
        float peak;  // the tone's 0.8 times the item's and its category's volume
    };
    const Case cases[] = {{"sound_coin", 0.8f}, {"sound_soft", 0.4f}, {"sound_button1", 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        Step(6);
        const int64_t at = Now();
        Audio::play(c.sound);
        Step(30);
        EXPECT_EQ(Peak(at - Frames(0.1), 0.1), 0.0f);                  // nothing before the play
        EXPECT_GT(Peak(at, 0.01), 0.1f * c.peak);                        // heard from its time on
        EXPECT_NEAR(Peak(at, 0.25), c.peak, 0.02f);                     // at its volume
        EXPECT_EQ(Peak(at + Frames(0.251), 0.2), 0.0f);                  // and over after its 0.25 s
    }
}

TEST_F(SoundMixTest, MusicLoopsWithoutAGapAndStopsWhenSwitchedOff) {
    const int64_t at = Now();
    Audio::playMusic("sound_inmap");
    Step(120);  // four times round the 0.5 s loop
    // No stretch of 2 ms without sound, the loop points included (a 440 Hz tone peaks every 1.1 ms).
    for (int64_t from = at; from + Frames(0.002) < Now(); from += Frames(0.001)) {
        ASSERT_GT(heard().peak(from, Frames(0.002)), 0.3f) << "silent at " << static_cast<double>(from - at) / AudioMixer::kRate;
    }
    Audio::setMusicEnabled(false);
    const int64_t off = Now();
    Audio::play("sound_coin");  // effects go on
    Step(30);
    EXPECT_EQ(Peak(off + Frames(0.3), 0.1), 0.0f);
    EXPECT_GT(Peak(off, 0.25), 0.7f);
    EXPECT_LE(Peak(off + Frames(0.01), 0.2), 0.8f + 0.001f);  // the coin alone: the music is gone
}

TEST_F(SoundMixTest, FadesRampTheLevelDownAndPausesResumeWhereTheyHeld) {
    Audio::playMusic("sound_inmap");
    Step(6);
    const int64_t fade = Now();
    Audio::stopMusic(0.5f);
    Step(60);
    const float early = Peak(fade, 0.1), middle = Peak(fade + Frames(0.2), 0.1), late = Peak(fade + Frames(0.4), 0.08);
    EXPECT_GT(early, middle);
    EXPECT_GT(middle, late);
    EXPECT_GT(late, 0.0f);
    EXPECT_EQ(Peak(fade + Frames(0.52), 0.3), 0.0f);

    Audio::playMusic("sound_ingame");
    Step(6);
    Audio::pauseAll(0.0f);
    const int64_t paused = Now();
    Step(30);
    EXPECT_EQ(Peak(paused + Frames(0.01), 0.4), 0.0f);
    Audio::unpauseAll(0.0f);
    const int64_t resumed = Now();
    Step(6);
    EXPECT_GT(Peak(resumed, 0.05), 0.4f);
}

TEST_F(SoundMixTest, DelayedMusicWaitsItsDelayThroughAPauseAndAStopBeforeItStartsIsNeverHeard) {
    int64_t at = Now();
    Audio::playMusic("sound_inmap", 1.0f, 0.5f);
    Step(15);  // a quarter second of the delay
    Audio::pauseAll();
    Step(60);
    Audio::unpauseAll();
    const int64_t resumed = Now();
    Step(30);
    EXPECT_EQ(Peak(at, static_cast<double>(resumed - at) / AudioMixer::kRate + 0.24), 0.0f);
    EXPECT_GT(Peak(resumed + Frames(0.26), 0.1), 0.4f);  // the other quarter second, then the music

    Audio::stopMusic();
    at = Now();
    Audio::playMusic("sound_ingame", 1.0f, 0.5f);
    Step(6);
    Audio::stopMusic(1.0f);  // fading out before it was ever heard
    Step(90);
    EXPECT_EQ(Peak(at + Frames(0.01), 1.4), 0.0f);
}

TEST_F(SoundMixTest, ABadClipIsALoggedErrorAndPlaysSilent) {
    Log::clear();
    const int64_t at = Now();
    Audio::play("sound_broken");
    Step(20);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "broken"));
    EXPECT_EQ(Peak(at, 0.3), 0.0f);
    Audio::play("sound_coin");  // and the rest still sounds
    const int64_t coin = Now();
    Step(20);
    EXPECT_GT(Peak(coin, 0.25), 0.7f);
}

// A device that stands for a sound card: it only remembers the mixer it was given.
class FakeDevice : public AudioDevice {
public:
    void connect(AudioMixer* mixer) override { m_mixer = mixer; }
    AudioMixer* connected() const override { return m_mixer; }

private:
    AudioMixer* m_mixer = nullptr;
};

TEST_F(SoundMixTest, ALostDeviceIsLoggedOnceAndTheGameGoesOnIntoTheNullOutput) {
    FakeDevice card;
    audio().useDevice(&card);
    EXPECT_EQ(card.connected(), &audio().mixer());
    const int64_t onCard = Now();
    Audio::play("sound_coin");
    Step(20);
    EXPECT_EQ(Peak(onCard, 0.3), 0.0f);  // the card plays it, not the null output

    Log::clear();
    audio().deviceLost("unplugged");
    audio().deviceLost("unplugged");
    EXPECT_EQ(card.connected(), nullptr);
    EXPECT_EQ(audio().device(), nullptr);
    EXPECT_EQ(Log::count(LogLevel::Warning, "sound device is gone"), 1u);
    const int64_t after = Now();
    Audio::play("sound_coin");
    EXPECT_TRUE(Audio::isPlaying("sound_coin"));
    Step(20);
    EXPECT_GT(Peak(after, 0.25), 0.7f);
}

TEST_F(SoundMixTest, MixingAllocatesNothingOnceTheClipsAreLoaded) {
    Audio::playMusic("sound_inmap");
    Audio::play("sound_coin");
    Audio::play("sound_soft");
    Step(1);
    AudioMixer& mixer = audio().mixer();
    float block[2 * 512];
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) mixer.mix(block, 512);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GT(mixer.activeVoices(), 0);
}

TEST_F(SoundMixTest, AShortRunWrittenAsAWaveFileHasTheLevelsOfWhatPlayed) {
    audio().nullOutput().record(2.0);
    Audio::playMusic("sound_inmap", 0.5f);  // at half volume: peak 0.25
    Step(30);
    Audio::play("sound_coin");  // half a second in
    Step(90);
    const std::string path = dir.write("run.wav", WavFile::encode(heard().recording()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto wav = WavFile::decode(bytes, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->rate, AudioMixer::kRate);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->frames(), Frames(2.0));
    // The levels by quarter second: music alone, music and the coin, music alone again.
    auto peakOf = [&](double from, double to) {
        float loudest = 0.0f;
        for (int64_t f = Frames(from); f < Frames(to); ++f) loudest = std::max(loudest, std::fabs(wav->samples[static_cast<size_t>(2 * f)]));
        return loudest;
    };
    EXPECT_NEAR(peakOf(0.0, 0.45), 0.25f, 0.01f);
    EXPECT_GT(peakOf(0.5, 0.75), 0.8f);
    EXPECT_NEAR(peakOf(0.8, 2.0), 0.25f, 0.01f);
}

}  // namespace
}  // namespace platform::testing
