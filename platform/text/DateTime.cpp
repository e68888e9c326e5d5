/*
 * Does date arithmetic, formatting and parsing on a count of 100 ns ticks since 0001-01-01.
 * civil() turns ticks into calendar fields and dateToTicks() goes the other way. toString()
 * expands a one-letter format to a pattern for formatCustom(). For parsing, a Matcher walks text
 * and pattern together and fills Fields, which buildResult() checks and turns into a value;
 * tryParse() tries many patterns leniently, tryParseExact() one strictly. The time source and the
 * local offset are process-wide settings behind now(), the zone conversions and the zone letters.
 */
#include "platform/text/DateTime.h"

#include "platform/text/FormatError.h"
#include "platform/text/FormatPatterns.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Whole calendar blocks with their leap days: 400 * 365 + 97 = 146097, 100 * 365 + 24 = 36524, 4 *
// 365 + 1 = 1461.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// 719162 days lie between 0001-01-01 and 1970-01-01, at 864000000000 ticks a day.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

// Entry m - 1 holds the days before month m, so the difference of two neighbours is a month's
// length: March starts at 59, or at 60 in a leap year.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// An empty function stands for the system clock. Being a function-local static, it is ready on
// first use, even during static initialisation; localOffset() works the same way.
std::function<int64_t()>& nowSource() {
    static std::function<int64_t()> source;
    return source;
}

int& localOffset() {
    static int minutes = 0;
    return minutes;
}

int64_t systemUtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The system clock counts from 1970, so the epoch is added; 100 ns make one tick.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// Throws for a year outside 1 to 9999 and for days that don't exist, such as 2023-02-29. The month
// has to be checked before it is used as a table index.
int64_t dateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const int* days = DateTime::isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const int64_t y = year - 1;
    // Days of the full years before this one, their leap days, then the days before this one
    // within the year. 2000-03-01 gives 1999 * 365 + 499 - 19 + 4 + 60 = 730179.
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * kTicksPerDay;
}

