/*
 * Picks the day's free gift, grants it and remembers the claim as two dates: the day of the latest
 * claim and the day that opened the current week's claims. Both are loaded from storage by Init,
 * and the questions about claiming are answered by comparing them with the game's current time.
 * The active flag is separate and changes only when DetectActive runs.
 */
#include "shop/ShopDailyGiftManager.h"

#include <string>

#include "framework/app/AppExtensions.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/services/GameDebug.h"
#include "platform/text/Format.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "shop/ShopDailyGiftConfig.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "ShopDailyGiftManager";

// Ticks outside DateTime's range are replaced by 0, the same value as an absent key, so a damaged
// entry reads as never claimed.
platform::DateTime StoredDate(const char* key) {
    const int64_t ticks = DB::GetLong(key, 0);
    if (ticks < 0 || ticks > platform::DateTime::MaxTicks) {
        GameDebug::LogError(kTag, std::string("the stored date \"") + key + "\" is out of range; read as never");
        return platform::DateTime(0, platform::DateTimeKind::Local);
    }
    return platform::DateTime(ticks, platform::DateTimeKind::Local);
}

// The time of day is cut off, so two dates are equal exactly when they fall on the same day.
platform::DateTime Today() { return GlobalVars::TimeNow().date(); }

}  // namespace

const ShopDailyGiftConfig& ShopDailyGiftConfig::Instance() {
    if (const ShopDailyGiftConfig* settings = SettingParts::Get<ShopDailyGiftConfig>()) return *settings;
    static const ShopDailyGiftConfig none;
    return none;
}

ShopDailyGiftManager::ShopDailyGiftManager() : format("{0:00}:{1:00}:{2:00}") { Init(); }

void ShopDailyGiftManager::Init() {
    claimedDate = StoredDate(KEY_CLAIM_DATE);
    claimedWeek = StoredDate(KEY_CLAIM_WEEK);
}

void ShopDailyGiftManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    // The null check comes first because there may be no switches yet; the result stands until the
    // next call, even if the stage or the switch changes meanwhile.
    isActive = switches != nullptr && switches->ShopDailyGift.IsActive() &&
               LocalUser::Current().AvailabeStage >= ShopDailyGiftConfig::Instance().openLevel;
}

CommonReward ShopDailyGiftManager::GetReward() const {
    const platform::DateTime now = GlobalVars::TimeNow();
    // Wednesday is 3 in week 10 and 3 + 7 = 10 in week 11. A list of seven therefore serves even
    // weeks only, and odd ones end in the empty reward below.
    const int index = static_cast<int>(now.dayOfWeek()) + (AppExtensions::WeekOfYear(now) % 2 == 1 ? 7 : 0);
    const std::vector<CommonReward>& rewards = ShopDailyGiftConfig::Instance().rewards;
    if (index >= static_cast<int>(rewards.size())) {
        GameDebug::LogError(kTag, "the settings hold " + std::to_string(rewards.size()) + " gifts, none for entry " +
                                      std::to_string(index) + "; today's gift is empty");
        return CommonReward{};
    }
    return rewards[static_cast<size_t>(index)];
}

void ShopDailyGiftManager::ClaimReward() {
    const CommonReward reward = GetReward();
    StoredBooking::Run("The shop's daily gift", [&] {
        reward.Accept(kSource);
        // Must precede the week check, which compares against the new claimedDate.
        SetClaimedDate(Today());
        // A claim on Tuesday of week 10 sets the week date; one on Thursday leaves it at Tuesday,
        // which PopGiftItemFirst relies on.
        if (AppExtensions::WeekOfYear(claimedWeek) != AppExtensions::WeekOfYear(claimedDate)) SetClaimedWeek(claimedDate);
    });
}

bool ShopDailyGiftManager::ClaimedToday() const { return claimedDate == Today(); }

bool ShopDailyGiftManager::ClaimedThisWeek() const {
    // Never claimed is the year 1, whose 1 January lies in week 1 like every year's: without this
    // a fresh install would count as claimed in the first week of any year.
    if (claimedWeek.ticks() == 0) return false;
    return AppExtensions::WeekOfYear(claimedWeek) == AppExtensions::WeekOfYear(GlobalVars::TimeNow());
}

// After a week's first claim on Tuesday the row stays on top for the rest of Tuesday, then drops
// from Wednesday until the week number changes.
bool ShopDailyGiftManager::PopGiftItemFirst() const { return !ClaimedThisWeek() || claimedWeek == Today(); }

std::string ShopDailyGiftManager::GetClaimTimeStr() {
    const platform::DateTime now = GlobalVars::TimeNow();
    // At 16:54:51 the span to midnight is 7 h 5 min 9 s, shown as 07:05:09.
    tempSpan = Today().addDays(1) - now;
    return platform::format(format, tempSpan.hours(), tempSpan.minutes(), tempSpan.seconds());
}

void ShopDailyGiftManager::SetClaimedDate(const platform::DateTime& value) {
    claimedDate = value;
    DB::SetLong(KEY_CLAIM_DATE, value.ticks());
}

void ShopDailyGiftManager::SetClaimedWeek(const platform::DateTime& value) {
    claimedWeek = value;
    DB::SetLong(KEY_CLAIM_WEEK, value.ticks());
}

}  // namespace tovanest
