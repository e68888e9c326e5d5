/*
 * Turns voice requests into mixed stereo frames across two threads. The requesting side writes
 * into a ring; mix() drains it, applies the requests to the voice table and then adds up the
 * voices. Only the mixing side touches the voices, so they need no lock, and the two ring counters
 * are what the threads synchronize on. This holds for one requesting and one mixing thread at a
 * time.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Half a second gives 24000 frames; negative, infinite and NaN times give 0.
int64_t framesOf(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 ? static_cast<int64_t>(std::llround(seconds * AudioMixer::kRate)) : 0;
}

// Keeps a fade between the declick ramp and one hour, so a fade of 0 becomes 96 frames and the
// count fits an int.
int fadeFramesOf(double seconds) {
    return static_cast<int>(std::clamp<int64_t>(framesOf(seconds), AudioMixer::kDeclickFrames, 3600LL * AudioMixer::kRate));
}

}  // namespace

bool AudioMixer::push(const Request& request) {
    const uint32_t written = m_written.load(std::memory_order_relaxed);
    // The counters run freely and wrap; their unsigned difference is still the number of waiting
    // requests, and the ring size divides 2^32, so slot numbers stay continuous across the wrap.
    if (written - m_read.load(std::memory_order_acquire) >= kRing) return false;
    m_ring[written % kRing] = request;
    // Release after the slot is filled: the mixing thread must not see the new count before the
    // request itself.
    m_written.store(written + 1, std::memory_order_release);
    return true;
}

bool AudioMixer::start(VoiceId id, const SoundData* sound, float gain, bool loop, double offset, double delay) {
    Request r;
    r.op = Op::Start;
    r.id = id;
    r.sound = sound;
    r.gain = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
    r.loop = loop;
    r.offset = std::isfinite(offset) && offset > 0.0 ? offset : 0.0;
    r.delayFrames = framesOf(delay);
    return push(r);
}

bool AudioMixer::pushFade(Op op, VoiceId id, int fadeFrames) {
    Request r;
    r.op = op;
    r.id = id;
    r.fadeFrames = fadeFrames;
    return push(r);
}

bool AudioMixer::stop(VoiceId id, double fade) { return pushFade(Op::Stop, id, fadeFramesOf(fade)); }

bool AudioMixer::pause(VoiceId id, double fade) { return pushFade(Op::Pause, id, fadeFramesOf(fade)); }

bool AudioMixer::resume(VoiceId id, double fade) {
    // Unlike stop and pause, a resume has no minimum ramp: a fade of 0 restores full level at
    // once.
    return pushFade(Op::Resume, id, static_cast<int>(std::min<int64_t>(framesOf(fade), 3600LL * kRate)));
}

AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    for (Voice& v : m_voices)
        if (v.id == id && id != 0) return &v;
    return nullptr;
}

// Ramps linearly from the present envelope, so a fade that interrupts another carries on from the
// level reached. From 1 to 0 over 96 frames the step is -1/96.
void AudioMixer::fadeTo(Voice& voice, float target, int frames, AfterFade after) {
    voice.after = after;
    if (frames <= 0) {
        voice.envelope = target;
        voice.fadeLeft = 0;
        voice.envelopeStep = 0.0f;
        return;
    }
    voice.fadeLeft = frames;
    voice.envelopeStep = (target - voice.envelope) / static_cast<float>(frames);
}

void AudioMixer::apply(const Request& r) {
    if (r.op == Op::Start) {
        const SoundData* s = r.sound;
        if (!s || s->frames() == 0 || s->rate <= 0 || r.id == 0) return;
        // A voice already using this id is replaced; otherwise the first free slot is taken.
        Voice* slot = find(r.id);
        for (Voice& v : m_voices)
            if (!slot && v.id == 0) slot = &v;
        if (!slot) {  // every voice busy: the one nearest its end makes room
            double best = 1e300;
            for (Voice& v : m_voices) {
                // Remaining mixed frames. Looping voices count as 1e299, so one is taken only when
                // no voice with an end is left to take.
                const double left = v.loop ? 1e299 : (static_cast<double>(v.sound->frames()) - v.position) / v.step;
                if (left < best) {
                    best = left;
                    slot = &v;
                }
            }
        }
        Voice v;
        v.id = r.id;
        v.sound = s;
        v.gain = r.gain;
        v.loop = r.loop;
        // A sound at 24000 frames per second advances 0.5 of its frames per mixed frame.
        v.step = static_cast<double>(s->rate) / kRate;
        v.position = r.offset * s->rate;
        const double n = static_cast<double>(s->frames());
        // An offset past the end drops a one-shot before any slot is overwritten; a loop wraps, so
        // 5 s into a 2 s sound starts at 1 s.
        if (v.position >= n) {
            if (!r.loop) return;
            v.position = std::fmod(v.position, n);
        }
        v.delay = r.delayFrames;
        *slot = v;
        return;
    }
    Voice* v = find(r.id);
    // The voice may have ended or lost its slot since the caller asked, so an unknown id is
    // ignored.
    if (!v) return;
    switch (r.op) {
        case Op::Stop:
            if (v->held || v->delay > 0) *v = Voice{};  // nothing of it is heard: gone at once
            else fadeTo(*v, 0.0f, r.fadeFrames, AfterFade::Free);
            break;
        case Op::Pause:
            if (v->held || v->after == AfterFade::Free) break;
            if (v->delay > 0) {  // still waiting: the wait is held as it is
                v->held = true;
                v->envelope = 0.0f;
                v->fadeLeft = 0;
                v->after = AfterFade::Nothing;
            } else {
                fadeTo(*v, 0.0f, r.fadeFrames, AfterFade::Hold);
            }
            break;
        case Op::Resume:
            // A voice that is fading out to be freed cannot be brought back.
            if (v->after == AfterFade::Free) break;
            // A held voice fades in from silence; one still fading towards its pause turns round
            // at its current level.
            if (v->held) {
                v->held = false;
                v->envelope = 0.0f;
            }
            fadeTo(*v, 1.0f, r.fadeFrames, AfterFade::Nothing);
            break;
        case Op::Start:
            break;
    }
}

bool AudioMixer::render(Voice& v, float* out, int frames) {
    const SoundData& s = *v.sound;
    const int64_t n = s.frames();
    const float* samples = s.samples.data();
    const bool stereo = s.channels == 2;
    for (int i = 0; i < frames; ++i) {
        if (v.held) return true;
        // The delay is counted down before the fade is touched, so a fade-in requested during the
        // wait begins with the sound.
        if (v.delay > 0) {
            --v.delay;
            continue;
        }
        if (v.fadeLeft > 0) {
            v.envelope += v.envelopeStep;
            if (--v.fadeLeft == 0) {
                // Sets the exact end value, discarding the rounding error of the summed steps.
                // Only a resume leaves Nothing pending, hence the 1.
                v.envelope = v.after == AfterFade::Nothing ? 1.0f : 0.0f;
                if (v.after == AfterFade::Free) return false;
                if (v.after == AfterFade::Hold) {
                    v.held = true;
                    v.after = AfterFade::Nothing;
                    return true;
                }
            }
        }
        // Linear interpolation between neighbouring frames: position 2.5 gives the mean of frames
        // 2 and 3. At the end a loop blends into frame 0, while a one-shot repeats its last frame.
        const int64_t at = static_cast<int64_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(at));
        int64_t next = at + 1;
        if (next >= n) next = v.loop ? 0 : at;
        float left, right;
        if (stereo) {
            left = samples[2 * at] + (samples[2 * next] - samples[2 * at]) * frac;
            right = samples[2 * at + 1] + (samples[2 * next + 1] - samples[2 * at + 1]) * frac;
        } else {
            left = right = samples[at] + (samples[next] - samples[at]) * frac;
        }
        const float g = v.gain * v.envelope;
        out[2 * i] += left * g;
        out[2 * i + 1] += right * g;
        v.position += v.step;
        if (v.position >= static_cast<double>(n)) {
            if (!v.loop) return false;
            // Subtracting the length rather than resetting to 0 keeps the fraction, so a loop does
            // not drift.
            v.position -= static_cast<double>(n);
        }
    }
    return true;
}

void AudioMixer::mix(float* out, int frames) {
    const uint32_t written = m_written.load(std::memory_order_acquire);
    uint32_t read = m_read.load(std::memory_order_relaxed);
    // Requests take effect at the start of this block, so their timing is as coarse as the block
    // length.
    for (; read != written; ++read) apply(m_ring[read % kRing]);
    // Hands the slots back to the requesting thread, after they have been read.
    m_read.store(read, std::memory_order_release);

    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    int active = 0;
    for (Voice& v : m_voices) {
        if (v.id == 0) continue;
        if (render(v, out, frames)) ++active;
        else v = Voice{};
    }
    // Voices are summed without scaling, so several loud ones can exceed the output range.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    m_active.store(active, std::memory_order_relaxed);
}

}  // namespace platform
