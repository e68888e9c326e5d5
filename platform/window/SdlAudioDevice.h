#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

union SDL_Event;

namespace platform {

// The desktop's sound card through SDL2: stereo float frames at the mixer's rate, pulled by
// SDL's audio thread from the connected mixer (silence while none is connected).
class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output, or returns none and says why in `error` (SDL has no audio
    // driver or no device to open).
    static std::unique_ptr<SdlAudioDevice> open(std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void connect(AudioMixer* mixer) override;
    AudioMixer* connected() const override { return m_mixer.load(std::memory_order_acquire); }

    // True when `event` says this device was removed.
    bool removedBy(const SDL_Event& event) const;
    uint32_t id() const { return m_id; }

private:
    explicit SdlAudioDevice(uint32_t id) : m_id(id) {}
    static void callback(void* self, uint8_t* stream, int length);

    uint32_t m_id;
    std::atomic<AudioMixer*> m_mixer{nullptr};
};

}  // namespace platform