// Second 60 and hour 24 are refused, so neither a leap second nor 24:00 can be expressed.
int64_t timeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60) {
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// For shifts by the local offset: near year 1 or 9999 the result stops at the limit instead of
// throwing.
int64_t clampTicks(int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// width is a minimum and leaves out the sign: pad(7, 2) is "07", pad(2024, 2) is "2024", pad(-7,
// 2) is "-07".
std::string pad(int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string badFormat() { return "Input string was not in a correct format."; }

// digits is the count of z letters, 1 to 3: 330 minutes give "+5", "+05" or "+05:30". The sign is
// taken off first, so that -90 becomes "-01:30" and not two negative parts.
std::string offsetText(int minutes, int digits) {
    std::string out = minutes < 0 ? "-" : "+";
    const int magnitude = minutes < 0 ? -minutes : minutes;
    if (digits == 1) return out + std::to_string(magnitude / 60);
    out += pad(magnitude / 60, 2);
    if (digits == 3) out += ":" + pad(magnitude % 60, 2);
    return out;
}

// Expands a one-letter standard format to its pattern; may switch the culture to invariant or
// ask for UTC conversion. Returns false for an unknown letter.
bool expandStandard(char letter, const Culture& culture, std::string& pattern, bool& invariant, bool& toUtc) {
    invariant = false;
    toUtc = false;
    switch (letter) {
        case 'd': pattern = culture.shortDatePattern; return true;
        case 'D': pattern = culture.longDatePattern; return true;
        case 'f': pattern = culture.longDatePattern + " " + culture.shortTimePattern; return true;
        case 'F': pattern = culture.fullDateTimePattern; return true;
        case 'g': pattern = culture.shortDatePattern + " " + culture.shortTimePattern; return true;
        case 'G': pattern = culture.shortDatePattern + " " + culture.longTimePattern; return true;
        case 'm':
        case 'M': pattern = culture.monthDayPattern; return true;
        case 'o':
        // Seven fraction digits keep the value to the tick and K records its kind, so the text can
        // be read back without loss of precision.
        case 'O': pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"; invariant = true; return true;
        case 'r':
        // 'GMT' is quoted text: the value is not converted for this letter, nor for 'u' with its
        // 'Z'. A caller with a local value has to convert it first.
        case 'R': pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'"; invariant = true; return true;
        case 's': pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss"; invariant = true; return true;
        case 't': pattern = culture.shortTimePattern; return true;
        case 'T': pattern = culture.longTimePattern; return true;
        case 'u': pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'"; invariant = true; return true;
        // The one letter that makes toString() convert to UTC before formatting.
        case 'U': pattern = culture.fullDateTimePattern; toUtc = true; return true;
        case 'y':
        case 'Y': pattern = culture.yearMonthPattern; return true;
        default: return false;
    }
}

// Takes the format one run of equal letters at a time. The run length n picks the width or the
// name form, and each case moves i past what it has used.
std::string formatCustom(const DateTime& dt, std::string_view format, const Culture& culture) {
    std::string out;
    const int year = dt.year();
    const int month = dt.month();
    const int day = dt.day();
    // Ticks within the second, 0 to 9999999, which is seven decimals.
    const int fraction = static_cast<int>(dt.ticks() % TimeSpan::TicksPerSecond);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const int n = FormatPatterns::repeatCount(format, i);
        switch (c) {
            case 'y':
                // For 2005, y gives "5" and yy gives "05". Longer runs are minimum widths: yyy
                // still writes "2005" and yyyyy writes "02005".
                if (n <= 2) out += pad(year % 100, n);
                else out += pad(year, n);
                i += static_cast<size_t>(n);
                break;
            case 'M':
                if (n <= 2) out += pad(month, n);
                else if (n == 3) out += culture.abbreviatedMonthNames[static_cast<size_t>(month - 1)];
                else out += culture.monthNames[static_cast<size_t>(month - 1)];
                i += static_cast<size_t>(n);
                break;
            case 'd':
                if (n <= 2) out += pad(day, n);
                else if (n == 3) out += culture.abbreviatedDayNames[static_cast<size_t>(dt.dayOfWeek())];
                else out += culture.dayNames[static_cast<size_t>(dt.dayOfWeek())];
                i += static_cast<size_t>(n);
                break;
            case 'h': {
                int h = dt.hour() % 12;
                // Midnight and noon both leave 0 here and read as 12; hour 13 reads as 1.
                if (h == 0) h = 12;
                out += pad(h, n < 2 ? 1 : 2);
                i += static_cast<size_t>(n);
                break;
            }
            case 'H':
                out += pad(dt.hour(), n < 2 ? 1 : 2);
                i += static_cast<size_t>(n);
                break;
            case 'm':
                out += pad(dt.minute(), n < 2 ? 1 : 2);
                i += static_cast<size_t>(n);
                break;
            case 's':
                out += pad(dt.second(), n < 2 ? 1 : 2);
                i += static_cast<size_t>(n);
                break;
            case 'f':
            case 'F': {
                // A tick is the seventh decimal, so there are no further digits to show.
                if (n > 7) throw FormatError(badFormat());
                // Padding comes first to keep leading zeros: 50000 ticks are "0050000". The digits
                // are then cut, not rounded, so 1239999 with fff gives "123".
                std::string digits = pad(fraction, 7).substr(0, static_cast<size_t>(n));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // Nothing to show: drop the decimal point written just before.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                i += static_cast<size_t>(n);
                break;
            }
            case 't': {
                const std::string& designator = dt.hour() < 12 ? culture.amDesignator : culture.pmDesignator;
                // A single t writes the first character of the mark, or nothing where the culture
                // has none.
                out += n == 1 ? designator.substr(0, designator.empty() ? 0 : 1) : designator;
                i += static_cast<size_t>(n);
                break;
            }
            case 'g':
                out += culture.eraName;
                i += static_cast<size_t>(n);
                break;
            case 'z': {
                // An Unspecified value counts as local here, whereas K below writes nothing for
                // it.
                const int offset = dt.kind() == DateTimeKind::Utc ? 0 : DateTime::localOffsetMinutes();
                out += offsetText(offset, n > 3 ? 3 : n);
                i += static_cast<size_t>(n);
                break;
            }
            case 'K':
                if (dt.kind() == DateTimeKind::Utc) out += "Z";
                else if (dt.kind() == DateTimeKind::Local) out += offsetText(DateTime::localOffsetMinutes(), 3);
                i += 1;
                break;
            case ':':
                out += culture.timeSeparator;
                ++i;
                break;
            case '/':
                out += culture.dateSeparator;
                ++i;
                break;
            default: {
                // Quoted text, "\x" and "%d"; anything else is written as it is.
                const FormatPatterns::Literal literal = FormatPatterns::readLiteral(format, i, out);
                if (literal == FormatPatterns::Literal::Malformed) throw FormatError(badFormat());
                if (literal == FormatPatterns::Literal::None) {
                    out += c;
                    ++i;
                }
                break;
            }
        }
    }
    return out;
}

// ---- parsing ----

struct Fields {
    // -1 marks a date part that the text didn't give, so buildResult() can fill it in. Time parts
    // start at 0, because a missing time means midnight.
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // In ticks, 0 to 9999999.
    int64_t fraction = 0;
    bool twelveHour = false;
    int pm = -1;  // -1 none, 0 AM, 1 PM
    // 0 is Sunday, as in the name tables. It is compared with the date later, not used to find
    // one.
    int dayOfWeek = -1;
    bool hasZone = false;
    bool zoneIsUtc = false;  // "Z" / "GMT" / "UTC"
    int offsetMinutes = 0;
    bool hasTime = false;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Folds ASCII letters alone and ignores the C locale; the bytes of other UTF-8 letters have to
// match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoreCase(std::string_view text, size_t pos, std::string_view word) {
    // An empty word must not count as found, or a culture without AM and PM marks would appear to
    // match AM everywhere.
    if (word.empty() || pos + word.size() > text.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        if (lower(text[pos + k]) != lower(word[k])) return false;
    }
    return true;
}

// Walks a pattern and a text side by side: match() reads the pattern and the private helpers
// consume text at m_pos. A failed match may leave m_pos moved and Fields half filled, so each
// attempt needs a new pair. The text and the culture are referred to, not copied, and must outlive
// the matcher. Lenient mode accepts fewer digits, either letter case, both name lengths and more
// zone forms.
class Matcher {
public:
    Matcher(std::string_view text, const Culture& culture, bool lenient)
        : m_text(text), m_culture(culture), m_lenient(lenient) {}

    bool match(std::string_view format, Fields& f) {
        size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            const int n = FormatPatterns::repeatCount(format, i);
            switch (c) {
                case 'y': {
                    int value = 0;
                    int digits = 0;
                    if (n <= 2) {
                        if (!number(n == 1 || m_lenient ? 1 : 2, 2, value, &digits)) return false;
                        value = twoDigitYear(value);
                    } else if (m_lenient) {
                        if (!number(1, 4, value, &digits)) return false;
                        // The number of digits decides, not the value: "24" becomes 2024, while
                        // "0024" stays the year 24.
                        if (digits <= 2) value = twoDigitYear(value);
                    } else {
                        // Strict yyy takes three or four digits; longer runs take exactly as many
                        // digits as letters.
                        if (!number(n, n < 4 ? 4 : n, value, &digits)) return false;
                    }
                    f.year = value;
                    i += static_cast<size_t>(n);
                    break;
                }
                case 'M':
                    if (n <= 2) {
                        if (!number(n == 1 || m_lenient ? 1 : 2, 2, f.month)) return false;
                    } else if (!name(n, m_culture.monthNames, m_culture.abbreviatedMonthNames, f.month)) {
                        return false;
                    } else {
                        // name() counts from 0, months from 1. The weekday below stays as name()
                        // gives it.
                        f.month += 1;
                    }
                    i += static_cast<size_t>(n);
                    break;
                case 'd':
                    if (n <= 2) {
                        if (!number(n == 1 || m_lenient ? 1 : 2, 2, f.day)) return false;
                    } else if (!name(n, m_culture.dayNames, m_culture.abbreviatedDayNames, f.dayOfWeek)) {
                        return false;
                    }
                    i += static_cast<size_t>(n);
                    break;
                case 'h':
                case 'H':
                case 'm':
                case 's': {
                    int value = 0;
                    // Ranges are not checked at this point: "25:70" gets through and is refused by
                    // buildResult().
                    if (!number(n == 1 || m_lenient ? 1 : 2, 2, value)) return false;
                    if (c == 'h' || c == 'H') {
                        f.hour = value;
                        f.twelveHour = c == 'h';
                    } else if (c == 'm') {
                        f.minute = value;
                    } else {
                        f.second = value;
                    }
                    f.hasTime = true;
                    i += static_cast<size_t>(n);
                    break;
                }
                case 'f':
                case 'F': {
                    if (n > 7) return false;
                    int digits = 0;
                    int value = 0;
                    // f needs exactly n digits. F takes up to n, or up to seven when lenient, and
                    // is content with none.
                    if (!number(c == 'f' ? n : 0, m_lenient && c == 'F' ? 7 : n, value, &digits)) return false;
                    int64_t ticks = value;
                    // Scales to ticks by the digits read: ".5" is 5 times 10 six times over,
                    // 5000000 ticks or half a second.
                    for (int k = digits; k < 7; ++k) ticks *= 10;
                    f.fraction = ticks;
                    i += static_cast<size_t>(n);
                    break;
                }
                case 't': {
                    const std::string& am = m_culture.amDesignator;
                    const std::string& pm = m_culture.pmDesignator;
                    const std::string_view amText = n == 1 ? std::string_view(am).substr(0, am.empty() ? 0 : 1) : am;
                    const std::string_view pmText = n == 1 ? std::string_view(pm).substr(0, pm.empty() ? 0 : 1) : pm;
                    if (startsWithIgnoreCase(m_text, m_pos, amText)) {
                        f.pm = 0;
                        m_pos += amText.size();
                    } else if (startsWithIgnoreCase(m_text, m_pos, pmText)) {
                        f.pm = 1;
                        m_pos += pmText.size();
                    } else if (!(am.empty() && pm.empty())) {
                        // Reached when the culture has marks and the text shows neither. With no
                        // marks at all, as in German, t passes without reading anything.
                        return false;
                    }
                    i += static_cast<size_t>(n);
                    break;
                }
                case 'g':
                    // The era may be missing from the text; the position then stays where it is.
                    if (startsWithIgnoreCase(m_text, m_pos, m_culture.eraName)) m_pos += m_culture.eraName.size();
                    i += static_cast<size_t>(n);
                    break;
                case 'z':
                    if (!offset(n, f)) return false;
                    i += static_cast<size_t>(n);
                    break;
                case 'K':
                    if (!zone(f, true)) return false;
                    i += 1;
                    break;
                case ':':
                    if (!literal(m_culture.timeSeparator)) return false;
                    ++i;
                    break;
                case '/':
                    if (!literal(m_culture.dateSeparator)) return false;
                    ++i;
                    break;
                case '\'':
                case '"': {
                    std::string text;
                    // This case doesn't advance i itself, so it relies on readQuoted() to move
                    // past the closing quote.
                    if (!FormatPatterns::readQuoted(format, i, text)) return false;
                    if (text == "GMT") {
                        // RFC 1123's zone marker.
                        if (!literal(text)) return false;
                        f.hasZone = true;
                        f.zoneIsUtc = true;
                        f.offsetMinutes = 0;
                    } else if (!literal(text)) {
                        return false;
                    }
                    break;
                }
                case '\\':
                    // The character after a backslash is matched literally; a backslash at the
                    // very end has nothing to escape and fails.
                    if (i + 1 >= format.size() || !literal(format.substr(i + 1, 1))) return false;
                    i += 2;
                    break;
                case '%':
                    ++i;
                    break;
                default:
                    if (m_lenient && isSpace(c)) {
                        // One blank in the pattern takes a whole run of white space, but at least
                        // one such character has to be there.
                        if (m_pos >= m_text.size() || !isSpace(m_text[m_pos])) return false;
                        while (m_pos < m_text.size() && isSpace(m_text[m_pos])) ++m_pos;
                    } else if (!literal(format.substr(i, 1))) {
                        return false;
                    }
                    ++i;
                    break;
            }
        }
        // Leftover text is a failure, which lets a later pattern have its turn: "2024-01-05 10:20"
        // must not pass as a bare date.
        return m_pos == m_text.size();
    }

private:
    // The window is 1930 to 2029: 29 gives 2029 and 30 gives 1930.
    static int twoDigitYear(int value) { return value <= 29 ? 2000 + value : 1900 + value; }

    // Reads greedily up to maxDigits and sets value if at least minDigits were there; with a
    // minimum of 0, a missing number succeeds as 0. On failure m_pos may already have moved, which
    // does no harm because the whole match then fails.
    bool number(int minDigits, int maxDigits, int& value, int* digitsRead = nullptr) {
        int digits = 0;
        int result = 0;
        while (digits < maxDigits && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            result = result * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++digits;
        }
        if (digits < minDigits) return false;
        value = result;
        if (digitsRead) *digitsRead = digits;
        return true;
    }

    // Three letters ask for the short names, four or more for the full ones, and lenient mode
    // tries both lists. A candidate has to be longer than the best so far, so "May", the same in
    // both lists, gives index 4 either way.
    template <size_t N>
    bool name(int count, const std::array<std::string, N>& full, const std::array<std::string, N>& abbreviated,
              int& index) {
        // Longest match first, so "Mär" does not stop "März" short.
        const bool tryFull = count >= 4 || m_lenient;
        const bool tryShort = count == 3 || m_lenient;
        size_t best = 0;
        int bestIndex = -1;
        for (size_t k = 0; k < N; ++k) {
            if (tryFull && full[k].size() > best && startsWithIgnoreCase(m_text, m_pos, full[k])) {
                best = full[k].size();
                bestIndex = static_cast<int>(k);
            }
            if (tryShort && abbreviated[k].size() > best && startsWithIgnoreCase(m_text, m_pos, abbreviated[k])) {
                best = abbreviated[k].size();
                bestIndex = static_cast<int>(k);
            }
        }
        if (bestIndex < 0) return false;
        m_pos += best;
        index = bestIndex;
        return true;
    }

    // An empty text, such as an empty separator, matches without reading anything.
    bool literal(std::string_view text) {
        if (m_pos + text.size() > m_text.size()) return false;
        for (size_t k = 0; k < text.size(); ++k) {
            const char a = m_text[m_pos + k];
            const char b = text[k];
            if (m_lenient ? lower(a) != lower(b) : a != b) return false;
        }
        m_pos += text.size();
        return true;
    }

    // "+8" (z), "+08" (zz), "+08:00" (zzz); lenient also "+0800" and "Z".
    bool offset(int count, Fields& f) {
        if (m_lenient && m_pos < m_text.size() && (m_text[m_pos] == 'Z' || m_text[m_pos] == 'z')) {
            ++m_pos;
            f.hasZone = true;
            f.zoneIsUtc = true;
            f.offsetMinutes = 0;
            return true;
        }
        if (m_pos >= m_text.size() || (m_text[m_pos] != '+' && m_text[m_pos] != '-')) return false;
        const int sign = m_text[m_pos] == '-' ? -1 : 1;
        ++m_pos;
        int hours = 0;
        int minutes = 0;
        if (!number(count == 1 || m_lenient ? 1 : 2, 2, hours)) return false;
        if (count >= 3 || m_lenient) {
            const bool colon = m_pos < m_text.size() && m_text[m_pos] == ':';
            if (colon) ++m_pos;
            const size_t before = m_pos;
            // Minutes are required after a colon and for a strict zzz; lenient text may stop after
            // the hours.
            if (!number(colon || (count >= 3 && !m_lenient) ? 2 : 0, 2, minutes)) return false;
            // Without a colon there are two minute digits or none: "+0530" passes, while "+053"
            // leaves a single digit and is refused.
            if (!colon && m_pos != before && m_pos - before != 2) return false;
        }
        if (hours > 14 || minutes > 59) return false;
        f.hasZone = true;
        f.zoneIsUtc = false;
        // The sign covers hours and minutes together: "-03:30" is -210.
        f.offsetMinutes = sign * (hours * 60 + minutes);
        return true;
    }

    // K: "Z", "+hh:mm" or nothing; lenient also "GMT", "UTC", "+hhmm", "+hh".
    bool zone(Fields& f, bool optional) {
        // At the end of the text, or at a character that starts no zone, optional decides. Nothing
        // is consumed, so the rest of the pattern sees that character.
        if (m_pos >= m_text.size()) return optional;
        if (m_text[m_pos] == 'Z' || (m_lenient && m_text[m_pos] == 'z')) {
            ++m_pos;
            f.hasZone = true;
            f.zoneIsUtc = true;
            f.offsetMinutes = 0;
            return true;
        }
        if (m_lenient && (startsWithIgnoreCase(m_text, m_pos, "GMT") || startsWithIgnoreCase(m_text, m_pos, "UTC"))) {
            m_pos += 3;
            f.hasZone = true;
            f.zoneIsUtc = true;
            f.offsetMinutes = 0;
            return true;
        }
        // Passing 3 makes a strict K insist on the minutes.
        if (m_text[m_pos] == '+' || m_text[m_pos] == '-') return offset(3, f);
        return optional;
    }

    std::string_view m_text;
    const Culture& m_culture;
    bool m_lenient;
    size_t m_pos = 0;
};

// Fills in missing date parts, checks ranges and the weekday, then applies the zone or the styles.
// An impossible combination gives false and leaves result alone. The checks come before
// dateToTicks() and timeToTicks() because those throw, and the try functions are meant to return
// false.
bool buildResult(const Fields& f, DateTimeStyles styles, DateTime& result) {
    int year = f.year;
    int month = f.month;
    int day = f.day;
    // A bare time such as "10:30" means today in local time.
    if (year < 0 && month < 0 && day < 0) {
        const DateTime today = DateTime::now();
        year = today.year();
        month = today.month();
        day = today.day();
    } else {
        // Single gaps become this year, January or the first: "2024 March" is 2024-03-01.
        if (year < 0) year = DateTime::now().year();
        if (month < 0) month = 1;
        if (day < 0) day = 1;
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::daysInMonth(year, month)) {
        return false;
    }
    int hour = f.hour;
    if (f.pm >= 0) {
        if (f.twelveHour && (hour < 1 || hour > 12)) return false;
        if (hour > 12) return false;
        // The remainder turns 12 into 0 before PM adds 12: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        hour = hour % 12 + (f.pm == 1 ? 12 : 0);
    } else if (f.twelveHour && (hour < 1 || hour > 12)) {
        return false;
    }
    if (hour > 23 || f.minute > 59 || f.second > 59) return false;
    int64_t ticks = dateToTicks(year, month, day) + timeToTicks(hour, f.minute, f.second) + f.fraction;
    // A weekday that contradicts the date refuses the text: "Mon" fails with 2024-01-02, a
    // Tuesday.
    if (f.dayOfWeek >= 0 && static_cast<int>(DateTime(ticks).dayOfWeek()) != f.dayOfWeek) return false;

    const int64_t localTicks = DateTime::localOffsetMinutes() * TimeSpan::TicksPerMinute;
    if (f.hasZone) {
        // A zone in the text takes precedence over the Assume styles. 10:00 at +02:00 is 08:00
        // UTC.
        const int64_t utc = ticks - f.offsetMinutes * TimeSpan::TicksPerMinute;
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        // RoundtripKind keeps UTC for a "Z" or "GMT" text but not for a numeric offset: "+00:00"
        // gives a Local value unless AdjustToUniversal is set.
        if (hasStyle(styles, DateTimeStyles::AdjustToUniversal) ||
            (hasStyle(styles, DateTimeStyles::RoundtripKind) && f.zoneIsUtc)) {
            result = DateTime(utc, DateTimeKind::Utc);
        } else {
            result = DateTime(clampTicks(utc + localTicks), DateTimeKind::Local);
        }
        return true;
    }
    // With no zone in the text, the Assume style says how to read the time and AdjustToUniversal
    // which kind comes out. At a local offset of 60, 10:00 assumed universal becomes 11:00 Local
    // or stays 10:00 Utc.
    if (hasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        if (hasStyle(styles, DateTimeStyles::AdjustToUniversal)) result = DateTime(ticks, DateTimeKind::Utc);
        else result = DateTime(clampTicks(ticks + localTicks), DateTimeKind::Local);
        return true;
    }
    if (hasStyle(styles, DateTimeStyles::AssumeLocal)) {
        // The reverse shift: at an offset of 60, 10:00 local becomes 09:00 Utc.
        if (hasStyle(styles, DateTimeStyles::AdjustToUniversal)) result = DateTime(clampTicks(ticks - localTicks), DateTimeKind::Utc);
        else result = DateTime(ticks, DateTimeKind::Local);
        return true;
    }
    result = DateTime(ticks, DateTimeKind::Unspecified);
    return true;
}

// The order matters, since tryParse() takes the first pattern that fits the whole text. The
// year-first forms stand ahead of the culture's own date forms.
std::vector<std::string> lenientPatterns(const Culture& culture) {
    std::vector<std::string> patterns = {
        "yyyy-MM-ddTHH:mm:ss.FFFFFFFK",  "yyyy-MM-ddTHH:mm:ssK", "yyyy-MM-ddTHH:mmK",
        "yyyy-MM-dd HH:mm:ss.FFFFFFFK",  "yyyy-MM-dd HH:mm:ssK", "yyyy-MM-dd HH:mmK",
        "yyyy-MM-ddK",
        "ddd, dd MMM yyyy HH:mm:ss K",   "ddd, dd MMM yyyy HH:mm:ss", "ddd, dd MMM yyyy HH:mm K",
        "ddd, dd MMM yyyy HH:mm",        "dd MMM yyyy HH:mm:ss K",    "dd MMM yyyy HH:mm:ss",
        "ddd, dd MMM yyyy",              "dd MMM yyyy",
    };
    std::vector<std::string> times = {culture.longTimePattern, culture.shortTimePattern};
    // Where the marks are empty, t reads nothing and could not tell morning from afternoon, so the
    // 12-hour forms are left out.
    if (!culture.amDesignator.empty()) {
        times.push_back("h:mm:ss tt");
        times.push_back("h:mm tt");
    }
    const std::vector<std::string> dates = {culture.shortDatePattern, culture.longDatePattern};
    for (const std::string& date : dates) {
        for (const std::string& time : times) {
            patterns.push_back(date + " " + time);
            // K may match nothing, but the blank before it may not, so the form without a zone has
            // to be listed as well.
            patterns.push_back(date + " " + time + " K");
        }
        patterns.push_back(date);
    }
    patterns.push_back(culture.fullDateTimePattern);
    // Bare times come last; buildResult() gives them today's date.
    for (const std::string& time : times) patterns.push_back(time);
    return patterns;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

const DateTime DateTime::MinValue{0, DateTimeKind::Unspecified};
const DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified};
const DateTime DateTime::UnixEpoch{kUnixEpochTicks, DateTimeKind::Utc};

// Keeps the ticks within 0 to MaxTicks, which civil() relies on for its table lookups.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : m_ticks(ticks), m_kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : m_kind(kind) {
    if (millisecond < 0 || millisecond >= 1000) throw std::out_of_range("Millisecond must be between 0 and 999.");
    // The two helpers throw for impossible parts, so the milliseconds are all that this
    // constructor checks itself.
    m_ticks = dateToTicks(year, month, day) + timeToTicks(hour, minute, second) +
              millisecond * TimeSpan::TicksPerMillisecond;
}

