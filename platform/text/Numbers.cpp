/*
 * Reads integers, floating-point numbers and Booleans from text, and converts to or computes in
 * int32 with a defined result when the value does not fit. The number readers share one path: the
 * text is trimmed, parseInteger or parseFloating returns a ParseStatus, and the public function
 * turns that into false or, through raise, into an exception. Results are written only on the way
 * to Ok, which lets tryParseFloat and tryParseDouble pass the caller's variable straight down.
 * Floats use the double reader and are then narrowed, so both accept the same spellings.
 */
#include "platform/text/Numbers.h"

#include "platform/text/FormatError.h"
#include "platform/text/OverflowError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

const char* const kBadFormat = "Input string was not in a correct format.";

enum class ParseStatus { Ok, Format, Overflow };

// Space plus the five control characters from tab to carriage return, whatever the C locale says.
bool isNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trailing NUL characters go together with white space, in any mix, but a leading NUL stays and
// later fails as a bad character.
std::string_view trimNumber(std::string_view text) {
    while (!text.empty() && isNumberSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && (isNumberSpace(text.back()) || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

ParseStatus parseInteger(std::string_view text, int64_t minValue, int64_t maxValue, int64_t& result) {
    text = trimNumber(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A lone sign ends up here as well as blank text; white space after a sign is not trimmed and
    // fails in the loop.
    if (text.empty()) return ParseStatus::Format;
    // Accumulate the magnitude as unsigned so the most negative value reads too.
    const uint64_t limit = negative ? static_cast<uint64_t>(-(minValue + 1)) + 1 : static_cast<uint64_t>(maxValue);
    uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') return ParseStatus::Format;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests magnitude * 10 + digit <= limit without overflowing. For int32 the text 2147483648
        // reaches magnitude 214748364 with digit 8. Positive, (2147483647 - 8) / 10 is 214748363,
        // so it overflows; negative, the limit is one higher and gives 214748364, so it fits.
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;  // keep scanning: a later bad character is still a format error
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow) return ParseStatus::Overflow;
    // Negating as unsigned is needed for the minimum int64, whose magnitude 2^63 has no positive
    // int64.
    result = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return ParseStatus::Ok;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // An empty prefix must not match: an empty group separator would otherwise match again and
    // again in the digit loop without advancing pos.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// Rewrites the culture's spelling into the plain form std::from_chars reads, then converts that.
// With a comma for groups and a point for decimals, -1,234.50e2 becomes -1234.50e2.
ParseStatus parseFloating(std::string_view text, const Culture& c, double& result) {
    text = trimNumber(text);
    // The symbols are compared whole and case-sensitively before a sign is taken off, since they
    // may begin with one themselves.
    if (text == c.nanSymbol) {
        result = std::numeric_limits<double>::quiet_NaN();
        return ParseStatus::Ok;
    }
    if (text == c.positiveInfinitySymbol || text == "+" + c.positiveInfinitySymbol) {
        result = std::numeric_limits<double>::infinity();
        return ParseStatus::Ok;
    }
    if (text == c.negativeInfinitySymbol) {
        result = -std::numeric_limits<double>::infinity();
        return ParseStatus::Ok;
    }
    std::string clean;
    size_t pos = 0;
    if (startsWith(text, c.negativeSign)) {
        clean += '-';
        pos = c.negativeSign.size();
    } else if (startsWith(text, c.positiveSign)) {
        // The plus is skipped rather than copied because from_chars rejects a leading one.
        pos = c.positiveSign.size();
    }
    int integerDigits = 0;
    int mantissaDigits = 0;
    bool seenDecimal = false;
    while (pos < text.size()) {
        const char ch = text[pos];
        if (ch >= '0' && ch <= '9') {
            clean += ch;
            ++mantissaDigits;
            if (!seenDecimal) ++integerDigits;
            ++pos;
        } else if (!seenDecimal && startsWith(text.substr(pos), c.decimalSeparator)) {
            // The decimal separator is tried before the group separator, so it wins if a culture
            // uses the same text for both.
            clean += '.';
            seenDecimal = true;
            pos += c.decimalSeparator.size();
        } else if (!seenDecimal && integerDigits > 0 && startsWith(text.substr(pos), c.groupSeparator)) {
            // Group sizes are not checked, so 1,2,3 reads as 123 where the comma groups. A group
            // separator before the first digit or after the decimal separator ends the scan and
            // becomes a format error.
            pos += c.groupSeparator.size();
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return ParseStatus::Format;
    long exponentValue = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t e = pos + 1;
        std::string exponent = "e";
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) exponent += text[e++];
        const size_t digitsStart = e;
        while (e < text.size() && text[e] >= '0' && text[e] <= '9') exponent += text[e++];
        // The exponent needs at least one digit, so 1e and 1e+ are format errors.
        if (e == digitsStart) return ParseStatus::Format;
        clean += exponent;
        exponentValue = std::strtol(exponent.c_str() + 1, nullptr, 10);
        pos = e;
    }
    if (pos != text.size()) return ParseStatus::Format;

    double value = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (end != clean.data() + clean.size() && error == std::errc()) return ParseStatus::Format;
    // from_chars reports too large and too small with the same code, so the integer digits plus
    // the exponent tell them apart: 1e400 gives 401 and overflows, 1e-400 gives -399 and becomes
    // zero.
    if (error == std::errc::result_out_of_range) {
        // Tiny values read as (signed) zero; huge ones overflow.
        if (static_cast<long>(integerDigits) + exponentValue > 0) return ParseStatus::Overflow;
        value = clean[0] == '-' ? -0.0 : 0.0;
    } else if (error != std::errc()) {
        return ParseStatus::Format;
    }
    result = value;
    return ParseStatus::Ok;
}

// typeName carries its article, as in "an Int32", because it is pasted into the message. Any
// status but Overflow throws FormatError, so callers must rule out Ok first.
[[noreturn]] void raise(ParseStatus status, const char* typeName) {
    if (status == ParseStatus::Overflow) {
        throw OverflowError(std::string("Value was either too large or too small for ") + typeName + ".");
    }
    throw FormatError(kBadFormat);
}

}  // namespace

bool tryParseInt32(std::string_view text, int32_t& result) {
    int64_t value = 0;
    if (parseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value) !=
        ParseStatus::Ok) {
        return false;
    }
    result = static_cast<int32_t>(value);
    return true;
}

int32_t parseInt32(std::string_view text) {
    int64_t value = 0;
    const ParseStatus status =
        parseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value);
    if (status != ParseStatus::Ok) raise(status, "an Int32");
    return static_cast<int32_t>(value);
}

bool tryParseInt64(std::string_view text, int64_t& result) {
    int64_t value = 0;
    if (parseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value) !=
        ParseStatus::Ok) {
        return false;
    }
    result = value;
    return true;
}

