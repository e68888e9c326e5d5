/*
 * Drives the audio controller through the static GameAudioManager calls and judges it by the calls
 * the platform's audio layer records. The fixture starts an app, fills a small sound catalogue and
 * hands the controller to the manager. The tests then enter states, step frames, and read the
 * recorded calls, the stored switches or the controller's pending queue. Queued plays move only
 * when the manager is updated after a frame, so time-based tests go through Frame. The last test
 * stands apart: it needs no app or controller and checks the shipped catalogue template.
 */
#include "home/TovanestAudioController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioCatalogue.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/time/Time.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

// Stand-ins named like the game's level and home states: the controller tells states apart by class.
class GameState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
};
class MapState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
};

// Counts only what was recorded since the last clearCalls. An empty name matches every call of
// that kind: Count("play") takes in all sounds, Count("play", "sound_coin") just the coin.
int Count(std::string_view op, std::string_view name = {}) {
    int n = 0;
    for (const platform::AudioCall& call : platform::Audio::calls())
        if (call.op == op && (name.empty() || call.name == name)) ++n;
    return n;
}

class TovanestAudioControllerTest : public ::testing::Test {
protected:
    // The order matters: the app comes first because the catalogue object is made in its scene,
    // and the record is cleared last so that every test counts from zero.
    void SetUp() override {
        loader = &testing::StartApp(host);
        auto& catalogueObject = host.runtime().scene().createObject("Catalogue");
        auto& catalogue = catalogueObject.addComponent<platform::AudioCatalogue>();
        for (const char* sound : {"sound_coin", "sound_button1"}) catalogue.items.push_back({sound, "UI", {}, 1, false, 0.3f});
        for (const char* music : {"sound_inmap", "sound_ingame", "sound_room2"})
            catalogue.items.push_back({music, "Music", {}, 1, true, 60});
        // These switches are static and outlive a test, so they are set directly here and again in
        // TearDown; a test that ends with sound off cannot silence the next one.
        App::m_useSFX = true;
        App::m_useMusic = true;
        auto audio = std::make_unique<TovanestAudioController>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It
        // is what lets tests read Pending() on the controller the manager now holds.
        controller = audio.get();
        GameAudioManager::Init(std::move(audio));
        platform::Audio::clearCalls();
    }
    void TearDown() override {
        GameAudioManager::Init(nullptr);
        App::m_useSFX = true;
        App::m_useMusic = true;
    }
    // Enters a state and lets it finish loading.
    void Enter(std::unique_ptr<State> state) {
        App::Instance->ChangeState(std::move(state));
        host.step(3);
        ASSERT_NE(App::Instance->CurentState(), nullptr);
        ASSERT_TRUE(App::Instance->CurentState()->IsLoadComplete());
    }
    // One frame of `dt`, then the game's per-frame audio step.
    void Frame(float dt) {
        // The host steps first so that the clock has moved on before the controller compares it
        // with the due times.
        host.step(1, dt);
        GameAudioManager::Update();
    }

    platform::TestHost host;
    testing::RecordingLoader* loader = nullptr;
    TovanestAudioController* controller = nullptr;
};

// The arguments are name, count, interval and first delay. Three plays 0.25 s apart after 0.15 s
// fall due at 0.15, 0.4 and 0.65 s from the call; sixty frames of 0.02 s cover 1.2 s.
TEST_F(TovanestAudioControllerTest, RepeatedSoundPlaysInTheFirstFrameAfterEachDueTime) {
    // Moves the clock on first, so that the due times are seen to count from the call and not from
    // the start of the clock.
    host.step(7);
    const float start = platform::Time::time();
    GameAudioManager::PlayMultipleSound("sound_coin", 3, 0.25f, 0.15f);
    ASSERT_EQ(controller->Pending().size(), 3u);

    const float dt = 0.02f;
    std::vector<float> heardAt;
    for (int frame = 0; frame < 60; ++frame) {
        Frame(dt);
        while (static_cast<int>(heardAt.size()) < Count("play", "sound_coin")) heardAt.push_back(platform::Time::time());
    }
    const float due[] = {start + 0.15f, start + 0.4f, start + 0.65f};
    ASSERT_EQ(heardAt.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Both bounds together pin the frame: a play comes strictly after its due time, and the
        // frame before it was not yet past that time. For a due time of 0.15 s with frames at 0.14
        // and 0.16 s, it is heard at 0.16.
        EXPECT_GT(heardAt[i], due[i]) << "play " << i;
        EXPECT_LE(heardAt[i] - dt, due[i] + 1e-4f) << "play " << i << " came a frame late";
    }
    EXPECT_TRUE(controller->Pending().empty());
}

