/*
 * Packs bytes into one gzip member and unpacks one or more members back into a single string.
 * Compression does its work in one deflate call on a buffer sized beforehand, while decompression
 * inflates through a fixed chunk because the output size is not known in advance. Bad input comes
 * back as nullopt with a message set through fail, whereas a zlib failure while compressing
 * throws.
 */
#include "platform/text/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace platform {

namespace {

std::optional<std::string> fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::string Gzip::compress(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits + 16 asks zlib for a gzip wrapper; its default header has mtime 0, no name.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib deflateInit2 failed");
    }
    std::string out;
    // deflateBound gives the worst case for this stream, so a single Z_FINISH call can reach
    // Z_STREAM_END without a loop that grows the buffer.
    out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    // The zlib state is released before the result is tested, so the throw below does not leak it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib deflate did not finish");
    out.resize(written);
    return out;
}

std::optional<std::string> Gzip::decompress(std::string_view bytes, std::string* error) {
    if (bytes.empty()) return fail(error, "Not a gzip stream: the input is empty.");
    std::string out;
    size_t offset = 0;
    char chunk[16384];
    while (offset < bytes.size()) {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
        const size_t left = bytes.size() - offset;
        // Runs at the start of every member, so bytes after a finished member must open another
        // one; the offset only selects the message.
        if (left < 2 || in[0] != 0x1F || in[1] != 0x8B) {
            return fail(error, offset == 0 ? "Not a gzip stream: the magic number is missing."
                                           : "Damaged gzip stream: unexpected data after the end of the stream.");
        }
        z_stream stream{};
        if (inflateInit2(&stream, 15 + 16) != Z_OK) return fail(error, "zlib inflateInit2 failed.");
        stream.next_in = const_cast<Bytef*>(in);
        stream.avail_in = static_cast<uInt>(left);
        int result = Z_OK;
        while (result != Z_STREAM_END) {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) {
                // Z_BUF_ERROR means inflate could make no progress; as each call gets an empty
                // chunk to fill, the input must have run out.
                const std::string message = result == Z_BUF_ERROR ? "the stream is truncated"
                                            : stream.msg          ? stream.msg
                                                                  : "inflate failed";
                inflateEnd(&stream);
                return fail(error, "Damaged gzip stream: " + message + ".");
            }
            const size_t produced = sizeof chunk - stream.avail_out;
            // out holds the output of all members so far, so the limit covers their sum, and it is
            // tested before the append.
            if (out.size() + produced > MaxOutputBytes) {
                inflateEnd(&stream);
                return fail(error, "Gzip output exceeds the limit of 64 MiB.");
            }
            out.append(chunk, produced);
            if (result != Z_STREAM_END && stream.avail_in == 0 && produced == 0) {
                inflateEnd(&stream);
                return fail(error, "Damaged gzip stream: the stream is truncated.");
            }
        }
        // avail_in is what inflate left unread: with 100 bytes left and 40 unread, offset moves on
        // by 60 to the next member.
        offset += left - stream.avail_in;
        inflateEnd(&stream);
    }
    return out;
}

}  // namespace platform
