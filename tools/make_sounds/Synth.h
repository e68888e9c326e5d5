#pragma once

#include <cstdint>
#include <vector>

namespace tovanest::sounds {

// A mono sound being built from tones and noise, at `rate` frames per second. Every part is
// added into the buffer; with `wrap` a part that runs past the end goes on at the start, so a
// loop has no seam.
class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    Synth(int rate, double seconds, bool wrap = false);

    // A note from `start` for `length` seconds: a 5 ms attack, then a decay to silence at its
    // end (`decay` 0: linear; the higher, the sooner it falls).
    void tone(double start, double length, double hz, float amp, Wave wave = Wave::Sine, double decay = 4.0);
    // A note gliding from `fromHz` to `toHz`.
    void glide(double start, double length, double fromHz, double toHz, float amp, Wave wave = Wave::Sine,
               double decay = 4.0);
    // Noise from `start` (seeded: the same seed, the same noise), low-passed at `cutoffHz`.
    void noise(double start, double length, float amp, double cutoffHz, uint32_t seed);
    // Scales the whole sound so its loudest sample is `peak`.
    void normalise(float peak);

    int rate() const { return m_rate; }
    const std::vector<float>& samples() const { return m_samples; }

private:
    void add(int64_t frame, float value);
    static double wave(Wave wave, double phase);

    int m_rate;
    bool m_wrap;
    std::vector<float> m_samples;
};

}  // namespace tovanest::sounds
