#pragma once

#include <string>

#include "framework/util/Singleton.h"
#include "platform/text/DateTime.h"
#include "player/CommonReward.h"

namespace tovanest {

inline constexpr char kShopDailyGiftDuplicate[] = "重复的单例：ShopDailyGiftManager";

// The shop's free gift of the day, made once by the start screen. Which gift is today's follows
// the day of the week and whether the week number is odd; the claim dates are stored as ticks of
// the local date, so whether today's gift was claimed, and whether the gift row goes to the top of
// the shop list, are read from them. Weeks are the calendar's week numbers (Monday first, week 1
// holding 1 January); the year is not compared.
class ShopDailyGiftManager : public Singleton<ShopDailyGiftManager, kShopDailyGiftDuplicate> {
public:
    static constexpr const char* KEY_CLAIM_DATE = "ShopDailyGift_ClaimDate";
    static constexpr const char* KEY_CLAIM_WEEK = "ShopDailyGift_ClaimWeek";
    static constexpr const char* kSource = "ShopDailyGift";

    // Throws "重复的单例：ShopDailyGiftManager" when one exists; reads the stored dates.
    ShopDailyGiftManager();
    ShopDailyGiftManager(const ShopDailyGiftManager&) = delete;
    ShopDailyGiftManager& operator=(const ShopDailyGiftManager&) = delete;

    static inline ShopDailyGiftManager*& Instance = s_instance;

    // The two dates from their stored ticks (the year 1 when absent).
    void Init();
    // On while the switch "ShopDailyGift" is on and the player has reached the open stage.
    void DetectActive();
    bool IsActive() const { return isActive; }

    // Today's gift; an empty reward (logged) when the settings lack its entry.
    CommonReward GetReward() const;
    // Grants today's gift and stores the claim in one booking. It does not ask whether today's
    // gift was claimed already: the shop row hides its button once it is.
    void ClaimReward();
    bool ClaimedToday() const;
    bool ClaimedThisWeek() const;
    // The gift row goes first when nothing was claimed this week or the week's first claim was
    // today.
    bool PopGiftItemFirst() const;
    // The time to the next midnight, "07:05:09".
    std::string GetClaimTimeStr();

    const platform::DateTime& ClaimedDate() const { return claimedDate; }
    const platform::DateTime& ClaimedWeek() const { return claimedWeek; }
    void SetClaimedDate(const platform::DateTime& value);
    void SetClaimedWeek(const platform::DateTime& value);

    bool isActive = false;

private:
    platform::DateTime claimedDate;
    platform::DateTime claimedWeek;
    platform::TimeSpan tempSpan;
    std::string format;
};

}  // namespace tovanest
