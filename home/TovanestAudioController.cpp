/*
 * Passes sound and music calls to the platform's audio toolkit and stores the on and off choices
 * through App. AutoPlayMusic picks the track for the current state and starts it through
 * PlayMusic, so the same guards hold for it. Repeated sounds take another path: PlayMultipleSound
 * only queues them, and Update, which must be called regularly, plays those that are due.
 */
#include "home/TovanestAudioController.h"

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "home/StartState.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"

namespace tovanest {

TovanestAudioController::TovanestAudioController() {
    GameObjectPool::Instance().CreatePrefab("AudioController", nullptr, GameObjectPool::CacheLevel::NoCache);
}

void TovanestAudioController::PlaySound(std::string_view sound) { platform::Audio::play(sound); }

void TovanestAudioController::PlayMusic(std::string_view music) {
    if (platform::Audio::isMusicPaused() || platform::Audio::isPlaying(music)) return;
    platform::Audio::playMusic(music, 1.0f, 0.0f, 0.0f);
}

void TovanestAudioController::OpenMusic() {
    App::SetOpenMusic(true);
    platform::Audio::setMusicEnabled(true);
    AutoPlayMusic();
}

void TovanestAudioController::CloseMusic() {
    App::SetOpenMusic(false);
    platform::Audio::setMusicEnabled(false);
}

void TovanestAudioController::Pause(float fadeOut) {
    // While already paused, a second call does nothing and its fade time is ignored.
    if (!platform::Audio::isMusicPaused()) platform::Audio::pauseAll(fadeOut);
}

void TovanestAudioController::StopMusic(float fadeOut) { platform::Audio::stopMusic(fadeOut); }

void TovanestAudioController::StopSound(std::string_view soundName, float fadeOut) {
    platform::Audio::stop(soundName, fadeOut);
}

void TovanestAudioController::UnPause(float fadeOut) {
    if (!platform::Audio::isMusicPaused()) return;
    platform::Audio::setMusicEnabled(true);
    platform::Audio::unpauseAll(fadeOut);
}

void TovanestAudioController::AutoPlayMusic() {
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    // A state still loading gets no music, so this has to be called again once loading is
    // complete.
    if (!state || !state->IsLoadComplete()) return;
    // The three screen states are told apart by class: the level, the start screen, the home screen.
    const std::string stateClass = state->ClassName();
    // A state that matches none of the three branches leaves the music as it is.
    if (stateClass == "GameState")
        PlayMusic("sound_ingame");
    else if (dynamic_cast<StartState*>(state))
        PlayMusic("sound_inmap");
    else if (stateClass == "MapState")
        PlayMusic(MapMusic());
}

void TovanestAudioController::OpenSound() { App::SetOpenSFX(true); }

void TovanestAudioController::CloseSound() { App::SetOpenSFX(false); }

void TovanestAudioController::PlayMultipleSound(std::string_view sound, int times, float interval, float delay) {
    // Read once, so that all plays count from the same moment. With now 10, delay 0.5, interval
    // 0.25 and 3 times, they are due at 10.5, 10.75 and 11. Zero or negative times queue nothing.
    const float now = platform::Time::time();
    for (int i = 0; i < times; ++i)
        m_audioObjects.push_back({std::string(sound), now + delay + static_cast<float>(i) * interval});
}

void TovanestAudioController::Update() {
    const float now = platform::Time::time();
    // Entries not yet due move here in their old order and then replace the queue. If a long frame
    // made several due, they all start in this one call.
    std::vector<TovanestAudioObject> waiting;
    for (auto& entry : m_audioObjects) {
        if (now > entry.startTime)
            platform::Audio::play(entry.name);
        else
            waiting.push_back(std::move(entry));
    }
    m_audioObjects = std::move(waiting);
}

std::string TovanestAudioController::MapMusic() {
    std::string music = DB::GetString("CurrentMapMusic");
    return music.empty() ? std::string("sound_inmap") : music;
}

}  // namespace tovanest
