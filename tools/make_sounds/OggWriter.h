#pragma once

#include <string>

#include "platform/audio/SoundData.h"

namespace tovanest::sounds {

// Writes sounds as Ogg Vorbis (libvorbisenc). The same sound gives the same bytes.
class OggWriter {
public:
    // The file's bytes, or empty when the encoder refuses the sound (no frames, a rate or
    // channel count it cannot take).
    static std::string encode(const platform::SoundData& sound, float quality = 0.4f);
};

}  // namespace tovanest::sounds
