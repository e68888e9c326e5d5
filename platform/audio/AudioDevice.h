#pragma once

namespace platform {

class AudioMixer;

// A sound output that pulls frames from a mixer on its own thread (an audio card). The audio
// service connects its mixer to it; without one the service mixes into its null output.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The mixer to play from from now on (nullptr: none, the device plays silence). Returns once
    // the device's thread no longer reads the previous mixer.
    virtual void connect(AudioMixer* mixer) = 0;
    virtual AudioMixer* connected() const = 0;
};

}  // namespace platform