TEST_F(TovanestAudioControllerTest, RepeatedSoundsKeepTheirQueueOrder) {
    // The coins fall due at 0.2 and 0.7 s and the button at 0.1 s. One frame of 0.3 s passes the
    // first coin and the button; the coin is heard first although it was due later, and the 0.7 s
    // coin stays queued.
    GameAudioManager::PlayMultipleSound("sound_coin", 2, 0.5f, 0.2f);
    GameAudioManager::PlayMultipleSound("sound_button1", 1, 0, 0.1f);
    GameAudioManager::PlayMultipleSound("sound_coin", 0, 0.5f, 0);  // nothing queued
    ASSERT_EQ(controller->Pending().size(), 3u);
    Frame(0.3f);  // the first coin and the button are due: played in queue order
    std::vector<std::string> played;
    for (const auto& call : platform::Audio::calls())
        if (call.op == "play") played.push_back(call.name);
    EXPECT_EQ(played, (std::vector<std::string>{"sound_coin", "sound_button1"}));
    ASSERT_EQ(controller->Pending().size(), 1u);
    EXPECT_EQ(controller->Pending()[0].name, "sound_coin");
}

TEST_F(TovanestAudioControllerTest, SoundCallsAreDroppedWhileSoundIsOff) {
    GameAudioManager::CloseSound();
    EXPECT_FALSE(App::OpenSFX());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(platform::Prefs::getInt("SoundOpen", -1), 0);
    GameAudioManager::PlaySound("sound_button1");
    GameAudioManager::PlayMultipleSound("sound_coin", 3, 0.25f, 0.15f);
    EXPECT_TRUE(controller->Pending().empty());
    // Runs to 1.2 s, beyond the 0.65 s at which the last of the dropped plays would have been due.
    for (int i = 0; i < 60; ++i) Frame(0.02f);
    EXPECT_EQ(Count("play"), 0);

    GameAudioManager::OpenSound();
    EXPECT_EQ(platform::Prefs::getInt("SoundOpen", -1), 1);
    GameAudioManager::PlaySound("sound_button1");
    EXPECT_EQ(Count("play", "sound_button1"), 1);
}

// The sound switch is looked at when a play is asked for, not when it falls due, so closing the
// sound leaves the queue alone.
TEST_F(TovanestAudioControllerTest, PlaysQueuedBeforeSoundWasSwitchedOffAreStillHeard) {
    GameAudioManager::PlayMultipleSound("sound_coin", 2, 0.1f, 0);
    GameAudioManager::CloseSound();
    for (int i = 0; i < 20; ++i) Frame(0.02f);
    EXPECT_EQ(Count("play", "sound_coin"), 2);
}

TEST_F(TovanestAudioControllerTest, StateMusicOnlyOnceTheStateHasLoaded) {
    GameAudioManager::AutoPlayMusic();  // no current state yet
    EXPECT_EQ(Count("playMusic"), 0);

    Enter(std::make_unique<GameState>());
    GameAudioManager::AutoPlayMusic();
    EXPECT_EQ(platform::Audio::currentMusic(), "sound_ingame");
    GameAudioManager::AutoPlayMusic();  // already playing: not restarted
    EXPECT_EQ(Count("playMusic"), 1);

    // In the map state a stored track name decides the music; the level state above has its own
    // fixed track.
    DB::SetString("CurrentMapMusic", "sound_room2");
    Enter(std::make_unique<MapState>());
    GameAudioManager::AutoPlayMusic();
    EXPECT_EQ(platform::Audio::currentMusic(), "sound_room2");
    DB::SetString("CurrentMapMusic", "");
    GameAudioManager::AutoPlayMusic();
    EXPECT_EQ(platform::Audio::currentMusic(), "sound_inmap");
}

