/*
 * Pulls the mix out of the mixer block by block and drops it unless a recording has room.
 * mixUntil() and skipTo() both move m_next forward, one with mixed samples and the other with
 * silence, and both append to the recording so that its positions stay tied to frame numbers.
 * record() starts a recording at m_next, and peak() maps frame numbers back through
 * m_firstRecorded.
 */
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace platform {

NullAudioOutput::NullAudioOutput() : m_block(static_cast<size_t>(kBlock) * AudioMixer::kChannels) {}

void NullAudioOutput::record(double seconds) {
    m_recorded.clear();
    m_recorded.shrink_to_fit();
    // Rounded up to whole frames, then counted in samples; zero, negative or non-finite seconds
    // leave no room.
    m_capacity = std::isfinite(seconds) && seconds > 0.0
                     ? static_cast<size_t>(std::ceil(seconds * AudioMixer::kRate)) * AudioMixer::kChannels
                     : 0;
    m_recorded.reserve(m_capacity);
    m_firstRecorded = m_next;
}

void NullAudioOutput::mixUntil(AudioMixer& mixer, int64_t frame) {
    while (m_next < frame) {
        const int n = static_cast<int>(std::min<int64_t>(kBlock, frame - m_next));
        mixer.mix(m_block.data(), n);
        // Once the recording is full, room is 0: mixing and the frame count go on, but the vector
        // never grows past its reservation.
        const size_t room = m_capacity - m_recorded.size();
        const size_t take = std::min(room, static_cast<size_t>(n) * AudioMixer::kChannels);
        m_recorded.insert(m_recorded.end(), m_block.begin(), m_block.begin() + static_cast<ptrdiff_t>(take));
        m_next += n;
    }
}

void NullAudioOutput::skipTo(int64_t frame) {
    if (frame <= m_next) return;
    if (m_recorded.size() < m_capacity) {  // the recording keeps its timeline: silence meanwhile
        const size_t gap = static_cast<size_t>(frame - m_next) * AudioMixer::kChannels;
        m_recorded.insert(m_recorded.end(), std::min(gap, m_capacity - m_recorded.size()), 0.0f);
    }
    m_next = frame;
}

SoundData NullAudioOutput::recording() const {
    SoundData sound;
    sound.rate = AudioMixer::kRate;
    sound.channels = AudioMixer::kChannels;
    sound.samples = m_recorded;
    return sound;
}

float NullAudioOutput::peak(int64_t from, int64_t frames) const {
    const int64_t kept = static_cast<int64_t>(m_recorded.size()) / AudioMixer::kChannels;
    // With a recording that starts at frame 100, asking for 20 frames from 90 gives -10 and 10,
    // clamped to kept frames 0 up to 10.
    const int64_t begin = std::clamp<int64_t>(from - m_firstRecorded, 0, kept);
    const int64_t end = std::clamp<int64_t>(from + frames - m_firstRecorded, 0, kept);
    float loudest = 0.0f;
    for (int64_t i = begin * AudioMixer::kChannels; i < end * AudioMixer::kChannels; ++i)
        loudest = std::max(loudest, std::fabs(m_recorded[static_cast<size_t>(i)]));
    return loudest;
}

}  // namespace platform
