#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "shop/GiftItem.h"

namespace tovanest {

// One timed gift package of the table: when it is on sale (its open condition and its window of
// `duration` hours), who may buy it (stage, user type, amount spent) and its gifts. Of the active
// packages the one with the lowest priority is current.
struct PackageItem {
    enum class PackageType { Normal = 0, Christmas = 1, ComeBack = 2, FirstDay = 3 };
    enum class OpenCondition { ByDate = 0, ByWeek = 1, ByTimes = 2, ByComeBack = 3 };

    std::string id;
    std::string name;  // localisation key of the title; blank: no title
    PackageType type = PackageType::Normal;
    bool showIcon = true;  // carried in the table; nothing reads it
    int priority = 0;
    OpenCondition openCondition = OpenCondition::ByDate;
    int month = 0;  // ByDate: the start date
    int day = 0;
    std::vector<int> weeks;  // ByWeek: days on sale, Sunday 0 … Saturday 6
    int times = 0;           // ByTimes: further cycles that may start (≤ 0: no limit)
    int interval = 0;        // ByTimes: hours of pause before the next cycle (≤ 0: one cycle only)
    int leaveDays = 0;       // ByComeBack: days away that reopen the package
    int duration = 0;        // hours on sale once the window starts
    int level = 0;           // least stage reached
    int user = 0;            // App::UserType bits; 0: any player
    float totalPurchase = 0.0f;
    std::vector<GiftItem> gifts;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(id),       PJ_FIELD(name),     PJ_FIELD(type),     PJ_FIELD(showIcon),      PJ_FIELD(priority),
        PJ_FIELD(openCondition), PJ_FIELD(month), PJ_FIELD(day),    PJ_FIELD(weeks),         PJ_FIELD(times),
        PJ_FIELD(interval), PJ_FIELD(leaveDays), PJ_FIELD(duration), PJ_FIELD(level),        PJ_FIELD(user),
        PJ_FIELD(totalPurchase), PJ_FIELD(gifts)};
};

}  // namespace tovanest
