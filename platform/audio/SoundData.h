#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Decoded sound: interleaved samples in [-1, 1] at `rate` frames per second, `channels` (1 or
// 2) samples per frame. No frames is a silent sound.
struct SoundData {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

}  // namespace platform
