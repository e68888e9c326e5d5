#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

namespace tovanest {

// Small text helpers: countdown texts, integer lists as text and Chinese numerals.
// Main thread only (m_lastSecond is shared by every caller).
class StringHelper {
public:
    StringHelper() = delete;

    // The last whole-second value seen by the tick-reporting countdown forms.
    static int64_t m_lastSecond;

    // With whole days: "2 day" when the hours part is 0, otherwise "2d 5h". Without days:
    // "05:07:09" (hours, minutes, seconds, two digits each). A span that has run out (negative)
    // reads as zero.
    static std::string GetTimeCountDownString(platform::TimeSpan ts);

    // Tick-reporting forms: "hh:mm:ss" of the span's whole seconds (hours may take more digits),
    // "00:00:00" once it has run out. leftSecond receives the whole seconds left (0 once run
    // out); secondChange is true when the whole-second value dropped below the last one seen.
    static std::string GetTimeCountDownString(int64_t& leftSecond, bool& secondChange, platform::TimeSpan timeSpan);
    static std::string GetTimeCountDownString(platform::DateTime start, platform::DateTime end, int64_t& leftSecond,
                                              bool& secondChange);
    // The same on a whole number of seconds; without hours the text is "mm:ss" ("00:00" once run
    // out) and the hours are dropped.
    static std::string GetTimeCountDownString(int64_t leftTime, bool showHour = true);

    // `arraySize` ints read from the decimal numbers of `str` separated by "," or "|" (empty
    // pieces skipped), the rest 0. A piece that is no integer, more pieces than `arraySize` or no
    // text at all give `arraySize` zeros.
    static std::vector<int> TransStringToIntArray(std::string_view str, int arraySize);
    // The elements joined by ","; "0" for an empty array, and also while the player's highest
    // open stage is 0 or less.
    static std::string TransArrayIntToString(const std::vector<int>& arrays);

    // 1 to 999 in Chinese numerals ("十五", "二百", "一百零五"); empty for 0, negatives and above 999.
    static std::string GetChineseNumber(int number);
    // "一" to "九" for 1 to 9; empty otherwise.
    static std::string GetChineseSingleNumber(int number);

private:
    static std::string TickText(int64_t total, int64_t& leftSecond, bool& secondChange, bool showHour);
    static int CurrentAvailableStage();
};

}  // namespace tovanest