// Takes off whole blocks of 400, 100, 4 and 1 years, with n the days left over, then looks up the
// month. The calendar getters each run it and pick the part they need.
void DateTime::civil(int& year, int& month, int& day) const {
    int n = static_cast<int>(m_ticks / kTicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // The last day of a 400-year block would land in a fifth century: 146096 / 36524 is 4. It
    // belongs to the fourth, as December 31 of 2000 does.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // Likewise for December 31 of a leap year, where 1460 / 365 is 4.
    if (y1 == 4) y1 = 3;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * 365;
    // The fourth year of a block is a leap year, except in block 24, which ends in a century year,
    // unless that century is the fourth. For 1900 y4 is 24 and y100 is 2, so it is a common year;
    // for 2000 y100 is 3, so it is a leap year.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 can't overshoot and the loop has to go
    // upwards only. Day 59 of a common year starts at month 2, and 59 >= 59 moves it on to March.
    int m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    month = m;
    day = n - days[m - 1] + 1;
}

int DateTime::year() const {
    int y, m, d;
    civil(y, m, d);
    return y;
}

int DateTime::month() const {
    int y, m, d;
    civil(y, m, d);
    return m;
}

int DateTime::day() const {
    int y, m, d;
    civil(y, m, d);
    return d;
}

int DateTime::dayOfYear() const {
    int y, m, d;
    civil(y, m, d);
    const int* days = isLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365;
    return days[m - 1] + d;
}

// Weeks start on Monday, and the one that holds January 1 is week 1 however short it is.
int DateTime::weekOfYear() const {
    const int jan1 = static_cast<int>(DateTime(year(), 1, 1).dayOfWeek());
    // Sunday is 0, so adding 6 gives the days since Monday. January 1, 2023 is a Sunday: 6, which
    // puts it in week 1 and January 2 in (1 + 6) / 7 + 1 = week 2.
    const int daysSinceMonday = (jan1 + 6) % 7;
    return (dayOfYear() - 1 + daysSinceMonday) / 7 + 1;
}

bool DateTime::isLeapYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("Year must be between 1 and 9999.");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::daysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    const int* days = isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

DateTime DateTime::addTicks(int64_t value) const {
    int64_t result = 0;
    // The builtin detects 64-bit overflow, which is undefined for a plain signed addition, before
    // the sum is compared with the limits.
    if (__builtin_add_overflow(m_ticks, value, &result) || result < 0 || result > MaxTicks) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return DateTime(result, m_kind);
}

namespace {
// Rounds to whole milliseconds, halves away from zero: addSeconds(1.0006) gives 1000.6 + 0.5 and
// the cast leaves 1001. addTicks() is the way to add finer steps.
DateTime addScaled(const DateTime& dt, double value, double millisecondsPerUnit) {
    // Has to be tested by itself: comparisons with NaN are false, so it would slip past the range
    // check to the cast.
    if (std::isnan(value)) throw std::out_of_range("Value to add was out of range.");
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    constexpr double kMaxMillis = 315537897600000.0;  // days to 10000-01-01 in milliseconds
    // The limit comes before the cast, because converting a double that doesn't fit int64_t is
    // undefined. It also keeps the multiplication below from overflowing.
    if (millis <= -kMaxMillis || millis >= kMaxMillis) throw std::out_of_range("Value to add was out of range.");
    return dt.addTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::addMilliseconds(double value) const { return addScaled(*this, value, 1.0); }
DateTime DateTime::addSeconds(double value) const { return addScaled(*this, value, 1000.0); }
DateTime DateTime::addMinutes(double value) const { return addScaled(*this, value, 60000.0); }
DateTime DateTime::addHours(double value) const { return addScaled(*this, value, 3600000.0); }
DateTime DateTime::addDays(double value) const { return addScaled(*this, value, 86400000.0); }

DateTime DateTime::addMonths(int months) const {
    if (months < -120000 || months > 120000) throw std::out_of_range("Months value must be between +/-120000.");
    int y, m, d;
    civil(y, m, d);
    // Months counted from January of year y; negative when the result lies in an earlier year.
    int index = m - 1 + months;
    if (index >= 0) {
        m = index % 12 + 1;
        y += index / 12;
    } else {
        // C++ division rounds toward zero, so negative indexes need their own formula. January
        // minus one month is index -1: month 12 + 0 and year y + (-12) / 12, December of the year
        // before.
        m = 12 + (index + 1) % 12;
        y += (index - 11) / 12;
    }
    if (y < 1 || y > 9999) throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    const int dim = daysInMonth(y, m);
    // January 31 plus one month becomes February 28 or 29, so adding a month and taking it off
    // again may not lead back to the same day.
    if (d > dim) d = dim;
    return DateTime(dateToTicks(y, m, d) + m_ticks % kTicksPerDay, m_kind);
}

// The limit matches that of addMonths(), as 10000 * 12 is 120000, and keeps the product from
// overflowing. February 29 becomes February 28 in a common year.
DateTime DateTime::addYears(int years) const {
    if (years < -10000 || years > 10000) throw std::out_of_range("Years value must be between +/-10000.");
    return addMonths(years * 12);
}

// An Unspecified value is taken as local: at an offset of 120, 10:00 becomes 08:00 Utc.
DateTime DateTime::toUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    return DateTime(clampTicks(m_ticks - localOffset() * TimeSpan::TicksPerMinute), DateTimeKind::Utc);
}

// Here an Unspecified value is taken as UTC, the opposite of toUniversalTime().
DateTime DateTime::toLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    return DateTime(clampTicks(m_ticks + localOffset() * TimeSpan::TicksPerMinute), DateTimeKind::Local);
}

DateTime DateTime::utcNow() {
    const auto& source = nowSource();
    // A source set by the program goes before the system clock, and its value is clamped so that
    // the constructor can't throw.
    return DateTime(clampTicks(source ? source() : systemUtcTicks()), DateTimeKind::Utc);
}

DateTime DateTime::now() { return utcNow().toLocalTime(); }

DateTime DateTime::today() { return now().date(); }

DateTime DateTime::fromUnixTimeMilliseconds(int64_t milliseconds) {
    constexpr int64_t kMin = -kUnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t kMax = (MaxTicks - kUnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    // Checked before multiplying, so that the product can't overflow.
    if (milliseconds < kMin || milliseconds > kMax) {
        throw std::out_of_range("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    }
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

int64_t DateTime::toUnixTimeMilliseconds() const {
    // Dividing each side before subtracting rounds down on both sides of 1970: half a millisecond
    // before the epoch gives -1, where subtracting first would give 0.
    return toUniversalTime().m_ticks / TimeSpan::TicksPerMillisecond - kUnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

// An empty function goes back to the system clock.
void DateTime::setUtcNowSource(std::function<int64_t()> utcTicks) { nowSource() = std::move(utcTicks); }

// Existing Local values keep their ticks; a new offset affects later conversions and the zone text
// written for them.
void DateTime::setLocalOffsetMinutes(int minutes) { localOffset() = minutes; }

int DateTime::localOffsetMinutes() { return localOffset(); }

std::string DateTime::toString(std::string_view format) const { return toString(format, Culture::current()); }

std::string DateTime::toString(std::string_view format, const Culture& culture) const {
    if (format.empty()) format = "G";
    // A single character is a standard format, so a lone custom letter has to be written with a
    // percent sign, as "%d".
    if (format.size() == 1) {
        std::string pattern;
        bool invariant = false;
        bool toUtc = false;
        if (!expandStandard(format[0], culture, pattern, invariant, toUtc)) throw FormatError(badFormat());
        const DateTime value = toUtc ? toUniversalTime() : *this;
        return formatCustom(value, pattern, invariant ? Culture::invariant() : culture);
    }
    return formatCustom(*this, format, culture);
}

// result is written on success only, so after a failure it holds what it did before.
bool DateTime::tryParse(std::string_view text, DateTime& result, const Culture& culture, DateTimeStyles styles) {
    text = trimmed(text);
    if (text.empty()) return false;
    for (const std::string& pattern : lenientPatterns(culture)) {
        Fields fields;
        Matcher matcher(text, culture, true);
        // A pattern that fits but gives an impossible date doesn't end the search; the next one is
        // tried.
        if (matcher.match(pattern, fields) && buildResult(fields, styles, result)) return true;
    }
    return false;
}

DateTime DateTime::parse(std::string_view text, const Culture& culture, DateTimeStyles styles) {
    DateTime result;
    if (!tryParse(text, result, culture, styles)) {
        throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    }
    return result;
}

// Unlike tryParse(), it doesn't trim, so blanks around the text have to be in the format too.
bool DateTime::tryParseExact(std::string_view text, std::string_view format, DateTime& result,
                             const Culture& culture, DateTimeStyles styles) {
    if (format.empty()) return false;
    std::string pattern(format);
    // A pointer because the fixed formats switch to the invariant culture, and a reference can't
    // be made to refer to another object.
    const Culture* patternCulture = &culture;
    if (format.size() == 1) {
        bool invariant = false;
        bool toUtc = false;
        if (!expandStandard(format[0], culture, pattern, invariant, toUtc)) return false;
        if (invariant) patternCulture = &Culture::invariant();
        // The quoted 'Z' would match without setting a zone. K reads it as UTC, and also accepts a
        // text that leaves it out.
        if (format[0] == 'u') pattern = "yyyy'-'MM'-'dd HH':'mm':'ssK";
    }
    Fields fields;
    Matcher matcher(text, *patternCulture, false);
    return matcher.match(pattern, fields) && buildResult(fields, styles, result);
}

DateTime DateTime::parseExact(std::string_view text, std::string_view format, const Culture& culture,
                              DateTimeStyles styles) {
    DateTime result;
    if (!tryParseExact(text, format, result, culture, styles)) {
        throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    }
    return result;
}

}  // namespace platform
