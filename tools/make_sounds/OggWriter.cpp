/*
 * Turns interleaved float samples into an Ogg Vorbis file held in a string. One pass of encode
 * sets up the libvorbis objects, puts the three Vorbis headers in the stream, then feeds samples
 * in chunks and moves each finished block through analysis, bitrate management and Ogg paging,
 * with append copying the pages to the output. The libvorbis states depend on one another, so they
 * are set up from info to block and cleared in reverse.
 */
#include "tools/make_sounds/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace tovanest::sounds {

namespace {

void append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string OggWriter::encode(const platform::SoundData& sound, float quality) {
    if (sound.frames() == 0 || (sound.channels != 1 && sound.channels != 2)) return {};
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x746F76);  // a fixed serial number: the same input, the same file

    std::string out;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing pushes the headers out at once, even on a part-filled page, because Vorbis wants
    // the first audio packet to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    const int64_t frames = sound.frames();
    constexpr int64_t kChunk = 4096;
    // The bound is <= so that one extra pass with n = 0 tells the encoder the stream has ended.
    // For 10000 frames the passes take 4096, 4096, 1808 and 0 frames; the last adds 1 to done,
    // which ends the loop.
    for (int64_t done = 0; done <= frames;) {
        const int64_t n = std::min(kChunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (int64_t i = 0; i < n; ++i)
                for (int c = 0; c < sound.channels; ++c)
                    buffer[c][i] = sound.samples[static_cast<size_t>((done + i) * sound.channels + c)];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0: the end of the stream
        done += n > 0 ? n : 1;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace tovanest::sounds