TEST_F(TovanestAudioControllerTest, MusicOffDropsMusicCallsAndOpenMusicStartsTheStatesMusic) {
    Enter(std::make_unique<GameState>());
    GameAudioManager::CloseMusic();
    EXPECT_FALSE(App::OpenMusic());
    EXPECT_EQ(platform::Prefs::getInt("MusicOpen", -1), 0);
    platform::Audio::clearCalls();
    // The key is removed so that a second CloseMusic would betray itself by writing it again.
    platform::Prefs::deleteKey("MusicOpen");

    GameAudioManager::AutoPlayMusic();
    GameAudioManager::PlayMusic("sound_inmap");
    GameAudioManager::Pause();
    GameAudioManager::UnPause();
    GameAudioManager::CloseMusic();  // already off: nothing, nothing stored
    EXPECT_TRUE(platform::Audio::calls().empty());
    EXPECT_FALSE(platform::Prefs::hasKey("MusicOpen"));

    // Opening the music stores the switch, enables the platform's music and starts the current
    // state's track by itself, with no AutoPlayMusic call in between.
    GameAudioManager::OpenMusic();
    EXPECT_TRUE(App::OpenMusic());
    EXPECT_EQ(platform::Prefs::getInt("MusicOpen", -1), 1);
    EXPECT_TRUE(platform::Audio::musicEnabled());
    EXPECT_EQ(platform::Audio::currentMusic(), "sound_ingame");
}

// The pause outlasts switching the music off and on: OpenMusic turns the switch but leaves the
// track to a later AutoPlayMusic, after UnPause.
TEST_F(TovanestAudioControllerTest, WhilePausedOpenMusicStartsNoTrackUntilUnPause) {
    Enter(std::make_unique<GameState>());
    GameAudioManager::Pause();
    EXPECT_TRUE(platform::Audio::isMusicPaused());
    GameAudioManager::Pause();  // already paused: not asked again
    EXPECT_EQ(Count("pauseAll"), 1);
    GameAudioManager::CloseMusic();
    GameAudioManager::OpenMusic();
    EXPECT_TRUE(App::OpenMusic());
    EXPECT_EQ(Count("playMusic"), 0);

    GameAudioManager::UnPause(0.5f);
    EXPECT_FALSE(platform::Audio::isMusicPaused());
    EXPECT_EQ(Count("unpauseAll"), 1);
    GameAudioManager::UnPause();  // not paused: nothing
    EXPECT_EQ(Count("unpauseAll"), 1);
    GameAudioManager::AutoPlayMusic();
    EXPECT_EQ(platform::Audio::currentMusic(), "sound_ingame");
}

// The shipped audio template brings a catalogue holding the sounds and music the game names.
TEST(AudioControllerTemplate, ShippedCatalogueHoldsTheGamesSoundsAndMusic) {
    platform::TestHost host;
    // The component type is registered before the template is parsed and instantiated, since no
    // app start does it here.
    platform::AudioCatalogue::registerType();
    std::ifstream in(std::string(TOVANEST_SOURCE_DIR) + "/assets/datas/gamedatas/AudioController.template.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto audioTemplate = platform::Template::parse(text.str(), "AudioController", {}, &error);
    ASSERT_NE(audioTemplate, nullptr) << error;
    platform::Scene::instantiate(*audioTemplate);
    // Instantiating the template is what makes its catalogue the current one; nothing else in this
    // test sets it.
    const platform::AudioCatalogue* catalogue = platform::Audio::catalogue();
    ASSERT_NE(catalogue, nullptr);
    for (const char* name : {"sound_coin", "sound_button1", "sound_levelpass"}) {
        const platform::AudioItem* item = catalogue->findItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->loop) << name;
    }
    for (const char* name : {"sound_inmap", "sound_ingame"}) {
        const platform::AudioItem* item = catalogue->findItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->loop) << name;
        EXPECT_EQ(item->category, "Music") << name;
    }
}

}  // namespace
}  // namespace tovanest
