/*
 * Holds one notice as plain data, together with the field table that the JSON layer uses for it.
 */
#pragma once

#include <string>

#include "framework/util/DateTimeJson.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A notice of the server's game information: when, for which builds and channel, and its dialog.
struct NoticeItem {
    platform::DateTime StartDate;
    platform::DateTime EndDate;
    std::string Name;
    // The numbers and the flag need initialisers, since they would otherwise be indeterminate in a
    // default-made notice.
    int LowVersion = 0;
    std::string ChannelName;
    int HighVersion = 0;
    std::string DialogType;
    std::string DialogContent;
    int LevelLimit = 0;
    std::string OKType;
    std::string OKContent;
    int IsDebug = 0;
    bool IsRead = false;
    int Frequency = 0;
    // Lists the members known to the JSON layer; a member added above needs its own PJ_FIELD entry
    // here.
    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(StartDate),  PJ_FIELD(EndDate),       PJ_FIELD(Name),       PJ_FIELD(LowVersion), PJ_FIELD(ChannelName),
        PJ_FIELD(HighVersion), PJ_FIELD(DialogType),   PJ_FIELD(DialogContent), PJ_FIELD(LevelLimit), PJ_FIELD(OKType),
        PJ_FIELD(OKContent),  PJ_FIELD(IsDebug),       PJ_FIELD(IsRead),     PJ_FIELD(Frequency)};
};

}  // namespace tovanest
