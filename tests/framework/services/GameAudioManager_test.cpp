/*
 * Checks a static facade that passes audio calls on to an installed back end, depending on the
 * sound and music switches in App. A recording back end turns each call it gets into a line of
 * text, and a table pairs each facade call with the switch it needs and the line it should
 * produce. One test runs that table under all four switch settings, another runs it with no back
 * end, and the last replaces the back end.
 */
#include "framework/services/GameAudioManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"

namespace tovanest {
namespace {

// A back end that records every call it receives as text.
class RecordingAudio : public GameAudioManager::IAudioController {
public:
    std::vector<std::string> calls;

    void PlaySound(std::string_view sound) override { calls.push_back("PlaySound " + std::string(sound)); }
    void PlayMusic(std::string_view music) override { calls.push_back("PlayMusic " + std::string(music)); }
    void OpenMusic() override { calls.push_back("OpenMusic"); }
    void CloseMusic() override { calls.push_back("CloseMusic"); }
    // std::to_string writes a float with six decimals, so 1.5f is recorded as "Pause 1.500000";
    // the expected texts in the table rely on that form.
    void Pause(float fadeOut) override { calls.push_back("Pause " + std::to_string(fadeOut)); }
    void StopMusic(float fadeOut) override { calls.push_back("StopMusic " + std::to_string(fadeOut)); }
    void StopSound(std::string_view soundName, float fadeOut) override {
        calls.push_back("StopSound " + std::string(soundName) + " " + std::to_string(fadeOut));
    }
    void UnPause(float fadeOut) override { calls.push_back("UnPause " + std::to_string(fadeOut)); }
    void AutoPlayMusic() override { calls.push_back("AutoPlayMusic"); }
    void OpenSound() override { calls.push_back("OpenSound"); }
    void CloseSound() override { calls.push_back("CloseSound"); }
    void PlayMultipleSound(std::string_view sound, int times, float interval, float delay) override {
        calls.push_back("PlayMultipleSound " + std::string(sound) + " " + std::to_string(times) + " " +
                        std::to_string(interval) + " " + std::to_string(delay));
    }
    void Update() override { calls.push_back("Update"); }
};

class GameAudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto audio = std::make_unique<RecordingAudio>();
        // The facade takes ownership of the back end, so this pointer is good only until the next
        // Init().
        recorder = audio.get();
        GameAudioManager::Init(std::move(audio));
    }
    void TearDown() override {
        GameAudioManager::Init(nullptr);
        // The switches are global and the tests leave them in various states, so both are turned
        // on again for whatever runs next.
        App::m_useSFX = true;
        App::m_useMusic = true;
    }

    RecordingAudio* recorder = nullptr;
};

// The switch state a call needs to get through. Opening works only while the switch is off and
// closing only while it is on, so a call that would change nothing isn't passed on.
enum Needs { SoundOn, SoundOff, MusicOn, MusicOff, Always };

// One row of the table: the facade call to run, the switch it depends on, and the exact text the
// recorder should hold if it gets through. UnPause and StopMusic are run without an argument, so
// their rows also fix the default fade of 0.
struct Call {
    const char* name;
    Needs needs;
    std::function<void()> run;
    const char* forwarded;
};

