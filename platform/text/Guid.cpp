/*
 * Turns two 64-bit draws from one process-wide Mersenne Twister into GUID text, so either seed
 * call changes what every later newGuid returns.
 */
#include "platform/text/Guid.h"

#include <array>
#include <random>

namespace platform {

namespace {

std::mt19937_64& source() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void Guid::seed(uint64_t value) { source().seed(value); }

void Guid::seedFromEntropy() {
    std::random_device device;
    source().seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

std::string Guid::newGuid() {
    std::array<uint8_t, 16> bytes{};
    const uint64_t high = source()();
    const uint64_t low = source()();
    for (int i = 0; i < 8; ++i) {
        // Takes the top byte first: the shift is 56 for i = 0 and 0 for i = 7, so the text does
        // not depend on the machine's byte order.
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(high >> (56 - 8 * i));
        bytes[static_cast<size_t>(i + 8)] = static_cast<uint8_t>(low >> (56 - 8 * i));
    }
    // These two steps overwrite six random bits, which leaves 122, and make the third group begin
    // with 4 and the fourth with 8, 9, a or b.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

}  // namespace platform
