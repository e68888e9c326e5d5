#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/SoundData.h"

namespace platform {

// Mixes the sounds that play into stereo float frames at kRate. The frame's thread asks for
// voices to start, stop, pause and resume (start ... resume); whoever outputs the sound (an
// audio device's own thread, or the frame's thread for the null device) calls mix(). The two
// meet only in a fixed ring of requests, so neither waits for the other, and mixing allocates
// nothing. The sounds a voice plays are not owned: they must outlive the mixer.
class AudioMixer {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kVoices = 64;
    // Stops and pauses "at once" still ramp over this many frames, so they do not click.
    static constexpr int kDeclickFrames = 96;

    using VoiceId = uint32_t;  // chosen by the caller, never 0

    // Requests, from the frame's thread. False when the ring is full (the request is dropped).
    // A voice plays `sound` at `gain` from `offset` seconds into it after `delay` seconds; a
    // looping voice wraps to its first frame without a gap. Starting with every voice busy
    // takes the voice closest to its end.
    bool start(VoiceId id, const SoundData* sound, float gain, bool loop, double offset = 0.0, double delay = 0.0);
    // Fades the voice out over `fade` seconds and lets it go.
    bool stop(VoiceId id, double fade = 0.0);
    // Fades out over `fade` seconds and holds the position (and what is left of a delay).
    bool pause(VoiceId id, double fade = 0.0);
    // Goes on where pause() held it, fading in over `fade` seconds.
    bool resume(VoiceId id, double fade = 0.0);

    // From the output's thread: `frames` stereo frames into `out`, overwriting it.
    void mix(float* out, int frames);
    // Voices that play, wait for their delay or are paused (as of the last mix).
    int activeVoices() const { return m_active.load(std::memory_order_relaxed); }

private:
    enum class Op : uint8_t { Start, Stop, Pause, Resume };
    struct Request {
        Op op = Op::Start;
        VoiceId id = 0;
        const SoundData* sound = nullptr;
        float gain = 1.0f;
        bool loop = false;
        double offset = 0.0;
        int64_t delayFrames = 0;
        int fadeFrames = 0;
    };
    enum class AfterFade : uint8_t { Nothing, Free, Hold };
    struct Voice {
        VoiceId id = 0;  // 0: free
        const SoundData* sound = nullptr;
        float gain = 1.0f;
        bool loop = false;
        bool held = false;
        double position = 0.0;  // in the sound's frames
        double step = 1.0;      // the sound's frames per mixed frame
        int64_t delay = 0;      // mixed frames before it sounds
        float envelope = 1.0f;
        float envelopeStep = 0.0f;
        int fadeLeft = 0;
        AfterFade after = AfterFade::Nothing;
    };

    static constexpr uint32_t kRing = 1024;

    bool push(const Request& request);
    // A stop, pause or resume request of one voice over `fadeFrames`.
    bool pushFade(Op op, VoiceId id, int fadeFrames);
    void apply(const Request& request);
    Voice* find(VoiceId id);
    static void fadeTo(Voice& voice, float target, int frames, AfterFade after);
    // Adds the voice into `out`; false once it has ended.
    static bool render(Voice& voice, float* out, int frames);

    std::array<Request, kRing> m_ring{};
    std::atomic<uint32_t> m_written{0};
    std::atomic<uint32_t> m_read{0};
    std::array<Voice, kVoices> m_voices{};
    std::atomic<int> m_active{0};
};

}  // namespace platform
