#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The literal parts shared by the custom date and time-span patterns ("yyyy'-'MM", "hh\:mm",
// "%d"). The readers start at format[pos] and, on success, move pos past what they consumed.
class FormatPatterns {
public:
    enum class Literal {
        None,      // format[pos] is a specifier or a plain character: nothing was read
        Read,      // a literal part was appended to out
        Malformed  // an unclosed quote, a trailing backslash, a lone or doubled '%'
    };

    // How many times format[pos] repeats from pos on (at least 1).
    static int repeatCount(std::string_view format, std::size_t pos);

    // The literal syntax at format[pos]: a quoted text ('...' or "...", in which a backslash
    // escapes the next character), a backslash taking the next character as it is, or a '%'
    // that makes the following specifier stand alone ("%d"; it writes nothing).
    static Literal readLiteral(std::string_view format, std::size_t& pos, std::string& out);

    // A quoted text opened by format[pos] (' or "): appends its text to literal and moves past
    // the closing quote; false when the quote is never closed.
    static bool readQuoted(std::string_view format, std::size_t& pos, std::string& literal);
};

}  // namespace platform
