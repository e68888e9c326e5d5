#pragma once

#include "platform/text/Culture.h"

#include <cstdint>
#include <string_view>

namespace platform {

// Reading numbers the .NET way. Integers accept surrounding white space and a sign; floats also a
// decimal separator, an exponent and group separators in the integer part, using the culture's
// symbols. parse... throws FormatError (bad shape) or OverflowError (does not fit); tryParse...
// returns false and leaves the result untouched.
int32_t parseInt32(std::string_view text);
int64_t parseInt64(std::string_view text);
float parseFloat(std::string_view text, const Culture& culture = Culture::current());
double parseDouble(std::string_view text, const Culture& culture = Culture::current());
bool parseBool(std::string_view text);  // "True"/"False" in any case

bool tryParseInt32(std::string_view text, int32_t& result);
bool tryParseInt64(std::string_view text, int64_t& result);
bool tryParseFloat(std::string_view text, float& result, const Culture& culture = Culture::current());
bool tryParseDouble(std::string_view text, double& result, const Culture& culture = Culture::current());
bool tryParseBool(std::string_view text, bool& result);

// Float to int32 as the hardware converts: truncation toward zero; NaN and values outside the
// int32 range give INT32_MIN.
int32_t toInt32(float value);
int32_t toInt32(double value);

// Two's complement int32 arithmetic that wraps instead of overflowing.
namespace wrapping {
int32_t add(int32_t a, int32_t b);
int32_t sub(int32_t a, int32_t b);
int32_t mul(int32_t a, int32_t b);
}  // namespace wrapping

}  // namespace platform
