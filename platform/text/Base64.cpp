/*
 * Converts between bytes and Base64 text by regrouping bits. encode() cuts three bytes into four
 * 6-bit indexes; decode() gathers 6-bit values and writes a byte as soon as eight bits are there.
 * A failed decode gives no value and, if the caller passed a string for it, a message.
 */
#include "platform/text/Base64.h"

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. '=' gives -1 like other foreign characters, which is how misplaced
// padding is refused.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::optional<std::string> fail(std::string* error, const char* message) {
    if (error) *error = message;
    return std::nullopt;
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make one 24-bit number: "Man" is 0x4D616E, cut into 19, 22, 5 and 46, which
        // is "TWFu".
        const uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Zero bits fill the second index: "M" gives 19 and 16, so "TQ==".
        const uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::decode(std::string_view text, std::string* error) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        symbols += c;
    }
    if (symbols.size() % 4 != 0) {
        return fail(error, "The input is not a valid Base-64 string: its length is not a multiple of 4.");
    }
    // At most two '=' are taken off; a third stays among the symbols and fails in valueOf().
    size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < symbols.size() - padding; ++i) {
        const int v = valueOf(symbols[i]);
        if (v < 0) return fail(error, "The input is not a valid Base-64 string: it contains a non-base 64 character or bad padding.");
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // Three symbols before one '=' carry 18 bits: two bytes are written and the last two bits
        // stay unused.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace platform
