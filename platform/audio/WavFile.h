#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/SoundData.h"

namespace platform {

// RIFF WAVE files: 8, 16, 24 or 32-bit integer PCM and 32-bit float, mono or stereo, read;
// 16-bit PCM written.
class WavFile {
public:
    // The sound in `bytes`, or none with the reason in `error` (not a WAVE file, a format it
    // does not read, a chunk that runs past the end).
    static std::optional<SoundData> decode(std::string_view bytes, std::string* error = nullptr);
    // The sound as a 16-bit PCM WAVE file (samples beyond [-1, 1] are clipped).
    static std::string encode(const SoundData& sound);
};

}  // namespace platform
