/*
 * Forwards static calls to the AudioService of whichever runtime is current, and holds no play
 * state of its own. The service is looked up anew for each call, so the facade follows a change of
 * runtime. Without a runtime the lookup logs an error, commands do nothing and queries return a
 * neutral answer: false, an empty string, an empty list or nullptr.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioService.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"

namespace platform {

namespace {

// The current runtime's audio state; nullptr (with an error) when no runtime exists.
AudioService* service() {
    Runtime* runtime = Runtime::tryCurrent();
    if (!runtime) {
        Log::error("Audio: no runtime is running; the request is dropped");
        return nullptr;
    }
    return &runtime->service<AudioService>();
}

// Static lifetime lets calls() return a reference even when there is no service to own the list.
const std::vector<AudioCall> kNoCalls;

}  // namespace

void Audio::play(std::string_view name) {
    if (auto* s = service()) s->play(name);
}

void Audio::stop(std::string_view name, float fade) {
    if (auto* s = service()) s->stop(name, fade);
}

// False can therefore also mean that no runtime exists, not just that the sound is silent.
bool Audio::isPlaying(std::string_view name) {
    auto* s = service();
    return s && s->isPlaying(name);
}

void Audio::playMusic(std::string_view name, float volume, float delay, float startTime) {
    if (auto* s = service()) s->playMusic(name, volume, delay, startTime);
}

void Audio::stopMusic(float fade) {
    if (auto* s = service()) s->stopMusic(fade);
}

bool Audio::isMusicPaused() {
    auto* s = service();
    return s && s->isMusicPaused();
}

std::string Audio::currentMusic() {
    auto* s = service();
    return s ? s->currentMusic() : std::string();
}

void Audio::setMusicEnabled(bool enabled) {
    if (auto* s = service()) s->setMusicEnabled(enabled);
}

bool Audio::musicEnabled() {
    auto* s = service();
    return s && s->musicEnabled();
}

void Audio::pauseAll(float fade) {
    if (auto* s = service()) s->pauseAll(fade);
}

void Audio::unpauseAll(float fade) {
    if (auto* s = service()) s->unpauseAll(fade);
}

// The reference is to the service's own list when there is one, so copy it if it must outlast a
// change of runtime.
const std::vector<AudioCall>& Audio::calls() {
    auto* s = service();
    return s ? s->calls() : kNoCalls;
}

void Audio::clearCalls() {
    if (auto* s = service()) s->clearCalls();
}

AudioCatalogue* Audio::catalogue() {
    auto* s = service();
    return s ? s->catalogue() : nullptr;
}

}  // namespace platform
