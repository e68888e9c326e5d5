#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace tovanest {

// A notice the operators publish through a remote flag (one JSON object; the members are named as
// the fields). It shows only on the builds, install kinds and dates it names, and only with a
// message.
struct UINoticeData {
    std::string id;            // empty: no notice
    int room = 0;              // carried along, not used by the notice
    int minVersion = 0;        // above 0: the lowest build that shows it
    int maxVersion = 0;        // above 0: the highest build that shows it
    std::string startTime;     // not blank: it does not show before this local date and time
    std::string endTime;       // not blank: it does not show after this local date and time
    std::string title;         // blank: the localised "UINotice_Title"
    std::string content;       // blank: no notice
    std::string buttonContent; // blank: the localised "UI_TapToContinue"
    bool popOnce = false;      // once per device
    std::string url;           // opened by the button; empty: none
    bool closeApp = false;     // the button quits the application
    int userType = 0;          // not 0: only this install state (App::InstallState) sees it

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(id),      PJ_FIELD(room),          PJ_FIELD(minVersion), PJ_FIELD(maxVersion), PJ_FIELD(startTime),
        PJ_FIELD(endTime), PJ_FIELD(title),         PJ_FIELD(content),    PJ_FIELD(buttonContent), PJ_FIELD(popOnce),
        PJ_FIELD(url),     PJ_FIELD(closeApp),      PJ_FIELD(userType)};

    // Whether the notice shows on this build, for this install state, now. A start or end time
    // that does not read as a date makes the notice unavailable (logged).
    bool IsAvailable() const;

    // Whether a link from a notice may go to the link opener: only web pages (http, https) and
    // the app stores' own schemes. Anything else (files, scripts, other apps' schemes, text with
    // blanks or control characters) is refused.
    static bool IsOpenableUrl(std::string_view url);

    // The record in a flag's text; none for a blank text or one that does not read (logged).
    static std::optional<UINoticeData> FromJson(std::string_view text);
};

}  // namespace tovanest
