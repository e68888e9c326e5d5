#pragma once

#include <functional>
#include <stdexcept>

#include "framework/util/Singleton.h"
#include "shop/PurchaseSetting.h"

namespace tovanest {

inline constexpr char kPiggyBankDuplicate[] = "重复的单例：PiggyBankManager";

// The piggy bank: a paid offer that fills with diamonds while the player wins levels. Each won
// level adds a share of the current piggy level's most (PiggyBankConfig); from the config's
// buyPercent on the player may buy it at its store price and gets every diamond in it, and the
// piggy moves to the next level, empty (the last level repeats). Its level and wins live in the
// player record ("PiggyLevel", "PiggyPassStage"); everything else is derived on every read.
class PiggyBankManager : public Singleton<PiggyBankManager, kPiggyBankDuplicate> {
public:
    // Throws "重复的单例：PiggyBankManager" when one exists. A won level counts one stage more while
    // the bank runs; the home screen then plays the bank filling, or full.
    PiggyBankManager();
    PiggyBankManager(const PiggyBankManager&) = delete;
    PiggyBankManager& operator=(const PiggyBankManager&) = delete;

    static inline PiggyBankManager*& Instance = s_instance;
    // The home screen's feature buttons are refreshed after a purchase; the home fills it in.
    static inline std::function<void()> refreshHud;
    // The developer switch that puts the player in the "PiggyBankLV2ABTest" group by default; the
    // home fills it in.
    static inline bool (*piggyUserB)() = nullptr;
    static constexpr int kLevelCount = 3;

    void Init();
    // Active while the switch is on, the stage reached is at least openLevel and the level is
    // below 3.
    void DetectActive();
    bool IsActive() const { return m_isActive; }

    void SetPiggyPassStage(int stage);
    // A level past the table becomes its last; lastLevel keeps the level before.
    void SetPiggyLevel(int level);

    int CurAddCount() const;
    int CurDiamondCount() const;
    float CurProgress() const;
    bool Full() const;
    bool CanBuy() const;
    // The offer that sells the current level: shop item level + 15 (10 at level 1 for the
    // "PiggyBankLV2ABTest" group); none when the catalogue lacks it.
    const PurchaseSetting::ShopItem* CurShopItem() const;
    // Whether the piggy was already full before the last win.
    bool NeedPlayFullEffect() const;

    // Below the buy fill: the toast "UIPiggyBank_Tipspop". Otherwise the purchase of the
    // current offer; a completed one pays the diamonds ("PiggyBank_" + title), moves the piggy on
    // and reveals them (then UIPiggyUpgrade when the level rose); a cancel or an error shows its box.
    void BuyPiggyBank();
    // A completed purchase: its report, the next level, no wins, the activity again, the home's
    // buttons. Also run for a piggy order delivered at the next start.
    void OnBuySuccess();

    // The home's pop-ups: once after the bank opens, and once each time it is full.
    bool NeedPopTipWindow();
    bool NeedPopFullTipWindow();
    // The piggy window is about to show: marks the tip it stands for as shown.
    void OnPopTipWindow();
    bool PopedTipWindow() const { return popedTipWindow; }
    void SetPopedTipWindow(bool value);
    bool PopedFullTipWindow() const { return popedFullTipWindow; }
    void SetPopedFullTipWindow(bool value);

    // Developer aid: the wins that fill the current level.
    void DevelopFullPiggy();

    bool m_isActive = false;
    // The last win filled the bank, or made it full; the home screen plays its animation once and
    // clears the flag.
    bool needPlayAddAnimWhenHudShow = false;
    bool needPlayFullEffectWhenHudShow = false;
    int lastLevel = 0;

private:
    bool popedTipWindow = false;
    bool popedFullTipWindow = false;
};

}  // namespace tovanest
