/*
 * Opens the default output and keeps it fed from SDL's audio thread, which calls back for samples
 * whenever the card wants more. The atomic mixer pointer is the state shared with that thread:
 * connect swaps it under SDL's lock, and the callback loads it afresh for each buffer.
 */
#include "platform/window/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(0));
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    // SDL keeps this raw address for the callback, so the object must stay where it is while the
    // device is open.
    want.userdata = device.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to what the card takes.
    device->m_id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device->m_id == 0) {
        if (error) *error = std::string("cannot open the sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused, so the callback starts here, after m_id is set.
    SDL_PauseAudioDevice(device->m_id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closed first, because the callback reads this object's m_mixer.
    SDL_CloseAudioDevice(m_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::connect(AudioMixer* mixer) {
    // SDL's lock waits for a callback in progress, so the old mixer is free when this returns.
    SDL_LockAudioDevice(m_id);
    m_mixer.store(mixer, std::memory_order_release);
    SDL_UnlockAudioDevice(m_id);
}

bool SdlAudioDevice::removedBy(const SDL_Event& event) const {
    return event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0 && event.adevice.which == m_id;
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // `length` counts bytes: a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    if (AudioMixer* mixer = device->m_mixer.load(std::memory_order_acquire)) mixer->mix(out, frames);
    else std::fill(out, out + static_cast<ptrdiff_t>(frames) * AudioMixer::kChannels, 0.0f);
}

}  // namespace platform
