/*
 * Turns typed arguments into text by .NET-style format strings. formatArgs walks the composite
 * string and passes the format of each placeholder to FormatArg::toString, which picks a formatter
 * by the argument's type. Numbers first become a Number, decimal digits with a scale, and are then
 * laid out by formatStandard for a letter with a precision or by customFormat for a digit pattern.
 * Rounding has to come before layout, because the layout helpers copy digits and pad with zeros
 * but do not round. Nothing is kept between calls, and malformed strings end in a FormatError.
 */
#include "platform/text/Format.h"

#include "platform/text/FormatError.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

const char* const kBadFormat = "Input string was not in a correct format.";
const char* const kBadSpecifier = "Format specifier was invalid.";
const char* const kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
// The sign takes several bytes, so customFormat matches it as a substring in its default branch
// instead of as a case label.
const std::string_view kPerMille = "\xE2\x80\xB0";

// A decimal number as .NET's formatter sees it: value = 0.d1d2d3... x 10^scale. Digits carry no
// trailing zeros; no digits at all means zero.
struct Number {
    // Most significant digit first. 1200 is held as "12" with scale 4, and 0.05 as "5" with scale
    // -1.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// Selects the default digit count of 'G' and limits 'D' to integers.
enum class Kind { Integer, Float, Double };

Number fromInteger(uint64_t magnitude, bool negative) {
    Number n;
    // Zero keeps the empty form with scale 0 and no sign, which later tests of digits.empty() rely
    // on.
    if (magnitude == 0) return n;
    n.digits = std::to_string(magnitude);
    // The scale must be taken before the trailing zeros go: 1200 has scale 4, but its remaining
    // "12" would give 2.
    n.scale = static_cast<int>(n.digits.size());
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    n.negative = negative;
    return n;
}

// The value rounded to `precision` significant digits (the 15-digit double / 7-digit float form).
Number fromDouble(double value, int precision) {
    Number n;
    // Negative zero compares equal to zero as well, so it prints without a sign.
    if (value == 0) return n;
    n.negative = value < 0;
    char buffer[64];
    // "%e" writes one digit before the point, hence precision - 1 after it. 1234.5 at 15 digits
    // gives "1.23450000000000e+03"; the loop below keeps only the digits, so it does not matter
    // which decimal point the C locale writes.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    const char* p = buffer;
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9') n.digits += *p;
        ++p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // printf has one digit before the point and Number has none, so the exponent grows by one:
    // 1234.5 has exponent 3 and scale 4.
    n.scale = exponent + 1;
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
    return n;
}

// Keeps `pos` digits, rounding half away from zero on the decimal digits; a result of zero loses
// its sign.
void roundNumber(Number& n, int pos) {
    std::string& d = n.digits;
    // i becomes the count of digits to keep. It stops at the digits present, and a zero or
    // negative pos leaves it at 0.
    int i = 0;
    while (i < pos && i < static_cast<int>(d.size())) ++i;
    // Only the first dropped digit decides. i == pos also keeps a negative pos from rounding up:
    // with two decimals 0.006 has pos 0 and becomes 0.01, while 0.0006 has pos -1 and becomes
    // zero.
    if (i == pos && i < static_cast<int>(d.size()) && d[static_cast<size_t>(i)] >= '5') {
        while (i > 0 && d[static_cast<size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            d[static_cast<size_t>(i - 1)]++;
        } else {
            // Each kept digit was a 9, or none was kept, so the carry makes a new leading digit:
            // 9.99 cut to two digits becomes "1" with scale 2, which is 10.
            n.scale++;
            d = "1";
            i = 1;
        }
    } else {
        while (i > 0 && d[static_cast<size_t>(i - 1)] == '0') --i;
    }
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    d.resize(static_cast<size_t>(i));
}

// Past the stored digits this returns '0' without moving index. That restores stripped trailing
// zeros and fills a precision larger than the digits at hand.
char digitAt(const Number& n, size_t& index) { return index < n.digits.size() ? n.digits[index++] : '0'; }

// pos counts the digits still to write, this one included, so a separator follows when the rest is
// a whole number of groups: in 1234567 the first comma comes at pos 7, with 6 digits left.
// groupSize is a divisor here and must not be zero.
void appendGrouped(std::string& out, const Number& n, size_t& index, int integerDigits, const Culture& c) {
    for (int pos = integerDigits; pos > 0; --pos) {
        out += digitAt(n, index);
        if (pos > 1 && (pos - 1) % c.groupSize == 0) out += c.groupSeparator;
    }
}

// Fixed-point body (no sign): integer part, optionally grouped, then `decimals` digits.
std::string formatFixed(const Number& n, int decimals, bool grouped, const Culture& c) {
    // The caller must already have rounded n to scale + decimals digits, since further digits are
    // simply not written.
    std::string out;
    size_t index = 0;
    int digPos = n.scale;
    if (digPos > 0) {
        if (grouped) {
            appendGrouped(out, n, index, digPos, c);
        } else {
            for (; digPos > 0; --digPos) out += digitAt(n, index);
        }
        digPos = 0;
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += c.decimalSeparator;
        // A negative scale is the number of zeros between the point and the first digit. 0.05 with
        // three decimals has scale -1, so one zero is written, then "5" and a filler "0", giving
        // 0.050.
        if (digPos < 0) {
            // The cap keeps a very small value from writing more zeros than the decimals asked
            // for.
            const int zeroes = std::min(-digPos, decimals);
            out.append(static_cast<size_t>(zeroes), '0');
            decimals -= zeroes;
        }
        for (; decimals > 0; --decimals) out += digitAt(n, index);
    }
    return out;
}

void appendExponent(std::string& out, int exponent, char letter, int minDigits, bool positiveSign, const Culture& c) {
    out += letter;
    if (exponent < 0) {
        out += c.negativeSign;
        exponent = -exponent;
    } else if (positiveSign) {
        out += c.positiveSign;
    }
    std::string digits = std::to_string(exponent);
    // minDigits only pads: exponent 5 with minimum 3 gives "005", and a longer exponent is written
    // whole.
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

std::string formatScientific(const Number& n, int maxDigits, char letter, const Culture& c) {
    std::string out;
    size_t index = 0;
    out += digitAt(n, index);
    // maxDigits counts significant digits, so 1 means no decimals and no separator.
    if (maxDigits != 1) out += c.decimalSeparator;
    while (--maxDigits > 0) out += digitAt(n, index);
    // One digit stands before the point, so 1234 with scale 4 gets E+003. Zero has scale 0 and
    // would come out as -1, so its exponent is set to 0.
    appendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true, c);
    return out;
}

std::string formatGeneral(const Number& n, int maxDigits, char letter, const Culture& c) {
    std::string out;
    int digPos = n.scale;
    bool scientific = false;
    // Scientific form is used when the integer part needs more than maxDigits digits or the value
    // is below 0.0001. 0.0001 has scale -3 and stays fixed; 0.00001 has scale -4 and becomes
    // 1E-05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t index = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) out += digitAt(n, index);
    } else {
        out += '0';
    }
    // The separator appears only if something follows it. As trailing zeros are already stripped,
    // 2.50 prints as 2.5 and 2 has no point.
    if (index < n.digits.size() || digPos < 0) {
        out += c.decimalSeparator;
        for (; digPos < 0; ++digPos) out += '0';
        while (index < n.digits.size()) out += n.digits[index++];
    }
    if (scientific) appendExponent(out, n.scale - 1, letter, 2, true, c);
    return out;
}

std::string integerText(const Number& n) {
    if (n.digits.empty()) return "0";
    std::string out = n.digits;
    // Puts back the zeros that fromInteger stripped. This holds for integers only, where scale is
    // at least the digit count; for a fraction the unsigned subtraction would wrap.
    out.append(static_cast<size_t>(n.scale) - n.digits.size(), '0');
    return out;
}

// body is the magnitude alone. The sign is part of the pattern, and in the default negative form
// parentheses take its place.
std::string currency(const std::string& body, bool negative, const Culture& c) {
    const std::string& s = c.currencySymbol;
    if (!negative) {
        switch (c.currencyPositivePattern) {
            case 1: return body + s;
            case 2: return s + " " + body;
            case 3: return body + " " + s;
            default: return s + body;
        }
    }
    switch (c.currencyNegativePattern) {
        case 1: return c.negativeSign + s + body;
        case 5: return c.negativeSign + body + s;
        case 8: return c.negativeSign + body + " " + s;
        default: return "(" + s + body + ")";
    }
}

// Parses "X", "F2", "D10" ...; false for a custom pattern.
bool standardSpec(std::string_view spec, char& letter, int& precision) {
    if (spec.empty()) {
        letter = 'G';
        // -1 stands for "no precision given" and lets each specifier choose its own default,
        // unlike an explicit 0.
        precision = -1;
        return true;
    }
    const char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // At most two digits may follow the letter, which bounds the precision to 99. Anything longer,
    // such as "F100", is treated as a custom pattern.
    if (spec.size() > 3) return false;
    int value = 0;
    for (size_t i = 1; i < spec.size(); ++i) {
        if (spec[i] < '0' || spec[i] > '9') return false;
        value = value * 10 + (spec[i] - '0');
    }
    letter = c;
    precision = spec.size() > 1 ? value : -1;
    return true;
}

// ---- custom numeric patterns ("0.00", "#,##0", "00%", "0.###E+0", "pos;neg;zero") ----

std::vector<std::string_view> splitSections(std::string_view format) {
    // The sections are views into format, so they must not outlive it.
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            const size_t end = format.find(c, i + 1);
            // A ';' inside quotes or after a backslash does not split. An unclosed quote runs to
            // the end of the pattern.
            i = end == std::string_view::npos ? format.size() - 1 : end;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so there is at least one section and "0;" gives
    // two.
    sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

std::string customFormat(const Number& original, std::string_view fullFormat, const Culture& c) {
    const std::vector<std::string_view> sections = splitSections(fullFormat);
    size_t sectionIndex = 0;
    const bool zero = original.digits.empty();
    // Zero takes the third section and a negative value the second. If that section is absent or
    // empty, the first one serves.
    if (zero) {
        if (sections.size() >= 3 && !sections[2].empty()) sectionIndex = 2;
    } else if (original.negative && sections.size() >= 2 && !sections[1].empty()) {
        sectionIndex = 1;
    }

    Number number;
    std::string_view section;
    int digitCount = 0, decimalPos = -1, firstDigit = 0, lastDigit = 0;
    bool scientific = false, thousandSeps = false;
    // Scans the section to count its placeholders, then rounds to fit. If rounding leaves zero,
    // the scan starts again with the zero section and the original number: -0.4 with "0;(0);nil"
    // rounds to zero under "(0)" and prints "nil". This can happen once only, as sectionIndex is
    // then 2.
    for (;;) {
        number = original;
        section = sections[sectionIndex];
        digitCount = 0;
        decimalPos = -1;
        // A marker for "no '0' seen". Otherwise firstDigit is the index of the first '0'
        // placeholder, and lastDigit is one past the last.
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandSeps = false;
        int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
        for (size_t i = 0; i < section.size(); ++i) {
            const char ch = section[i];
            switch (ch) {
                case '#': ++digitCount; break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma matters only after a placeholder and before the point. Adjacent
                    // commas are counted together; a comma at a new position shows that the
                    // earlier one stood between digits, so grouping is on.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%': scaleAdjust += 2; break;
                case '\'':
                case '"': {
                    const size_t end = section.find(ch, i + 1);
                    i = end == std::string_view::npos ? section.size() : end;
                    break;
                }
                case '\\': ++i; break;
                case 'E':
                case 'e':
                    // 'E' starts an exponent only if a '0' follows, directly or after a sign. Its
                    // zeros are skipped here so that they are not counted as digit placeholders.
                    if ((i + 1 < section.size() && section[i + 1] == '0') ||
                        (i + 2 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-') && section[i + 2] == '0')) {
                        ++i;
                        while (i + 1 < section.size() && section[i + 1] == '0') ++i;
                        scientific = true;
                    }
                    break;
                default:
                    if (section.substr(i, kPerMille.size()) == kPerMille) {
                        scaleAdjust += 3;
                        i += kPerMille.size() - 1;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas directly before the point, or at the end of the digits, divide by 1000 each:
            // "0,," lowers the scale by 6 and shows 1234567 as 1. In "#,##0" the comma lies
            // further left and means grouping.
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            // Scientific form keeps one digit per placeholder. Otherwise it is the integer digits
            // plus the decimal placeholders: 12.345 with "0.00" gives 2 + 3 - 1 = 4 digits, so
            // 12.35.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            roundNumber(number, pos);
            if (number.digits.empty() && sectionIndex != 2 && sections.size() >= 3 && !sections[2].empty()) {
                sectionIndex = 2;
                continue;
            }
        } else {
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // Both bounds are now measured from the point, as digPos is. "00.0#" gives firstDigit 2 and
    // lastDigit -1: zeros are forced for two integer places and one decimal, so 5 prints as 05.0.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        digPos = number.scale > decimalPos ? number.scale : decimalPos;
        // Positive means more integer digits than placeholders, negative means placeholders with
        // no digit to show. Scientific form has neither, as the exponent absorbs the difference.
        adjust = number.scale - decimalPos;
    }

    std::string out;
    // A negative section of its own is expected to show the sign itself, as "(0)" does, so only
    // the first section gets one added.
    if (number.negative && sectionIndex == 0) out += c.negativeSign;
    bool decimalWritten = false;
    size_t dig = 0;
    const auto hasDigit = [&] { return dig < number.digits.size(); };
    const auto separatorAfter = [&](int pos) { return thousandSeps && pos > 1 && (pos - 1) % c.groupSize == 0; };
    for (size_t i = 0; i < section.size(); ++i) {
        const char ch = section[i];
        // Surplus integer digits go out before the first placeholder: 1234 with "0" writes 123
        // here and 4 below. '.' is included for patterns such as ".00" that have no integer
        // placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out += hasDigit() ? number.digits[dig++] : '0';
                if (separatorAfter(digPos)) out += c.groupSeparator;
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                // A zero char means that this placeholder writes nothing, as '#' does for a
                // missing digit.
                char emit = 0;
                if (adjust < 0) {
                    ++adjust;
                    emit = digPos <= firstDigit ? '0' : 0;
                } else {
                    emit = hasDigit() ? number.digits[dig++] : (digPos > lastDigit ? '0' : 0);
                }
                if (emit != 0) {
                    out += emit;
                    if (separatorAfter(digPos)) out += c.groupSeparator;
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point is dropped when no decimal is forced and none is left to show, so
                // "0.##" prints 5 as "5".
                if (lastDigit < 0 || (decimalPos < digitCount && hasDigit())) {
                    out += c.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%': out += c.percentSymbol; break;
            case ',': break;
            case '\'':
            case '"': {
                const size_t end = section.find(ch, i + 1);
                const size_t stop = end == std::string_view::npos ? section.size() : end;
                out.append(section.substr(i + 1, stop - i - 1));
                i = stop;
                break;
            }
            case '\\':
                if (i + 1 < section.size()) out += section[++i];
                break;
            case 'E':
            case 'e': {
                if (scientific) {
                    bool positiveSign = false;
                    size_t j = i + 1;
                    if (j < section.size() && (section[j] == '+' || section[j] == '-')) {
                        positiveSign = section[j] == '+';
                        ++j;
                    }
                    int zeros = 0;
                    while (j < section.size() && section[j] == '0') {
                        ++zeros;
                        ++j;
                    }
                    if (zeros > 10) zeros = 10;
                    // decimalPos digits stand before the point. 1234 with "0.0E+0" is rounded to
                    // "12" with scale 4, so the exponent is 4 - 1 = 3 and the text 1.2E+3.
                    const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
                    appendExponent(out, exponent, ch, zeros, positiveSign, c);
                    // Only the first exponent is live; a later 'E' is copied as plain text with
                    // its sign and zeros.
                    scientific = false;
                    i = j - 1;
                } else {
                    out += ch;
                    size_t j = i + 1;
                    if (j < section.size() && (section[j] == '+' || section[j] == '-')) out += section[j++];
                    while (j < section.size() && section[j] == '0') out += section[j++];
                    i = j - 1;
                }
                break;
            }
            default:
                if (section.substr(i, kPerMille.size()) == kPerMille) {
                    out += c.perMilleSymbol;
                    i += kPerMille.size() - 1;
                } else {
                    out += ch;
                }
                break;
        }
    }
    return out;
}

std::string formatStandard(Number number, Kind kind, char letter, int precision, const Culture& c) {
    const char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
    switch (upper) {
        case 'D': {
            if (kind != Kind::Integer) throw FormatError(kBadSpecifier);
            // The precision is a minimum digit count and the sign stays outside the padding: -5
            // with "D3" gives -005.
            std::string digits = integerText(number);
            if (precision > static_cast<int>(digits.size())) {
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            }
            return number.negative ? c.negativeSign + digits : digits;
        }
        case 'F':
        case 'N': {
            if (precision < 0) precision = 2;
            // Rounding can raise the scale, so formatFixed must read it afterwards: 9.996 with
            // "F2" becomes "1" with scale 2 and prints 10.00.
            roundNumber(number, number.scale + precision);
            const std::string body = formatFixed(number, precision, upper == 'N', c);
            return number.negative ? c.negativeSign + body : body;
        }
        case 'E': {
            if (precision < 0) precision = 6;
            roundNumber(number, precision + 1);
            const std::string body = formatScientific(number, precision + 1, letter, c);
            return number.negative ? c.negativeSign + body : body;
        }
        case 'G': {
            int maxDigits = precision;
            if (maxDigits <= 0) {
                // An integer by default gets as many digits as it has, so it does not turn
                // scientific. The minimum of 1 covers zero. "G0" lands here like a missing
                // precision.
                maxDigits = kind == Kind::Float ? 7 : kind == Kind::Double ? 15 : std::max(1, number.scale);
            }
            roundNumber(number, maxDigits);
            const std::string body = formatGeneral(number, maxDigits, letter == 'g' ? 'e' : 'E', c);
            return number.negative ? c.negativeSign + body : body;
        }
        case 'P': {
            if (precision < 0) precision = 2;
            // Shifting the scale multiplies by 100 on the decimal digits, without floating-point
            // error: 0.125 prints as 12.50 before the symbol.
            if (!number.digits.empty()) number.scale += 2;
            roundNumber(number, number.scale + precision);
            const std::string body = formatFixed(number, precision, true, c);
            if (number.negative) {
                return c.percentNegativePattern == 1 ? c.negativeSign + body + c.percentSymbol
                                                     : c.negativeSign + body + " " + c.percentSymbol;
            }
            return c.percentPositivePattern == 1 ? body + c.percentSymbol : body + " " + c.percentSymbol;
        }
        case 'C': {
            if (precision < 0) precision = 2;
            // Must run before the sign is read: -0.001 rounds to zero, loses its sign and so gets
            // the positive pattern.
            roundNumber(number, number.scale + precision);
            return currency(formatFixed(number, precision, true, c), number.negative, c);
        }
        default:
            throw FormatError(kBadSpecifier);
    }
}

std::string formatInteger(uint64_t magnitude, bool negative, uint64_t rawBits, int bits, std::string_view spec,
                          const Culture& c) {
    char letter = 0;
    int precision = -1;
    if (!standardSpec(spec, letter, precision)) return customFormat(fromInteger(magnitude, negative), spec, c);
    if (letter == 'X' || letter == 'x') {
        // rawBits is sign-extended to 64 bits, so the mask cuts it back to the original width: an
        // 8-bit -1 prints FF. Width 64 is handled apart because shifting by 64 is undefined.
        const uint64_t mask = bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << bits) - 1);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, letter == 'X' ? "%llX" : "%llx",
                      static_cast<unsigned long long>(rawBits & mask));
        std::string digits = buffer;
        if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return digits;
    }
    if (letter == 'R' || letter == 'r') throw FormatError(kBadSpecifier);
    return formatStandard(fromInteger(magnitude, negative), Kind::Integer, letter, precision, c);
}

std::string formatFloating(double value, bool isFloat, std::string_view spec, const Culture& c) {
    // NaN and the infinities ignore the format, and must leave before fromDouble, which expects
    // printf to produce digits.
    if (std::isnan(value)) return c.nanSymbol;
    if (std::isinf(value)) return value > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;
    const int defaultDigits = isFloat ? 7 : 15;
    const Kind kind = isFloat ? Kind::Float : Kind::Double;
    char letter = 0;
    int precision = -1;
    if (!standardSpec(spec, letter, precision)) return customFormat(fromDouble(value, defaultDigits), spec, c);
    const char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper == 'R') {
        // Shortest of the default and the full precision that reads back to the same value.
        Number n = fromDouble(value, defaultDigits);
        // Number's own form, 0.digits times ten to the scale, is written out for parsing: -1.5
        // becomes "-0.15e1".
        const std::string text = (n.negative ? "-0." : "0.") + (n.digits.empty() ? "0" : n.digits) + "e" +
                                 std::to_string(n.scale);
        // from_chars, unlike strtod, ignores the C locale.
        bool roundTrips = false;
        // A float is read back as a float, since its few digits need only match at float width,
        // not the value widened to double.
        if (isFloat) {
            float back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            roundTrips = back == static_cast<float>(value);
        } else {
            double back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            roundTrips = back == value;
        }
        int digits = defaultDigits;
        if (!roundTrips) {
            // 9 digits for a float and 17 for a double are enough to identify every finite value.
            digits = isFloat ? 9 : 17;
            n = fromDouble(value, digits);
        }
        const std::string body = formatGeneral(n, digits, 'E', c);
        return n.negative ? c.negativeSign + body : body;
    }
    int digits = defaultDigits;
    // More digits are taken only if the precision asks for them. 'E' writes one digit before the
    // point, so its limit is one lower: "E14" already uses all 15.
    if (upper == 'E' && precision > defaultDigits - 1) digits = isFloat ? 9 : 17;
    if (upper == 'G' && precision > defaultDigits) digits = isFloat ? 9 : 17;
    return formatStandard(fromDouble(value, digits), kind, letter, precision, c);
}

std::string align(std::string text, int width) {
    // Width counts characters (UTF-8 continuation bytes do not count).
    int length = 0;
    for (unsigned char ch : text) {
        if ((ch & 0xC0) != 0x80) ++length;
    }
    const int target = width < 0 ? -width : width;
    // Longer text is returned whole; the width never truncates.
    if (length >= target) return text;
    const std::string padding(static_cast<size_t>(target - length), ' ');
    return width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArg::toString(std::string_view format, const Culture& culture) const {
    switch (m_type) {
        case Type::Bool: return m_int ? "True" : "False";
        case Type::Char:
        // Text, like Bool and Char, ignores the placeholder's format; only its alignment still
        // applies.
        case Type::Text: return m_text;
        case Type::Int: {
            const bool negative = m_int < 0;
            // Negating as unsigned is defined even for the smallest int64_t, whose magnitude does
            // not fit in the signed type.
            const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_int) : static_cast<uint64_t>(m_int);
            return formatInteger(magnitude, negative, static_cast<uint64_t>(m_int), m_bits, format, culture);
        }
        case Type::UInt: return formatInteger(m_uint, false, m_uint, m_bits, format, culture);
        case Type::Float: return formatFloating(m_double, true, format, culture);
        case Type::Double: return formatFloating(m_double, false, format, culture);
        case Type::Date: return m_date.toString(format, culture);
        case Type::Span: return m_span.toString(format);
    }
    return {};
}

std::string formatArgs(const Culture& culture, std::string_view fmt, const FormatArg* args, size_t count) {
    std::string out;
    size_t pos = 0;
    const size_t len = fmt.size();
    // Copies plain text and replaces placeholders in one pass: "{0,6:F2}" with 3.14159 gives two
    // spaces and 3.14. Arguments are picked by index, so they may repeat or come in any order.
    while (pos < len) {
        const char ch = fmt[pos];
        if (ch == '}') {
            if (pos + 1 < len && fmt[pos + 1] == '}') {
                out += '}';
                pos += 2;
                continue;
            }
            throw FormatError(kBadFormat);
        }
        if (ch != '{') {
            out += ch;
            ++pos;
            continue;
        }
        if (pos + 1 < len && fmt[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        ++pos;
        if (pos >= len || fmt[pos] < '0' || fmt[pos] > '9') throw FormatError(kBadFormat);
        size_t index = 0;
        while (pos < len && fmt[pos] >= '0' && fmt[pos] <= '9') {
            index = index * 10 + static_cast<size_t>(fmt[pos] - '0');
            // Checked after each digit, so a long run of digits cannot overflow index before it is
            // compared with count.
            if (index >= 1000000) throw FormatError(kBadFormat);
            ++pos;
        }
        if (index >= count) throw FormatError(kBadIndex);
        while (pos < len && fmt[pos] == ' ') ++pos;
        int width = 0;
        if (pos < len && fmt[pos] == ',') {
            ++pos;
            while (pos < len && fmt[pos] == ' ') ++pos;
            bool leftAlign = false;
            if (pos < len && fmt[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos >= len || fmt[pos] < '0' || fmt[pos] > '9') throw FormatError(kBadFormat);
            while (pos < len && fmt[pos] >= '0' && fmt[pos] <= '9') {
                width = width * 10 + (fmt[pos] - '0');
                if (width >= 1000000) throw FormatError(kBadFormat);
                ++pos;
            }
            // A negative width tells align to pad on the right.
            if (leftAlign) width = -width;
        }
        while (pos < len && fmt[pos] == ' ') ++pos;
        // A copy is needed, not a view, because doubled braces shrink to one.
        std::string itemFormat;
        if (pos < len && fmt[pos] == ':') {
            ++pos;
            for (;;) {
                if (pos >= len) throw FormatError(kBadFormat);
                const char c = fmt[pos];
                if (c == '}') {
                    // A doubled brace counts as an escape before it can close the placeholder, so
                    // "{0:F2}}}" passes "F2}" as the format.
                    if (pos + 1 < len && fmt[pos + 1] == '}') {
                        itemFormat += '}';
                        pos += 2;
                        continue;
                    }
                    break;
                }
                if (c == '{') {
                    if (pos + 1 < len && fmt[pos + 1] == '{') {
                        itemFormat += '{';
                        pos += 2;
                        continue;
                    }
                    throw FormatError(kBadFormat);
                }
                itemFormat += c;
                ++pos;
            }
        }
        // Placeholders with and without a format meet here, so an unexpected character after the
        // index or width also throws.
        if (pos >= len || fmt[pos] != '}') throw FormatError(kBadFormat);
        ++pos;
        out += align(args[index].toString(itemFormat, culture), width);
    }
    return out;
}

}  // namespace platform
