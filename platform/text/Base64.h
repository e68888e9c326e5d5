#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // White space is skipped; anything else outside the alphabet, bad padding or a length that is
    // not a multiple of four gives none and an error text.
    static std::optional<std::string> decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace platform
