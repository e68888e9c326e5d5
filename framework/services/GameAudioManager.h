#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tovanest {

// All sound of the game goes through this facade. It honours the player's two switches, sound
// effects (App::OpenSFX) and music (App::OpenMusic), and forwards to the installed back end:
// sound requests are dropped while sound effects are off, music requests, pauses and resumes
// while music is off. Before a back end is installed every call does nothing.
class GameAudioManager {
public:
    // The audio back end, operations in slot order.
    class IAudioController {
    public:
        virtual ~IAudioController() = default;
        virtual void PlaySound(std::string_view sound) = 0;
        virtual void PlayMusic(std::string_view music) = 0;
        virtual void OpenMusic() = 0;
        virtual void CloseMusic() = 0;
        virtual void Pause(float fadeOut = 0) = 0;
        virtual void StopMusic(float fadeOut = 0) = 0;
        virtual void StopSound(std::string_view soundName, float fadeOut = 0) = 0;
        virtual void UnPause(float fadeOut = 0) = 0;
        virtual void AutoPlayMusic() = 0;
        virtual void OpenSound() = 0;
        virtual void CloseSound() = 0;
        virtual void PlayMultipleSound(std::string_view sound, int times, float interval, float delay) = 0;
        virtual void Update() = 0;
    };

    GameAudioManager() = delete;

    // Installs the back end, which the facade keeps for the rest of the process (none uninstalls).
    static void Init(std::unique_ptr<IAudioController> audio);
    // The installed back end, or nullptr.
    static IAudioController* Audio() { return m_audio.get(); }

    // Forwarded while sound effects are on.
    static void PlaySound(std::string_view sound);
    static void PlayMultipleSound(std::string_view sound, int times, float interval, float delay);
    static void StopSound(std::string_view soundName, float fadeOut = 0);
    // Forwarded while music is on.
    static void PlayMusic(std::string_view music);
    static void Pause(float fadeOut = 0);
    static void UnPause(float fadeOut = 0);
    static void StopMusic(float fadeOut = 0);
    static void AutoPlayMusic();
    static void CloseMusic();
    // Forwarded while music is off.
    static void OpenMusic();
    // Forwarded while sound effects are off.
    static void OpenSound();
    // Forwarded while sound effects are on.
    static void CloseSound();
    // Always forwarded; once per frame.
    static void Update();

private:
    static std::unique_ptr<IAudioController> m_audio;
};

}  // namespace tovanest
