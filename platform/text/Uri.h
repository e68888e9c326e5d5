#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Absolute URIs in their normalised, escaped form: the scheme and host lower-cased, a default port
// dropped, an empty http(s) path written as "/", and spaces, non-ASCII bytes (UTF-8), control
// characters and " < > \ ^ ` { | } percent-encoded. Existing %XX escapes are kept; a stray "%" is
// encoded as %25.
class Uri {
public:
    // The normalised URI, or none with the parser's message in `error`.
    static std::optional<std::string> tryCreate(std::string_view text, std::string* error = nullptr);
};

}  // namespace platform
