/*
 * Formats countdowns, converts integer lists to and from text, and writes numbers up to 999 in
 * Chinese numerals. The countdown overloads that work on a count of seconds all end in TickText
 * and share m_lastSecond, which tells a caller that a second has passed. The overload that takes
 * only a TimeSpan formats by itself and leaves that state alone.
 */
#include "framework/util/StringHelper.h"

#include <array>
#include <cstdio>

#include "framework/data/DB.h"
#include "platform/text/Numbers.h"

namespace tovanest {

int64_t StringHelper::m_lastSecond = 0;

namespace {

// The width is a minimum: 7 gives "07" and 123 stays "123".
std::string TwoDigits(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

std::string StringHelper::GetTimeCountDownString(platform::TimeSpan ts) {
    if (ts < platform::TimeSpan::Zero) ts = platform::TimeSpan::Zero;
    // From one day up the minutes and seconds are dropped: 1 day 5 hours gives "1d 5h", and 2 days
    // 40 minutes gives "2 day".
    if (ts.days() > 0) {
        if (ts.hours() == 0) return std::to_string(ts.days()) + " day";
        return std::to_string(ts.days()) + "d " + std::to_string(ts.hours()) + "h";
    }
    return TwoDigits(ts.hours()) + ":" + TwoDigits(ts.minutes()) + ":" + TwoDigits(ts.seconds());
}

std::string StringHelper::TickText(int64_t total, int64_t& leftSecond, bool& secondChange, bool showHour) {
    leftSecond = 0;
    secondChange = false;
    // Zero means no count is held yet, so the first call takes its own total and reports no
    // change.
    if (m_lastSecond == 0) m_lastSecond = total;
    // A span that has run out. (Testing the total rather than the seconds part alone also
    // covers whole negative minutes, whose seconds part is 0.)
    if (total < 0) return showHour ? "00:00:00" : "00:00";
    const int64_t hours = total / 3600;
    const int64_t minutes = (total / 60) % 60;
    const int64_t seconds = total - 3600 * hours - 60 * minutes;
    leftSecond = total;
    // Calls with 5, 5 and 4 report a change only on the third, however often a frame asks.
    if (m_lastSecond > total) {
        m_lastSecond = total;
        secondChange = true;
    }
    // Without hours, 3725 gives "02:05"; with them it gives "01:02:05".
    if (!showHour) return TwoDigits(minutes) + ":" + TwoDigits(seconds);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string StringHelper::GetTimeCountDownString(int64_t& leftSecond, bool& secondChange, platform::TimeSpan timeSpan) {
    // Whole seconds, truncated toward zero.
    return TickText(timeSpan.ticks() / platform::TimeSpan::TicksPerSecond, leftSecond, secondChange, true);
}

std::string StringHelper::GetTimeCountDownString(platform::DateTime start, platform::DateTime end, int64_t& leftSecond,
                                                 bool& secondChange) {
    return GetTimeCountDownString(leftSecond, secondChange, end - start);
}

// The two results are dropped, but the call still updates m_lastSecond.
std::string StringHelper::GetTimeCountDownString(int64_t leftTime, bool showHour) {
    int64_t leftSecond = 0;
    bool secondChange = false;
    return TickText(leftTime, leftSecond, secondChange, showHour);
}

// Parsing is all or nothing: a bad piece or one too many gives all zeros. With size 4, "1,,2|3"
// gives 1, 2, 3, 0, since empty pieces take no slot.
std::vector<int> StringHelper::TransStringToIntArray(std::string_view str, int arraySize) {
    const size_t size = arraySize > 0 ? static_cast<size_t>(arraySize) : 0;
    std::vector<int> result(size, 0);
    size_t index = 0;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. After a trailing separator start
    // equals size, giving an empty piece that is skipped.
    while (start <= str.size()) {
        size_t end = str.find_first_of(",|", start);
        if (end == std::string_view::npos) end = str.size();
        std::string_view piece = str.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        int32_t value = 0;
        if (index >= size || !platform::tryParseInt32(piece, value)) return std::vector<int>(size, 0);
        result[index++] = value;
    }
    return result;
}

int StringHelper::CurrentAvailableStage() {
    // The player record keeps its highest open stage under this key and starts at stage 1.
    return DB::GetInt("AvailabeStage", 1);
}

std::string StringHelper::TransArrayIntToString(const std::vector<int>& arrays) {
    // An empty list is written as "0", which TransStringToIntArray reads back as zeros.
    if (arrays.empty() || CurrentAvailableStage() <= 0) return "0";
    std::string text;
    for (size_t i = 0; i < arrays.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(arrays[i]);
    }
    return text;
}

std::string StringHelper::GetChineseSingleNumber(int number) {
    static const std::array<const char*, 9> digits{"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // GetChineseNumber relies on the empty result for a zero unit: 20 becomes "二十" with nothing
    // after it.
    if (number < 1 || number > 9) return {};
    return digits[static_cast<size_t>(number - 1)];
}

std::string StringHelper::GetChineseNumber(int number) {
    if (number <= 0 || number > 999) return {};
    if (number < 10) return GetChineseSingleNumber(number);
    const int hundreds = number / 100;
    const int tens = (number / 10) % 10;
    const int units = number % 10;
    // Ten to nineteen take no leading "一": 15 is "十五". After a hundred it stays, so 115 is
    // "一百一十五".
    if (number < 20) return "十" + GetChineseSingleNumber(units);
    if (number < 100) return GetChineseSingleNumber(tens) + "十" + GetChineseSingleNumber(units);
    if (tens == 0 && units == 0) return GetChineseSingleNumber(hundreds) + "百";
    // An empty tens place is spoken as "零": 105 is "一百零五".
    if (tens == 0) return GetChineseSingleNumber(hundreds) + "百零" + GetChineseSingleNumber(units);
    return GetChineseSingleNumber(hundreds) + "百" + GetChineseSingleNumber(tens) + "十" + GetChineseSingleNumber(units);
}

}  // namespace tovanest
