/*
 * Parses a notice from JSON and decides whether it may show and whether its link may be opened.
 * FromJson yields a record or nothing; IsAvailable then tests it against the build, the install
 * state and the clock, and IsOpenableUrl is a separate check on the link text. Text that cannot be
 * read is logged and treated as a refusal.
 */
#include "home/UINoticeData.h"

#include <array>
#include <cctype>
#include <string>

#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"
#include "platform/text/DateTime.h"
#include "player/GlobalVars.h"

namespace tovanest {
namespace {

constexpr const char* kTag = "UINoticeData";

bool Blank(std::string_view text) {
    for (char c : text) {
        // The cast is needed because isspace is undefined for negative values, which plain char
        // can hold for UTF-8 bytes.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The notice's date; none (logged) when the text does not read.
std::optional<platform::DateTime> ReadTime(const std::string& id, const char* field, const std::string& text) {
    platform::DateTime time;
    if (!platform::DateTime::tryParse(text, time)) {
        GameDebug::LogError(kTag, "Notice " + id + ": " + field + " \"" + text + "\" is not a date");
        return std::nullopt;
    }
    return time;
}

}  // namespace

bool UINoticeData::IsAvailable() const {
    if (id.empty()) return false;
    const int build = App::BuildVersionNum();
    // Both limits are inclusive and 0 switches one off: with minVersion 10 and maxVersion 20,
    // builds 10 and 20 pass while 9 and 21 do not.
    if (maxVersion > 0 && build > maxVersion) return false;
    if (minVersion > 0 && build < minVersion) return false;
    if (userType != 0 && userType != static_cast<int>(App::installState)) return false;
    if (!Blank(startTime) || !Blank(endTime)) {
        const platform::DateTime now = GlobalVars::TimeNow();
        if (!Blank(startTime)) {
            const std::optional<platform::DateTime> start = ReadTime(id, "startTime", startTime);
            // An unreadable date refuses the notice instead of lifting the limit. The exact start
            // and end moments still count as inside.
            if (!start || *start > now) return false;
        }
        if (!Blank(endTime)) {
            const std::optional<platform::DateTime> end = ReadTime(id, "endTime", endTime);
            if (!end || *end < now) return false;
        }
    }
    return !Blank(content);
}

bool UINoticeData::IsOpenableUrl(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes{"http://", "https://", "market://", "itms-apps://"};
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses the space, the control characters and DEL anywhere in the link, not only at its
        // ends.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    for (std::string_view scheme : kSchemes) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        }
        if (same) return true;
    }
    return false;
}

std::optional<UINoticeData> UINoticeData::FromJson(std::string_view text) {
    if (Blank(text)) return std::nullopt;
    std::string error;
    std::optional<UINoticeData> record = platform::json::fromJson<UINoticeData>(text, &error);
    if (!record) GameDebug::LogError(kTag, "A notice does not read: " + error);
    return record;
}

}  // namespace tovanest
