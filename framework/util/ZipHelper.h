#pragma once

#include <string>
#include <string_view>

namespace tovanest {

// Text carried as Base64 of a gzip stream (RFC 1952, deflate level 6), and the gzip step on raw
// bytes. Byte strings are held in std::string.
//
// Damaged input (malformed Base64, a broken gzip stream) is bad data, not a programming error:
// it is logged under "ZipHelper" and gives the empty result.
class ZipHelper {
public:
    ZipHelper() = delete;

    // Empty for empty input; otherwise the text's UTF-8 bytes compressed, as standard Base64
    // (RFC 4648 alphabet with padding, no line breaks).
    static std::string GZipCompressString(std::string_view rawString);
    // A complete gzip stream of the bytes.
    static std::string Compress(std::string_view rawData);
    // Empty for empty input; otherwise Base64-decoded, inflated and read as UTF-8 text.
    static std::string GZipDecompressString(std::string_view zippedString);
    // The bytes of a gzip stream, inflated.
    static std::string Decompress(std::string_view zippedData);
};

}  // namespace tovanest
