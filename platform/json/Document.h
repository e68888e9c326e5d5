#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

namespace platform::json {

// Deepest nesting of arrays and objects that parse accepts.
inline constexpr int MaxParseDepth = 512;

// Parses any JSON text (a UTF-8 byte order mark is skipped). Malformed text, invalid UTF-8 or
// nesting deeper than MaxParseDepth give nullopt and, when asked, the reason in *error.
std::optional<Value> parse(std::string_view text, std::string* error = nullptr);

// Compact text: no white space, UTF-8 kept as it is (only '"', '\\' and control characters are
// escaped; invalid UTF-8 bytes become U+FFFD), doubles as shortestDouble ("1.0", "0.1"); a
// non-finite double is written as null.
std::string dumpCompact(const Value& value);

// The plain text of a value: a string its raw text, a number its invariant text (integers in
// decimal, doubles with up to 15 significant digits: "12", "0.5", "1E-05"), a bool "true" or
// "false", null "", and an array or object its compact dump. So 12 and "12" have the same form.
std::string textForm(const Value& value);

// The shortest text that reads back to the same value, with ".0" on whole values: "1.0", "0.1",
// "1e-05", "1e+16". Non-finite values give "NaN", "Infinity" or "-Infinity".
std::string shortestFloat(float value);
std::string shortestDouble(double value);

// Tolerant conversions of one value; they never throw and give def when the value does not fit.
//  - asInt / asInt64: an integer, a float rounded half to even, or a decimal text ("  -12 ");
//    out of range gives def.
//  - asDouble: a number, or a decimal text ("1.5e3").
//  - asBool: true / false, or the texts "true" / "false" in any letter case.
//  - asString: a string, number or bool as its textForm; null, arrays and objects give def.
int asInt(const Value& value, int def = 0);
std::int64_t asInt64(const Value& value, std::int64_t def = 0);
double asDouble(const Value& value, double def = 0.0);
bool asBool(const Value& value, bool def = false);
std::string asString(const Value& value, std::string_view def = {});

// The same conversions of obj[key]; def when obj is not an object or has no such key.
int getInt(const Value& obj, std::string_view key, int def = 0);
std::int64_t getInt64(const Value& obj, std::string_view key, std::int64_t def = 0);
double getDouble(const Value& obj, std::string_view key, double def = 0.0);
bool getBool(const Value& obj, std::string_view key, bool def = false);
std::string getString(const Value& obj, std::string_view key, std::string_view def = {});

}  // namespace platform::json
