/*
 * Turns JSON text into a Value tree, turns trees back into compact text, and reads single values
 * leniently with a default. Parsing first measures nesting and then lets nlohmann build the tree,
 * reporting failure through an empty optional instead of an exception. Writing walks the tree
 * recursively, with its own number layout and string escaping. The get functions look up a member
 * and pass it to the matching as function, so a missing key and an unusable value both end in the
 * caller's default. No state is kept between calls.
 */
#include "platform/json/Document.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/json/Converter.h"

namespace platform::json {

namespace {

// Strips nlohmann's "[json.exception.parse_error.101] " tag from an exception text.
std::string cleanMessage(const char* what) {
    std::string text = what;
    if (!text.empty() && text[0] == '[') {
        const auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

// Deepest array/object nesting of the text (strings skipped). Stops counting once past limit.
// One pass without recursion, so it is safe on any input. It sees strings as the parser does up
// to the parser's first error, where the parser stops, so no nesting the parser would build is
// missed; a closer with nothing open is such an error.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                // The result is then limit + 1, which is enough for the caller's comparison and
                // spares scanning the rest.
                if (deepest > limit) return deepest;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Lays out shortest digits the way documents print numbers: plain decimals for decimal
// exponents from -5 to 14 (with ".0" on whole values), scientific "d.ddde+XX" beyond.
// `sci` is std::to_chars' shortest scientific text, e.g. "-1.25e+02".
std::string layoutShortest(std::string_view sci) {
    std::string out;
    size_t pos = 0;
    if (!sci.empty() && sci[0] == '-') {
        out += '-';
        pos = 1;
    }
    const size_t ePos = sci.find('e', pos);
    std::string digits;
    for (size_t i = pos; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    int exp10 = 0;
    // from_chars accepts a minus sign but not a plus, so the plus of "e+02" is stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp10);

    // k counts the digits and n says how many of them stand before the decimal point; comparing
    // the two picks the layout. "1.25e+02" gives digits "125", k = 3 and n = 3.
    const int k = static_cast<int>(digits.size());
    const int n = exp10 + 1;  // position of the decimal point after the first n digits
    constexpr int maxExp = 15;
    constexpr int minExp = -4;
    // Whole values: zeros fill up to the point. 1e+14 has k = 1 and n = 15, so 14 zeros and ".0"
    // follow the 1. Zero arrives as "0e+00" and becomes "0.0".
    if (k <= n && n <= maxExp) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= maxExp) {
        // The point falls inside the digits: "1.25e+01" has n = 2 and gives "12.5".
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (minExp < n && n <= 0) {
        // Values below one: "1.5e-03" has n = -2, so two zeros go between the point and "15",
        // giving "0.0015".
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        // Scientific layout for the rest. A single digit gets no point, and the exponent has at
        // least two digits: n = 16 gives "1e+15", n = -4 gives "1e-05".
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        const int e = n - 1;
        out += 'e';
        out += e < 0 ? '-' : '+';
        const int a = e < 0 ? -e : e;
        if (a < 10) out += '0';
        out += std::to_string(a);
    }
    return out;
}

template<class F>
std::string shortestOf(F value) {
    // These must be handled before layoutShortest, which relies on finding an exponent in its
    // text.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a precision, to_chars yields the fewest digits that read back as the same F. That is
    // why the type matters: 0.1f gives "1e-01" as a float, but a much longer text once widened to
    // double.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return layoutShortest(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are invalid.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    // The caller must pass i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    size_t len = 0;
    unsigned cp = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid; this also keeps the loop below
    // within bounds.
    if (i + len > s.size()) return 0;
    for (size_t j = 1; j < len; ++j) {
        const auto b = static_cast<unsigned char>(s[i + j]);
        if ((b & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Well-formed bytes can still encode a forbidden number: overlong forms, values past U+10FFFF
    // and surrogates. For example E0 80 80 yields 0, below 0x800, and ED A0 80 yields 0xD800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void appendEscaped(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t len = utf8SequenceLength(s, i);
            if (len == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not valid UTF-8
                // Only one byte is skipped, so decoding resumes at the very next one. A three-byte
                // character missing its last byte therefore produces two replacement characters.
                ++i;
            } else {
                out.append(s.substr(i, len));
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

// Recurses once per nesting level. Trees from parse stay within MaxParseDepth, but trees built in
// code have no such bound here.
void dumpInto(std::string& out, const Value& v) {
    switch (v.type()) {
        case Value::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                appendEscaped(out, it.key());
                out += ':';
                dumpInto(out, it.value());
            }
            out += '}';
            break;
        }
        case Value::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                dumpInto(out, e);
            }
            out += ']';
            break;
        }
        case Value::value_t::string: appendEscaped(out, v.get_ref<const std::string&>()); break;
        case Value::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case Value::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
        case Value::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
        case Value::value_t::number_float: {
            const double d = v.get<double>();
            // JSON has no NaN or infinity, so they are written as null. Finite whole values keep
            // ".0" or an exponent, so they parse back as floats and not as integers.
            out += std::isfinite(d) ? shortestDouble(d) : "null";
            break;
        }
        case Value::value_t::null:
        case Value::value_t::binary:
        case Value::value_t::discarded: out += "null"; break;
    }
}

// .NET-style general text of a double with 15 significant digits: "0.1", "1", "1E-05", "1E+15".
std::string invariantDoubleText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print as "-0".
    if (d == 0) return "0";
    char buf[64];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints "0.3". The text therefore need
    // not read back as the same double, unlike shortestDouble.
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// The result is a view into the caller's characters and must not outlive them. Text of white space
// alone becomes empty.
std::string_view trimmed(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal integer text with optional sign and surrounding white space.
template<class I>
std::optional<I> parseDecimal(std::string_view text) {
    std::string_view s = trimmed(text);
    // from_chars does not accept a leading plus, so it is removed first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || !(s[0] == '-' || (s[0] >= '0' && s[0] <= '9'))) return std::nullopt;
    I value{};
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole trimmed text and fit I. "12abc", "12.5" and an overflowing
    // number all give nullopt.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Integers must fit I, floats are rounded, and strings must hold a decimal integer; other kinds
// give def. Note the difference between kinds: the number 2.5 reads as 2, while the string "2.5"
// gives def.
template<class I>
I asInteger(const Value& v, I def) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        I out = def;
        return detail::readInteger(v, out) ? out : def;
    }
    if (v.is_number_float()) {
        // 2.5 becomes 2 and 3.5 becomes 4. Converter reads are stricter and refuse a fractional
        // number.
        const double d = std::nearbyint(v.get<double>());  // default rounding: half to even
        if (!std::isfinite(d)) return def;
        // The range is tested after rounding, since rounding can leave it: for int, 2147483647.4
        // becomes 2147483647 and fits, but 2147483647.5 becomes 2147483648 and gives def. The cast
        // below would be undefined for a value out of range.
        if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d >= std::ldexp(1.0, std::numeric_limits<I>::digits))
            return def;
        return static_cast<I>(d);
    }
    if (v.is_string()) {
        const auto parsed = parseDecimal<I>(v.get_ref<const std::string&>());
        return parsed ? *parsed : def;
    }
    return def;
}

// Gives nullptr both for a missing key and for a value that is not an object, so the get functions
// can be called on any kind. The pointer refers into obj.
const Value* member(const Value& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(std::string(key));
    return it == obj.end() ? nullptr : &*it;
}

// Folds only ASCII letters and so does not depend on the locale. The size test keeps b[i] within
// bounds.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

namespace detail {

// Goes through text because a plain cast would keep the float's binary error: 0.1f would become
// 0.10000000149011612, while "1e-01" parses to the double 0.1. Non-finite values skip the text
// step.
double floatToDocumentDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

}  // namespace detail

std::optional<Value> parse(std::string_view text, std::string* error) {
    // Runs before the parser so that an overly deep tree is never built. A depth of exactly
    // MaxParseDepth is accepted.
    if (nestingDepth(text, MaxParseDepth) > MaxParseDepth) {
        if (error) *error = "JSON nested deeper than " + std::to_string(MaxParseDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const Value::exception& e) {
        // error may be null, and it is written only on failure, so a successful call leaves its
        // old content in place.
        if (error) *error = "malformed JSON: " + cleanMessage(e.what());
        return std::nullopt;
    }
}

std::string dumpCompact(const Value& value) {
    std::string out;
    dumpInto(out, value);
    return out;
}

// Unlike dumpCompact, gives a top-level string without quotes or escapes, null as empty text and
// floats in the 15-digit form. Inside an array or object the JSON rules apply again: 1.0 alone
// gives "1", but an array holding it gives "[1.0]".
std::string textForm(const Value& value) {
    switch (value.type()) {
        case Value::value_t::string: return value.get_ref<const std::string&>();
        case Value::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Value::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case Value::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case Value::value_t::number_float: return invariantDoubleText(value.get<double>());
        case Value::value_t::null:
        case Value::value_t::discarded: return "";
        case Value::value_t::object:
        case Value::value_t::array:
        case Value::value_t::binary: return dumpCompact(value);
    }
    return "";
}

std::string shortestFloat(float value) { return shortestOf(value); }
std::string shortestDouble(double value) { return shortestOf(value); }

int asInt(const Value& value, int def) { return asInteger<int>(value, def); }
std::int64_t asInt64(const Value& value, std::int64_t def) { return asInteger<std::int64_t>(value, def); }

double asDouble(const Value& value, double def) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        std::string_view s = trimmed(value.get_ref<const std::string&>());
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        if (s.empty() || s[0] == '+') return def;
        double d = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), d);
        // from_chars also accepts words such as "inf" and "nan", so the finite test is needed to
        // send those to def. A number too large for a double fails through res.ec.
        if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(d)) return def;
        return d;
    }
    return def;
}

// Numbers are not treated as booleans: both 0 and 1 give def.
bool asBool(const Value& value, bool def) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
        const std::string_view s = trimmed(value.get_ref<const std::string&>());
        if (equalsIgnoringCase(s, "true")) return true;
        if (equalsIgnoringCase(s, "false")) return false;
    }
    return def;
}

// Null, arrays and objects give def here, although textForm has a text for them.
std::string asString(const Value& value, std::string_view def) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return textForm(value);
    return std::string(def);
}

// def serves both for an absent key and for a member that cannot be converted, so callers cannot
// tell the two apart. The getters below follow the same pattern.
int getInt(const Value& obj, std::string_view key, int def) {
    const Value* v = member(obj, key);
    return v ? asInt(*v, def) : def;
}
std::int64_t getInt64(const Value& obj, std::string_view key, std::int64_t def) {
    const Value* v = member(obj, key);
    return v ? asInt64(*v, def) : def;
}
double getDouble(const Value& obj, std::string_view key, double def) {
    const Value* v = member(obj, key);
    return v ? asDouble(*v, def) : def;
}
bool getBool(const Value& obj, std::string_view key, bool def) {
    const Value* v = member(obj, key);
    return v ? asBool(*v, def) : def;
}
std::string getString(const Value& obj, std::string_view key, std::string_view def) {
    const Value* v = member(obj, key);
    return v ? asString(*v, def) : std::string(def);
}

}  // namespace platform::json
