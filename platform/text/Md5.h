#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// MD5 digests (OpenSSL EVP).
class Md5 {
public:
    static std::array<uint8_t, 16> digest(std::string_view bytes);
    // 32 lower-case hex digits.
    static std::string hex(std::string_view bytes);
};

}  // namespace platform
