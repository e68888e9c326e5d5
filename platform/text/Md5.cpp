/*
 * Hashes a whole byte string in one OpenSSL call and can render the 16 bytes as text, the high
 * digit of each byte first.
 */
#include "platform/text/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {

std::array<uint8_t, 16> Md5::digest(std::string_view bytes) {
    std::array<uint8_t, 16> out{};
    unsigned int size = 0;
    // The reported size is tested too, so a digest of another length throws instead of being
    // returned.
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_md5(), nullptr) != 1 || size != out.size()) {
        throw std::runtime_error("OpenSSL MD5 digest failed");
    }
    return out;
}

std::string Md5::hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : digest(bytes)) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace platform
