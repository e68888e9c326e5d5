/*
 * Keeps the two built-in cultures and the current one. invariant() and byName() return references
 * to constants that live as long as the process. current() refers to a separate copy that
 * setCurrent() overwrites, so a reference taken from it shows later changes.
 */
#include "platform/text/Culture.h"

#include <cctype>

namespace platform {

namespace {

// Fills in just the name tables; the other conventions are the member defaults of the struct.
Culture makeInvariant() {
    Culture c;
    c.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    c.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    c.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    c.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return c;
}

// Starts from the invariant culture, so what isn't overridden here, such as the time separator and
// the group size, stays as it is there.
Culture makeGerman() {
    Culture c = makeInvariant();
    c.name = "de-DE";
    c.decimalSeparator = ",";
    c.groupSeparator = ".";
    // The euro sign as UTF-8 bytes, independent of the source file's encoding.
    c.currencySymbol = "\xE2\x82\xAC";
    c.currencyPositivePattern = 3;
    c.currencyNegativePattern = 8;
    c.dateSeparator = ".";
    c.shortDatePattern = "dd.MM.yyyy";
    c.longDatePattern = "dddd, d. MMMM yyyy";
    c.fullDateTimePattern = "dddd, d. MMMM yyyy HH:mm:ss";
    c.monthDayPattern = "d. MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    // Empty marks make DateTime write nothing for 't', read nothing for it, and leave the 12-hour
    // forms out of its lenient patterns.
    c.amDesignator = "";
    c.pmDesignator = "";
    c.eraName = "n. Chr.";
    c.monthNames = {"Januar", "Februar", "M\xC3\xA4rz",  "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    c.abbreviatedMonthNames = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
    c.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.abbreviatedDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because std::tolower is undefined for negative char values, which UTF-8
        // bytes can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

Culture& currentSlot() {
    static Culture current = Culture::invariant();
    return current;
}

}  // namespace

const Culture& Culture::invariant() {
    static const Culture culture = makeInvariant();
    return culture;
}

const Culture& Culture::byName(std::string_view name) {
    static const Culture german = makeGerman();
    if (equalsIgnoreCase(name, "de-DE") || equalsIgnoreCase(name, "de")) return german;
    return invariant();
}

const Culture& Culture::current() { return currentSlot(); }

// Copies the whole culture, so the argument doesn't have to outlive the call.
void Culture::setCurrent(const Culture& culture) { currentSlot() = culture; }

}  // namespace platform
