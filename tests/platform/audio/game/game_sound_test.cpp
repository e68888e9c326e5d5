// The player's sound and music switches, from the game's audio facade down to what is heard.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "home/TovanestAudioController.h"
#include "platform/audio/WavFile.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/platform/audio/SoundWorld.h"

namespace tovanest {
namespace {

using platform::testing::Tone;

// The fixture plays real clips written to a temporary folder through a catalogue parsed from
// shared text, and measures the result in the null output's recording. The facade and the switches
// are static, so each test's state has to be put back in TearDown.
class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::StartApp(host);
        platform::AudioCatalogue::registerType();
        std::string error;
        tmpl = platform::Template::parse(platform::testing::kSoundCatalogue, "AudioController", nullptr, &error);
        ASSERT_TRUE(tmpl) << error;
        platform::Scene::instantiate(*tmpl);
        platform::testing::LoadClips(host, dir, {{"audio/coin.wav", platform::WavFile::encode(Tone(0.25, 880.0))},
                                                 {"audio/loop.wav", platform::WavFile::encode(Tone(0.5, 440.0, 0.5f))}});
        // Both switches are on before Init hands the controller to the facade, so each test starts
        // from an audible state and turns off only what it examines.
        App::m_useSFX = true;
        App::m_useMusic = true;
        GameAudioManager::Init(std::make_unique<TovanestAudioController>());
        // Ten seconds cover the longest test here: its frames add up to about a second and a half.
        audio().nullOutput().record(10.0);
    }
    void TearDown() override {
        GameAudioManager::Init(nullptr);
        App::m_useSFX = true;
        App::m_useMusic = true;
    }
    platform::AudioService& audio() { return host.runtime().service<platform::AudioService>(); }
    // The position on the mixer's clock, in sample frames. Taken just before a sound starts, it
    // marks where the measured stretch begins.
    static int64_t Now() { return platform::AudioService::frameAt(platform::Time::unscaledTimeAsDouble()); }
    float Peak(int64_t from, double seconds) {
        return audio().nullOutput().peak(from, std::llround(seconds * platform::AudioMixer::kRate));
    }
    // The facade has to be updated by hand after each host step, since no game loop runs here.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host.step(1);
            GameAudioManager::Update();
        }
    }

    platform::TestHost host;
    platform::TempDir dir{"tovanest-game-sound"};
    std::unique_ptr<platform::Template> tmpl;
};

TEST_F(GameSoundTest, TheSoundSwitchOffSilencesEffectsAndOnBringsThemBack) {
    int64_t at = Now();
    GameAudioManager::PlaySound("sound_coin");
    Frames(30);
    // The threshold lies a little under the coin tone's own level, while 0.25 s is the clip's
    // whole length.
    EXPECT_GT(Peak(at, 0.25), 0.7f);

    GameAudioManager::CloseSound();
    at = Now();
    GameAudioManager::PlaySound("sound_coin");
    // Single and repeated plays are separate calls of the facade, and the switch must silence
    // both.
    GameAudioManager::PlayMultipleSound("sound_coin", 2, 0.1f, 0.0f);
    Frames(30);
    EXPECT_EQ(Peak(at, 0.5), 0.0f);

    GameAudioManager::OpenSound();
    at = Now();
    GameAudioManager::PlaySound("sound_coin");
    Frames(30);
    EXPECT_GT(Peak(at, 0.25), 0.7f);
}

TEST_F(GameSoundTest, TheMusicSwitchOffSilencesMusicAndLeavesEffects) {
    GameAudioManager::PlayMusic("sound_inmap");
    int64_t at = Now();
    Frames(30);
    // The loop was written with a peak of 0.5, so this also shows that music plays at full volume.
    EXPECT_NEAR(Peak(at, 0.5), 0.5f, 0.02f);

    GameAudioManager::CloseMusic();
    at = Now();
    // Closing the music stops the track that plays, and this request made afterwards must stay
    // silent too.
    GameAudioManager::PlayMusic("sound_ingame");
    Frames(30);
    EXPECT_EQ(Peak(at + 480, 0.4), 0.0f);  // after the stop's few milliseconds of fade
    GameAudioManager::PlaySound("sound_coin");
    const int64_t coin = Now();
    Frames(30);
    EXPECT_GT(Peak(coin, 0.25), 0.7f);
}

}  // namespace
}  // namespace tovanest
