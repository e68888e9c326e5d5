/*
 * Passes sound calls to one installed back end or drops them. Apart from Update, a call reads the
 * player's switch at that moment through When, whose nullptr stands for both a wrong switch
 * position and a missing back end. Nothing is queued, so a request dropped here is not repeated
 * when the switch changes or a back end arrives.
 */
#include "framework/services/GameAudioManager.h"

#include <utility>

#include "framework/app/App.h"

namespace tovanest {

std::unique_ptr<GameAudioManager::IAudioController> GameAudioManager::m_audio;

namespace {

// The back end when one is installed and the switch holds, else nullptr.
GameAudioManager::IAudioController* When(bool condition) {
    return condition ? GameAudioManager::Audio() : nullptr;
}

}  // namespace

// Assigning destroys the back end held before, so pointers taken from Audio() must not be kept
// across this call.
void GameAudioManager::Init(std::unique_ptr<IAudioController> audio) { m_audio = std::move(audio); }

void GameAudioManager::PlaySound(std::string_view sound) {
    if (auto* audio = When(App::OpenSFX())) audio->PlaySound(sound);
}

void GameAudioManager::PlayMultipleSound(std::string_view sound, int times, float interval, float delay) {
    if (auto* audio = When(App::OpenSFX())) audio->PlayMultipleSound(sound, times, interval, delay);
}

void GameAudioManager::StopSound(std::string_view soundName, float fadeOut) {
    if (auto* audio = When(App::OpenSFX())) audio->StopSound(soundName, fadeOut);
}

void GameAudioManager::PlayMusic(std::string_view music) {
    if (auto* audio = When(App::OpenMusic())) audio->PlayMusic(music);
}

void GameAudioManager::Pause(float fadeOut) {
    if (auto* audio = When(App::OpenMusic())) audio->Pause(fadeOut);
}

void GameAudioManager::UnPause(float fadeOut) {
    if (auto* audio = When(App::OpenMusic())) audio->UnPause(fadeOut);
}

void GameAudioManager::StopMusic(float fadeOut) {
    if (auto* audio = When(App::OpenMusic())) audio->StopMusic(fadeOut);
}

void GameAudioManager::AutoPlayMusic() {
    if (auto* audio = When(App::OpenMusic())) audio->AutoPlayMusic();
}

// Call this while App::OpenMusic() is still true. Once the switch is off, the call is dropped and
// the back end never hears of the change.
void GameAudioManager::CloseMusic() {
    if (auto* audio = When(App::OpenMusic())) audio->CloseMusic();
}

// The test is reversed here: the call goes through while the switch is still off, so turn the
// switch on afterwards. OpenSound follows the same order with App::OpenSFX().
void GameAudioManager::OpenMusic() {
    if (auto* audio = When(!App::OpenMusic())) audio->OpenMusic();
}

void GameAudioManager::OpenSound() {
    if (auto* audio = When(!App::OpenSFX())) audio->OpenSound();
}

void GameAudioManager::CloseSound() {
    if (auto* audio = When(App::OpenSFX())) audio->CloseSound();
}

void GameAudioManager::Update() {
    if (auto* audio = When(true)) audio->Update();
}

}  // namespace tovanest
