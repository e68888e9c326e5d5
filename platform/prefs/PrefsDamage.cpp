#include "platform/prefs/PrefsDamage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The write-ahead log as SQLite writes it: a 32-byte header (magic, version, page size,
// checkpoint number, two salts, a checksum of the first 24 bytes), then frames of a 24-byte
// header (page number, the page count after the commit on a commit frame else 0, the two salts,
// a running checksum over the frame header's first 8 bytes and the page) and the page.
// Header numbers are big-endian; the checksum reads 32-bit words in the order the magic names.
constexpr uint32_t kMagicLittle = 0x377f0682;
constexpr uint32_t kMagicBig = 0x377f0683;
constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

uint32_t word(const std::string& bytes, size_t at, bool big) {
    if (big) return bigEndian(bytes, at);
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

struct Checksum {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    void add(const std::string& bytes, size_t at, size_t size, bool big) {
        for (size_t i = at; i + 8 <= at + size; i += 8) {
            s0 += word(bytes, i, big) + s1;
            s1 += word(bytes, i + 4, big) + s0;
        }
    }
};

bool readAll(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool PrefsDamage::LogLostCommits(const std::string& walPath) {
    std::string log;
    if (!readAll(walPath, log) || log.size() < kHeaderSize) return false;
    const uint32_t magic = bigEndian(log, 0);
    if (magic != kMagicLittle && magic != kMagicBig) return false;
    const bool big = magic == kMagicBig;
    const uint32_t pageSize = bigEndian(log, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    Checksum sum;
    sum.add(log, 0, 24, big);
    // A header torn by a kill while the log restarted: the frames behind it were all folded into
    // the file already, so nothing is lost (and nothing can be told).
    if (sum.s0 != bigEndian(log, 24) || sum.s1 != bigEndian(log, 28)) return false;
    const uint32_t salt1 = bigEndian(log, 16);
    const uint32_t salt2 = bigEndian(log, 20);

    const size_t frameSize = kFrameHeaderSize + pageSize;
    bool broken = false;
    for (size_t at = kHeaderSize; at + frameSize <= log.size(); at += frameSize) {
        const bool ours = bigEndian(log, at + 8) == salt1 && bigEndian(log, at + 12) == salt2;
        if (!broken) {
            if (ours) {
                Checksum next = sum;
                next.add(log, at, 8, big);
                next.add(log, at + kFrameHeaderSize, pageSize, big);
                if (next.s0 == bigEndian(log, at + 16) && next.s1 == bigEndian(log, at + 20)) {
                    sum = next;
                    continue;
                }
            }
            broken = true;  // SQLite reads the log no further than this
            continue;
        }
        // Frames are written in order, so a commit of this log behind the break was written
        // after the damaged frame had been: that commit, and the ones before it, are lost.
        if (ours && bigEndian(log, at + 4) != 0) return true;
    }
    return false;
}

PrefsDamage::Finding PrefsDamage::BeforeOpen(const std::string& path) {
    std::error_code ec;
    const std::string wal = path + "-wal";
    const bool walHolds = fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > kHeaderSize && !ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec && walHolds)
        return {"the file is empty while its write-ahead log holds writes", false};
    if (walHolds && LogLostCommits(wal)) return {"its write-ahead log lost committed writes behind a damaged frame", true};
    return {};
}

}  // namespace platform
