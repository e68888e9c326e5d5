#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"
#include "shop/GiftPackageConfig.h"
#include "shop/PurchaseOrder.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {



// The timed gift packages: paid packages on sale inside a time window (a calendar date, some
// weekdays, cycles that repeat after a pause, or a come-back after days away), filtered by stage,
// user type and amount spent, each holding gifts with a purchase limit. At most one package is
// current: the active one with the lowest priority, the first in the table of equal ones. The
// manager loads the table when the home screen has loaded, picks the current package at each
// home preload, sells its gifts through the purchase layer and answers the two windows (the
// package window UIVolatileGift and, for the package of kind FirstDay, UIFirstDayGift). No flow of
// the game opens those windows; the developer panel does.
//
// The first object made becomes the instance; later ones leave it as it is. All times are the
// device's local clock. Main thread only.
class VolatileGiftManager {
public:
    static constexpr const char* kTag = "VolatileGiftManager";
    static constexpr const char* kFirstDayCountDown = "ShowingFirstDayGift";
    static constexpr int kFirstDaySeconds = 86400;
    static constexpr int kFirstDayStage = 5;

    VolatileGiftManager();
    ~VolatileGiftManager();
    VolatileGiftManager(const VolatileGiftManager&) = delete;
    VolatileGiftManager& operator=(const VolatileGiftManager&) = delete;

    static inline VolatileGiftManager* Instance = nullptr;

    // Loads the table once: the packaged table while a new player's first-day gift is possible,
    // else the remote flag "GiftPackageConfig", else the packaged table. Later calls do nothing.
    void InitData();
    // Active while the "VolatileGift" switch is on and the table load was attempted.
    void DetectActive();
    bool IsActive() const { return m_isActive; }
    // Picks the current package (every package is evaluated, with its stored side effects) and
    // sends "ON_VOLATILE_GIFT_REFRESH" with it, or with none. The days away told before the first
    // check with a table are handed over here.
    void RefreshGiftPackage();
    // The open rule of one package; it stores cycle dates and counts as it goes.
    bool IsActivePackage(const PackageItem* package);
    const PackageItem* GetCurrentPackage() const { return m_isActive ? currentPackage : nullptr; }
    bool CanPurchaseGift(const GiftItem& gift) const;
    // Buys one gift with the purchase source `source` ("VolatileGift", "FirstDayGiftA", ...).
    void BuyGift(const GiftItem& gift, const std::string& source);
    // The end of that purchase: a complete one grants the rewards (source + "_" + gift id), shows
    // them, counts the purchase, ends the first-day gift when it sold it and refreshes; a cancel
    // or an error shows its message box and changes nothing.
    void OnBuyGiftPackage(PurchaseOrder& order, const std::string& source);
    // The days since the last login day. A come-back package with leaveDays ≤ the days opens at
    // the next activation check; until the table is there the days are kept for it.
    void SetUserLeaveDays(int spaceDays);
    int UserLeaveDays() const { return userLeaveDays; }
    // The days told while there was no table yet, waiting for the first activation check.
    int KeptLeaveDays() const { return m_keptLeaveDays.value_or(0); }
    // Time left of the current package: "3Day" style above two days, else "hh:mm:ss"; empty
    // without one.
    std::string GetPackageCountDownStr() const;
    // With a current package opens its window as a pop-up (UIFirstDayGift for a FirstDay package);
    // without one refreshes instead. Nothing while inactive.
    void PopGiftPackage();
    // The window PopGiftPackage would open, not opened; none when inactive or without a package.
    UIWindow* GetPackageWindow() const;
    bool NeedLoadChristmasGift();
    bool NeedLoadNormalGift();

    // The first-day gift: false once bought; once started (or for a player who updated from an
    // earlier version) whether its 24 hours still run; below stage 5 the opposite of checkStage;
    // else it starts the 24 hours and answers true.
    bool IsFirstDayGiftAvaliable(bool checkStage);
    // The first-day gift was bought: its countdown goes and it never comes back. Also for a
    // first-day gift paid while the game was closed and delivered at the next start.
    static void EndFirstDayGift();
    static bool IsFirstDaySource(std::string_view source) { return source == "FirstDayGiftA" || source == "FirstDayGiftB"; }

    // The gift of that id in the table in force, else in the remote or the packaged table; none
    // when no table has it. The goods of a gift paid while the game was closed come from here.
    static std::optional<GiftItem> FindGift(std::string_view giftId);

    // Developer aids: the package made current whatever its rules (none clears it), and the
    // first-day gift started anew.
    void DevelopSetCurrent(const PackageItem* package);
    void DevelopRestartFirstDay();

    const std::optional<GiftPackageConfig>& Config() const { return config; }

private:
    bool ActiveByDate(const PackageItem& package, platform::DateTime now);
    bool ActiveByTimes(const PackageItem& package, platform::DateTime now, platform::DateTime today);
    bool ActiveByComeBack(const PackageItem& package, platform::DateTime now, platform::DateTime today);
    bool PassesFilters(const PackageItem& package) const;
    void HandOverLeaveDays();
    // The end of the current package's window; none when its rule gives none.
    std::optional<platform::DateTime> PackageEnd(const PackageItem& package) const;

    std::optional<GiftPackageConfig> config;
    const PackageItem* currentPackage = nullptr;
    int userLeaveDays = 0;
    // Days away told before there was a table to match them against.
    std::optional<int> m_keptLeaveDays;
    bool m_isActive = false;
    bool m_isInit = false;
    bool m_isInitedNormalBundle = false;
    bool m_isInitedChrismasBundle = false;
};

}  // namespace tovanest