const std::vector<Call>& Calls() {
    // Built once, on first use, and shared by the tests. The rows keep no state and look up the
    // installed back end when they run, so they work with any of them.
    static const std::vector<Call> calls = {
        {"PlaySound", SoundOn, [] { GameAudioManager::PlaySound("sound_coin"); }, "PlaySound sound_coin"},
        {"PlayMultipleSound", SoundOn, [] { GameAudioManager::PlayMultipleSound("sound_coin", 3, 0.25f, 0.15f); },
         "PlayMultipleSound sound_coin 3 0.250000 0.150000"},
        {"StopSound", SoundOn, [] { GameAudioManager::StopSound("sound_coin", 0.5f); }, "StopSound sound_coin 0.500000"},
        {"CloseSound", SoundOn, [] { GameAudioManager::CloseSound(); }, "CloseSound"},
        {"OpenSound", SoundOff, [] { GameAudioManager::OpenSound(); }, "OpenSound"},
        {"PlayMusic", MusicOn, [] { GameAudioManager::PlayMusic("sound_inmap"); }, "PlayMusic sound_inmap"},
        {"Pause", MusicOn, [] { GameAudioManager::Pause(1.5f); }, "Pause 1.500000"},
        {"UnPause", MusicOn, [] { GameAudioManager::UnPause(); }, "UnPause 0.000000"},
        {"StopMusic", MusicOn, [] { GameAudioManager::StopMusic(); }, "StopMusic 0.000000"},
        {"AutoPlayMusic", MusicOn, [] { GameAudioManager::AutoPlayMusic(); }, "AutoPlayMusic"},
        {"CloseMusic", MusicOn, [] { GameAudioManager::CloseMusic(); }, "CloseMusic"},
        {"OpenMusic", MusicOff, [] { GameAudioManager::OpenMusic(); }, "OpenMusic"},
        {"Update", Always, [] { GameAudioManager::Update(); }, "Update"},
    };
    return calls;
}

// Works out from the switches alone whether a call should get through. With sfx on and music off,
// PlaySound and OpenMusic are expected, while PlayMusic and OpenSound are not.
bool Expected(Needs needs, bool sfx, bool music) {
    switch (needs) {
        case SoundOn: return sfx;
        case SoundOff: return !sfx;
        case MusicOn: return music;
        case MusicOff: return !music;
        case Always: return true;
    }
    // Reached only by a value outside the enum; it gives the function a result on every path.
    return false;
}

// Every operation under every combination of the two switches: forwarded exactly when its
// switch condition holds, with its arguments unchanged; the facade never flips a switch itself.
TEST_F(GameAudioManagerTest, ForwardsEachCallOnlyUnderItsSwitch) {
    for (bool sfx : {true, false}) {
        for (bool music : {true, false}) {
            for (const Call& call : Calls()) {
                // Set again before each call, so that a call which changed a switch would fail its
                // own check and not disturb the rows after it.
                App::m_useSFX = sfx;
                App::m_useMusic = music;
                recorder->calls.clear();
                call.run();
                const std::vector<std::string> expected =
                    Expected(call.needs, sfx, music) ? std::vector<std::string>{call.forwarded} : std::vector<std::string>{};
                // Comparing the whole list catches a missing call, a wrong argument and also a
                // call that was passed on twice.
                EXPECT_EQ(recorder->calls, expected) << call.name << " sfx=" << sfx << " music=" << music;
                EXPECT_EQ(App::m_useSFX, sfx);
                EXPECT_EQ(App::m_useMusic, music);
            }
        }
    }
}

TEST_F(GameAudioManagerTest, EveryCallIsANoOpBeforeABackEndIsInstalled) {
    GameAudioManager::Init(nullptr);
    ASSERT_EQ(GameAudioManager::Audio(), nullptr);
    // Both switch settings are needed: with them on, the opening calls stop at their switch, and
    // with them off, the others do. Together the two rounds bring each call to the point where the
    // back end is missing.
    for (bool on : {true, false}) {
        App::m_useSFX = on;
        App::m_useMusic = on;
        for (const Call& call : Calls()) EXPECT_NO_THROW(call.run()) << call.name;
    }
}

TEST_F(GameAudioManagerTest, InitReplacesTheBackEnd) {
    auto second = std::make_unique<RecordingAudio>();
    RecordingAudio* replacement = second.get();
    GameAudioManager::Init(std::move(second));
    // Init() destroyed the first recorder, so the fixture's pointer is cleared to keep it from
    // being used.
    recorder = nullptr;  // the first one is gone
    GameAudioManager::PlaySound("sound_button1");
    EXPECT_EQ(replacement->calls, std::vector<std::string>{"PlaySound sound_button1"});
}

}  // namespace
}  // namespace tovanest
