#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundData.h"

namespace platform {

// The output of a run without an audio device: the frame's thread mixes the time of each frame
// into it and the frames are dropped, or kept while recording so tests can read them. Frames
// are counted on the unscaled clock: frame f is heard at f / AudioMixer::kRate seconds.
class NullAudioOutput {
public:
    NullAudioOutput();

    // Keeps the next `seconds` of output (reserved now, so mixing allocates nothing); 0 stops
    // and drops the recording.
    void record(double seconds);
    // Mixes the frames up to (not including) `frame`.
    void mixUntil(AudioMixer& mixer, int64_t frame);
    // Moves on to `frame` without mixing (nothing was heard meanwhile, or another output played).
    void skipTo(int64_t frame);

    // The next frame to mix.
    int64_t nextFrame() const { return m_next; }
    // The recording: interleaved stereo from firstRecordedFrame() on.
    const std::vector<float>& recorded() const { return m_recorded; }
    int64_t firstRecordedFrame() const { return m_firstRecorded; }
    // The recording as a sound (for writing it to a file).
    SoundData recording() const;
    // The loudest sample of the recorded frames [from, from + frames), 0 outside the recording.
    float peak(int64_t from, int64_t frames) const;

private:
    static constexpr int kBlock = 512;

    int64_t m_next = 0;
    std::vector<float> m_block;
    std::vector<float> m_recorded;
    size_t m_capacity = 0;  // samples
    int64_t m_firstRecorded = 0;
};

}  // namespace platform
