/*
 * Builds a mono sound by adding enveloped waveforms and filtered noise into one float buffer. tone
 * is a glide between equal pitches; glide and noise compute their frames one by one and hand them
 * to add, the one place that bounds or wraps the position. Overlapping parts are summed and may go
 * beyond 1, so normalise belongs after the last of them.
 */
#include "tools/make_sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace tovanest::sounds {

namespace {

constexpr double kTau = 6.283185307179586;

}  // namespace

// The buffer has at least one frame, so the modulo in add never divides by zero.
Synth::Synth(int rate, double seconds, bool wrap)
    : m_rate(rate), m_wrap(wrap), m_samples(static_cast<size_t>(std::max(1.0, std::round(seconds * rate))), 0.0f) {}

// With wrap, frame 352810 of a 352800-frame loop lands on frame 10; without it, a frame outside
// the buffer is dropped.
void Synth::add(int64_t frame, float value) {
    const int64_t n = static_cast<int64_t>(m_samples.size());
    if (m_wrap) frame %= n;
    if (frame >= 0 && frame < n) m_samples[static_cast<size_t>(frame)] += value;
}

double Synth::wave(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Triangle: return 1.0 - 4.0 * std::fabs(p - 0.5);
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0.0;
}

void Synth::tone(double start, double length, double hz, float amp, Wave w, double decay) {
    glide(start, length, hz, hz, amp, w, decay);
}

void Synth::glide(double start, double length, double fromHz, double toHz, float amp, Wave w, double decay) {
    const int64_t first = static_cast<int64_t>(std::round(start * m_rate));
    const int64_t count = static_cast<int64_t>(std::round(length * m_rate));
    const double attack = std::min(0.005, length / 4.0) * m_rate;
    double phase = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        const double hz = fromHz + (toHz - fromHz) * t;
        // Summing the phase step by step keeps the wave continuous while the pitch moves; taking
        // it as hz times the elapsed time would overshoot the target pitch.
        phase += hz / m_rate;
        const double rise = attack > 0.0 ? std::min(1.0, static_cast<double>(i) / attack) : 1.0;
        const double fall = std::exp(-decay * t) * (1.0 - t);  // reaches silence at the end
        add(first + i, static_cast<float>(amp * rise * fall * wave(w, phase)));
    }
}

void Synth::noise(double start, double length, float amp, double cutoffHz, uint32_t seed) {
    const int64_t first = static_cast<int64_t>(std::round(start * m_rate));
    const int64_t count = static_cast<int64_t>(std::round(length * m_rate));
    const double a = 1.0 - std::exp(-kTau * cutoffHz / m_rate);  // one-pole low-pass
    // An xorshift generator never leaves zero, so a zero seed is swapped for a nonzero constant.
    uint32_t x = seed ? seed : 0x9E3779B9u;
    double low = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Maps the 32-bit state to the range -1 to 1: 0x80000000 gives 0.
        const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
        low += a * (white - low);
        const double t = static_cast<double>(i) / static_cast<double>(count);
        const double rise = std::min(1.0, static_cast<double>(i) / (0.002 * m_rate));
        add(first + i, static_cast<float>(amp * rise * std::exp(-5.0 * t) * (1.0 - t) * low * 2.0));
    }
}

void Synth::normalise(float peak) {
    float loudest = 0.0f;
    for (float s : m_samples) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer has no peak to scale, and the division below would be by zero.
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& s : m_samples) s *= k;
}

}  // namespace tovanest::sounds
