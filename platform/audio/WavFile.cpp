/*
 * Reads and writes WAVE files in memory. decode() walks the chunks until it has the samples,
 * checks the format as a whole, then converts each sample to a float in [-1, 1]; encode() writes
 * the plain 44-byte header and 16-bit PCM. Numbers are put together byte by byte in little-endian
 * order, so the result does not depend on the machine. The readers do no bounds checks: callers
 * make sure the bytes are there first.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

uint32_t u32(std::string_view b, size_t at) {
    // Through unsigned char, because a negative char would sign-extend and set the higher bits.
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}
uint16_t u16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::optional<SoundData> fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

std::optional<SoundData> WavFile::decode(std::string_view bytes, std::string* error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return fail(error, "not a RIFF WAVE file");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    // Stops at the first data chunk; whatever follows it is not looked at.
    while (at + 8 <= bytes.size() && !haveData) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = u32(bytes, at + 4);
        at += 8;
        // Compared with the bytes left rather than by adding to `at`, which could wrap where
        // size_t has 32 bits.
        if (size > bytes.size() - at) return fail(error, "a chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail(error, "the format chunk is too short");
            format = u16(bytes, at);
            channels = u16(bytes, at + 2);
            rate = u32(bytes, at + 4);
            bits = u16(bytes, at + 14);
            if (format == kExtensible) {
                // The extensible layout keeps the actual format code in the first two bytes of its
                // sub-format field, at offset 24, so 26 bytes are needed.
                if (size < 26) return fail(error, "the extensible format chunk is too short");
                format = u16(bytes, at + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(error, "the samples come before their format");
            data = bytes.substr(at, size);
            haveData = true;
        }
        // Chunks are padded to an even length that their size leaves out: a 5-byte chunk moves on
        // by 6.
        at += size + (size & 1u);
    }
    if (!haveFormat) return fail(error, "no format chunk");
    if (!haveData) return fail(error, "no data chunk");
    if (channels != 1 && channels != 2) return fail(error, "only mono and stereo are read");
    if (rate < 1000 || rate > 384000) return fail(error, "the sample rate is out of range");
    const bool integer = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!integer && !(format == kFloat && bits == 32)) return fail(error, "the sample format is not PCM or 32-bit float");
    // The format check above leaves a width of 1 to 4 bytes, so the divisions cannot be by zero.
    const size_t width = bits / 8u;
    const size_t count = data.size() / width;
    // 16-bit stereo with 6 bytes holds 3 samples, one and a half frames, and is refused. Empty
    // data passes as a sound without frames.
    if (count % channels != 0 || data.size() % width != 0) return fail(error, "the data ends inside a frame");

    SoundData sound;
    sound.rate = static_cast<int>(rate);
    sound.channels = channels;
    sound.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t p = i * width;
        float v = 0.0f;
        if (format == kFloat) {
            const uint32_t raw = u32(data, p);
            std::memcpy(&v, &raw, sizeof v);
            // Before the clamp, which would let a NaN through.
            if (!std::isfinite(v)) v = 0.0f;
            v = std::clamp(v, -1.0f, 1.0f);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes about
            // 0.992.
            v = (static_cast<float>(static_cast<unsigned char>(data[p])) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(u16(data, p))) / 32768.0f;
        } else if (bits == 24) {
            int32_t s = static_cast<int32_t>(static_cast<unsigned char>(data[p]) | static_cast<unsigned char>(data[p + 1]) << 8 |
                                             static_cast<unsigned char>(data[p + 2]) << 16);
            // Sign-extends by hand: 0xFFFFFF is 16777215, less 16777216 gives -1.
            if (s & 0x800000) s -= 0x1000000;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            // Divided as double, since a float cannot hold every 32-bit integer exactly.
            v = static_cast<float>(static_cast<int32_t>(u32(data, p)) / 2147483648.0);
        }
        sound.samples[i] = v;
    }
    return sound;
}

std::string WavFile::encode(const SoundData& sound) {
    // A default SoundData has 0 channels; it is written as mono to keep the header's frame size
    // above zero.
    const uint16_t channels = static_cast<uint16_t>(std::clamp(sound.channels, 1, 2));
    const uint32_t dataSize = static_cast<uint32_t>(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte head: 44 - 8 = 36 plus the samples.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, kPcm);
    put16(out, channels);
    put32(out, static_cast<uint32_t>(sound.rate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    put32(out, static_cast<uint32_t>(sound.rate) * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    for (float s : sound.samples) {
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps +1 inside int16_t. decode() divides by 32768, so a full-scale
        // sample comes back slightly below 1.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace platform
