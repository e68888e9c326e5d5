#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// gzip streams (RFC 1952) through zlib: deflate level 6, no file name, modification time 0.
class Gzip {
public:
    static constexpr size_t MaxOutputBytes = size_t{64} * 1024 * 1024;

    static std::string compress(std::string_view bytes);
    // Inflates one or more concatenated members. Damaged, truncated or empty input, trailing
    // garbage and output beyond MaxOutputBytes give none and an error text.
    static std::optional<std::string> decompress(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace platform
