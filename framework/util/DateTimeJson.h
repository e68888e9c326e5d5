#pragma once

#include "platform/json/ConverterFwd.h"
#include "platform/json/ValueFwd.h"
#include "platform/text/DateTime.h"

namespace platform::json {
// A date read and written as its ticks (100-nanosecond units since 0001-01-01); read as UTC.
template<>
struct Converter<platform::DateTime> {
    static void write(const platform::DateTime& v, Value& out);
    static bool read(const Value& in, platform::DateTime& v);
};
}  // namespace platform::json
