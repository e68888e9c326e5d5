/*
 * Stores only the tick count, so a date's kind is not kept; reading refuses a negative count or
 * one beyond MaxTicks and then leaves the target untouched.
 */
#include "framework/util/DateTimeJson.h"

#include <cstdint>

#include "platform/json/Converter.h"

namespace platform::json {

void Converter<platform::DateTime>::write(const platform::DateTime& v, Value& out) {
    Converter<int64_t>::write(v.ticks(), out);
}

bool Converter<platform::DateTime>::read(const Value& in, platform::DateTime& v) {
    int64_t ticks = 0;
    if (!Converter<int64_t>::read(in, ticks) || ticks < 0 || ticks > platform::DateTime::MaxTicks) return false;
    v = platform::DateTime(ticks, platform::DateTimeKind::Utc);
    return true;
}

}  // namespace platform::json