int64_t parseInt64(std::string_view text) {
    int64_t value = 0;
    const ParseStatus status =
        parseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
    if (status != ParseStatus::Ok) raise(status, "an Int64");
    return value;
}

namespace {
// A float is read as a double and then narrowed; a finite text that narrows to infinity overflows.
ParseStatus parseSingle(std::string_view text, const Culture& culture, float& result) {
    double value = 0;
    const ParseStatus status = parseFloating(text, culture, value);
    if (status != ParseStatus::Ok) return status;
    const float narrowed = static_cast<float>(value);
    // 1e39 is finite as a double but infinite as a float, so it overflows, while a text that
    // spells infinity was infinite already and passes.
    if (std::isinf(narrowed) && !std::isinf(value)) return ParseStatus::Overflow;
    result = narrowed;
    return ParseStatus::Ok;
}
}  // namespace

bool tryParseFloat(std::string_view text, float& result, const Culture& culture) {
    return parseSingle(text, culture, result) == ParseStatus::Ok;
}

float parseFloat(std::string_view text, const Culture& culture) {
    float value = 0;
    const ParseStatus status = parseSingle(text, culture, value);
    if (status != ParseStatus::Ok) raise(status, "a Single");
    return value;
}

bool tryParseDouble(std::string_view text, double& result, const Culture& culture) {
    return parseFloating(text, culture, result) == ParseStatus::Ok;
}

double parseDouble(std::string_view text, const Culture& culture) {
    double value = 0;
    const ParseStatus status = parseFloating(text, culture, value);
    if (status != ParseStatus::Ok) raise(status, "a Double");
    return value;
}

bool tryParseBool(std::string_view text, bool& result) {
    text = trimNumber(text);
    // Only text is folded, and only its ASCII letters, so word must be given in lower case.
    auto equalsIgnoreCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoreCase("true")) {
        result = true;
        return true;
    }
    if (equalsIgnoreCase("false")) {
        result = false;
        return true;
    }
    return false;
}

bool parseBool(std::string_view text) {
    bool value = false;
    if (!tryParseBool(text, value)) throw FormatError("String was not recognized as a valid Boolean.");
    return value;
}

int32_t toInt32(double value) {
    // The range test must come before the cast, which is undefined for values that do not fit.
    // Both bounds are exact doubles: 2147483647.9 passes and truncates to 2147483647.
    if (std::isnan(value) || value >= 2147483648.0 || value < -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Widening a float to double is exact, so the same bounds serve.
int32_t toInt32(float value) { return toInt32(static_cast<double>(value)); }

namespace wrapping {
// Unsigned arithmetic wraps modulo 2^32 where signed overflow is undefined: 2147483647 + 1 gives
// -2147483648.
int32_t add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// The low 32 bits of a product are the same for signed and unsigned factors, so -1 * 5 still gives
// -5, and 65536 * 65536 gives 0.
int32_t mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
}  // namespace wrapping

}  // namespace platform
