#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/SoundData.h"

namespace platform {

// Ogg Vorbis files, read from memory with libvorbisfile (mono or stereo).
class OggFile {
public:
    // The sound in `bytes`, or none with the reason in `error`: not Vorbis, damaged, or cut
    // short (the pages do not run whole up to one that ends the stream).
    static std::optional<SoundData> decode(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace platform
