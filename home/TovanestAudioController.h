#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/services/GameAudioManager.h"

namespace tovanest {

// One pending play of a repeated sound: the sound and the frame-clock second it is due.
struct TovanestAudioObject {
    std::string name;
    float startTime = 0;
};

// The game's audio back end over the platform's audio toolkit. It adds the music that belongs to
// the current screen state and sounds repeated at intervals. Install it with
// GameAudioManager::Init; callers go through the facade.
class TovanestAudioController : public GameAudioManager::IAudioController {
public:
    // Brings the toolkit's catalogue into the scene: a copy of the template "AudioController"
    // from the process-wide pool (a missing template is logged by the pool).
    TovanestAudioController();

    void PlaySound(std::string_view sound) override;
    // Nothing while the toolkit's music is paused or that music already plays; otherwise the
    // current music stops at once and `music` starts at full volume from its beginning.
    void PlayMusic(std::string_view music) override;
    // Music on (stored), the toolkit's music on, then the current state's music.
    void OpenMusic() override;
    // Music off (stored), the toolkit's music off.
    void CloseMusic() override;
    // Pauses all audio unless it already is.
    void Pause(float fadeOut = 0) override;
    void StopMusic(float fadeOut = 0) override;
    void StopSound(std::string_view soundName, float fadeOut = 0) override;
    // Resumes all audio when it is paused, switching the toolkit's music on.
    void UnPause(float fadeOut = 0) override;
    // The music of the current screen state once it has loaded: "sound_ingame" in a level,
    // "sound_inmap" at the start screen, the player's map music on the home screen.
    void AutoPlayMusic() override;
    // Sound effects on or off (stored); the facade's filter does the rest.
    void OpenSound() override;
    void CloseSound() override;
    // Queues `times` plays of `sound`, the i-th due at now + delay + i * interval (frame clock).
    void PlayMultipleSound(std::string_view sound, int times, float interval, float delay) override;
    // Plays, in queue order, every pending sound whose time has passed (frame clock strictly
    // later). Queued plays go straight to the toolkit, so they are heard even if sound effects
    // are switched off after they were queued.
    void Update() override;

    const std::vector<TovanestAudioObject>& Pending() const { return m_audioObjects; }

private:
    // The home screen's music: the player's stored map music, "sound_inmap" when none is stored.
    static std::string MapMusic();

    std::vector<TovanestAudioObject> m_audioObjects;
};

}  // namespace tovanest
