#pragma once

#include <string_view>

#include "platform/audio/SoundData.h"

namespace platform {

// Reads a sound file by what its bytes say it is (WAVE or Ogg Vorbis). A file it cannot read is
// a logged error naming `name` and a silent sound.
class SoundDecoder {
public:
    static SoundData decode(std::string_view bytes, std::string_view name);
};

}  // namespace platform
