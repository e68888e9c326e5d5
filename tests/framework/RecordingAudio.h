/*
 * Stands in for the audio controller and appends each name given to PlaySound to a string list the
 * test supplies, while the remaining calls do nothing.
 */
#pragma once

// An audio back end for tests: plays nothing and remembers the sounds asked for.

#include <string>
#include <string_view>
#include <vector>

#include "framework/services/GameAudioManager.h"

namespace tovanest::testing {

class RecordingAudio : public GameAudioManager::IAudioController {
public:
    explicit RecordingAudio(std::vector<std::string>& sounds) : m_sounds(sounds) {}
    void PlaySound(std::string_view sound) override { m_sounds.emplace_back(sound); }
    void PlayMusic(std::string_view) override {}
    void OpenMusic() override {}
    void CloseMusic() override {}
    void Pause(float) override {}
    void StopMusic(float) override {}
    void StopSound(std::string_view, float) override {}
    void UnPause(float) override {}
    void AutoPlayMusic() override {}
    void OpenSound() override {}
    void CloseSound() override {}
    void PlayMultipleSound(std::string_view, int, float, float) override {}
    void Update() override {}

private:
    // Held by reference, so the test's vector must outlive this object; names arrive in call
    // order, repeats included, as copies of the passed view.
    std::vector<std::string>& m_sounds;
};

}  // namespace tovanest::testing
