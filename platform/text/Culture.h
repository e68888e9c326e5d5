#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// Number and date conventions of one culture. Two are known: the invariant culture and "de-DE"
// (decimal comma, "." grouping, German names). Any other name gives the invariant culture.
struct Culture {
    std::string name;  // "" for the invariant culture

    // Numbers
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";
    std::string currencySymbol = "\xC2\xA4";
    int currencyPositivePattern = 0;  // 0 "$n", 1 "n$", 2 "$ n", 3 "n $"
    int currencyNegativePattern = 0;  // 0 "($n)", 1 "-$n", 5 "-n$", 8 "-n $"
    int percentPositivePattern = 0;   // 0 "n %", 1 "n%"
    int percentNegativePattern = 0;   // 0 "-n %", 1 "-n%"
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    // Dates
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string fullDateTimePattern = "dddd, dd MMMM yyyy HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string eraName = "A.D.";
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    std::array<std::string, 7> dayNames;  // Sunday first
    std::array<std::string, 7> abbreviatedDayNames;

    static const Culture& invariant();
    // Case-insensitive; "de-DE" and "de" give German, anything else the invariant culture.
    static const Culture& byName(std::string_view name);

    // The culture used when none is given. Starts invariant; the runtime sets it from the device
    // profile.
    static const Culture& current();
    static void setCurrent(const Culture& culture);

    bool isInvariant() const { return name.empty(); }
};

}  // namespace platform
