/*
 * Reads the literal parts of a pattern for a caller that walks it with its own position.
 * readLiteral decides by one character and leaves quotes to readQuoted. Both need pos inside
 * format, and change pos and the output only on success.
 */
#include "platform/text/FormatPatterns.h"

namespace platform {

int FormatPatterns::repeatCount(std::string_view format, std::size_t pos) {
    std::size_t n = 1;
    while (pos + n < format.size() && format[pos + n] == format[pos]) ++n;
    return static_cast<int>(n);
}

FormatPatterns::Literal FormatPatterns::readLiteral(std::string_view format, std::size_t& pos, std::string& out) {
    switch (format[pos]) {
        case '\'':
        case '"':
            return readQuoted(format, pos, out) ? Literal::Read : Literal::Malformed;
        case '\\':
            if (pos + 1 >= format.size()) return Literal::Malformed;
            out += format[pos + 1];
            pos += 2;
            return Literal::Read;
        case '%':
            if (pos + 1 >= format.size() || format[pos + 1] == '%') return Literal::Malformed;
            // Steps over the '%' alone, leaving the specifier for the caller to read.
            ++pos;
            return Literal::Read;
        default:
            return Literal::None;
    }
}

bool FormatPatterns::readQuoted(std::string_view format, std::size_t& pos, std::string& literal) {
    const char quote = format[pos];
    std::size_t i = pos + 1;
    // Collected apart so that an unclosed quote leaves literal untouched.
    std::string text;
    while (i < format.size() && format[i] != quote) {
        if (format[i] == '\\' && i + 1 < format.size()) ++i;
        text += format[i++];
    }
    if (i >= format.size()) return false;
    literal += text;
    pos = i + 1;
    return true;
}

}  // namespace platform
