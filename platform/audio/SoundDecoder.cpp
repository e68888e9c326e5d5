/*
 * Chooses a decoder by the first four bytes; every failure ends in one logged reason and a sound
 * with no frames.
 */
#include "platform/audio/SoundDecoder.h"

#include <string>

#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"
#include "platform/device/Log.h"

namespace platform {

SoundData SoundDecoder::decode(std::string_view bytes, std::string_view name) {
    std::string why;
    std::optional<SoundData> sound;
    // substr() stops at the end of `bytes`, so shorter input reaches the last branch.
    if (bytes.substr(0, 4) == "RIFF") sound = WavFile::decode(bytes, &why);
    else if (bytes.substr(0, 4) == "OggS") sound = OggFile::decode(bytes, &why);
    else why = "neither a WAVE nor an Ogg file";
    if (sound) return std::move(*sound);
    Log::error("Audio: cannot read the sound '" + std::string(name) + "': " + why + "; it stays silent");
    return {};
}

}  // namespace platform
