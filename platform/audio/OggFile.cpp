/*
 * Decodes a whole Ogg Vorbis file held in memory to interleaved float samples. The page structure
 * is walked first, without libvorbisfile, to refuse truncated files; then the library pulls bytes
 * through the Reader callbacks and hands back blocks of samples. The frame count is compared with
 * the library's total at the end, so a partly decoded sound is never returned.
 */
#include "platform/audio/OggFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// libvorbisfile reads the file from memory through these.
struct Reader {
    // A view only: the caller's bytes must stay alive until decoding is over.
    std::string_view bytes;
    size_t at = 0;
};

// Behaves like fread: near the end it copies what is left and returns the number of whole items, 0
// at the end. The subtraction cannot wrap because `at` never passes the size.
size_t readBytes(void* to, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, r->bytes.size() - r->at);
    std::memcpy(to, r->bytes.data() + r->at, n);
    r->at += n;
    return size == 0 ? 0 : n / size;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                     : static_cast<ogg_int64_t>(r->bytes.size());
    const ogg_int64_t to = base + offset;
    // The position just past the last byte is allowed, since seeking to the end is how the file's
    // length is found. A refused seek leaves `at` unchanged.
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<size_t>(to);
    return 0;
}

long tellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

// True when the stream's pages run whole to the end and the last one ends the stream: a file cut
// short at a page boundary would otherwise read as a shorter sound.
bool wholeToTheEnd(std::string_view bytes) {
    size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        // A page header has 27 fixed bytes, followed by a table with one length byte per segment;
        // the body is as long as their sum. Two segments of 255 and 10 make a body of 265 and a
        // page of 27 + 2 + 265 = 294 bytes.
        if (bytes.size() - at < 27 || bytes.substr(at, 4) != "OggS") return false;
        const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (bytes.size() - at < 27 + segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(bytes[at + 27 + i]);
        if (bytes.size() - at - 27 - segments < body) return false;
        // Overwritten by each page, so the last page decides; 0x04 is the end-of-stream flag.
        // Empty input has no page and gives false.
        ended = (static_cast<unsigned char>(bytes[at + 5]) & 0x04) != 0;
        at += 27 + segments + body;
    }
    return ended;
}

}  // namespace

std::optional<SoundData> OggFile::decode(std::string_view bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<SoundData> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!wholeToTheEnd(bytes)) return fail("the Ogg stream is cut short or damaged");
    Reader reader{bytes};
    OggVorbis_File file;
    // No close callback, as the memory belongs to the caller; ov_clear() then frees only the
    // library's own state.
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate < 1000 || info->rate > 384000) {
        ov_clear(&file);
        return fail("only mono and stereo Vorbis at 1 to 384 kHz are read");
    }
    SoundData sound;
    sound.rate = static_cast<int>(info->rate);
    sound.channels = info->channels;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is negative when the library cannot tell it; the samples then grow as they are
    // read.
    if (total > 0) sound.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(sound.channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) break;
        // Gaps in the data are reported as negative values too, and they fail the whole decode.
        if (n < 0) {
            ov_clear(&file);
            return fail("the Vorbis stream is damaged");
        }
        // The library gives one array per channel, interleaved here. Lossy decoding can overshoot
        // full scale, hence the clamp to the range SoundData promises.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < sound.channels; ++c) sound.samples.push_back(std::clamp(pcm[c][i], -1.0f, 1.0f));
    }
    ov_clear(&file);
    if (total >= 0 && sound.frames() != total) return fail("the Vorbis stream is cut short");
    return sound;
}

}  // namespace platform
