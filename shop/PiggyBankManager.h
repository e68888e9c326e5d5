#pragma once

#include <vector>

#include <stdexcept>

#include "framework/data/DB.h"
#include "framework/util/Singleton.h"
#include "play/LevelListeners.h"
#include "player/LocalUser.h"

namespace tovanest {

// The piggy bank, as far as the home screen's pop-ups ask it. Not there yet: the bank itself (its
// activity, its savings and when it is full); nothing makes the object yet, and m_isActive and
// m_isFull stay as they are set.
class PiggyBankManager : public Singleton<PiggyBankManager> {
public:
    // Throws "重复的单例!" when one exists. A won level counts one stage more while the bank
    // runs; the home screen then plays the bank filling, or full.
    PiggyBankManager() {
        LevelListeners::piggyStageWon = [] {
            PiggyBankManager* piggy = Instance;
            if (piggy == nullptr || !piggy->m_isActive) return;
            piggy->SetPiggyPassStage(LocalUser::Current().PiggyPassStage + 1);
            if (piggy->Full()) piggy->needPlayFullEffectWhenHudShow = true;
            else piggy->needPlayAddAnimWhenHudShow = true;
        };
    }
    PiggyBankManager(const PiggyBankManager&) = delete;
    PiggyBankManager& operator=(const PiggyBankManager&) = delete;

    static inline PiggyBankManager*& Instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}

    // While active: true until its pop-up has been shown once ("PiggyBank_PopTip" holds 1).
    // While inactive: the shown mark is cleared and the answer is false.
    bool NeedPopTipWindow() const { return ShownOnceWhile(m_isActive, "PiggyBank_PopTip"); }
    // The same for the full bank ("PiggyBank_PopFullTip"), while active and full.
    bool NeedPopFullTipWindow() const { return ShownOnceWhile(m_isActive && m_isFull, "PiggyBank_PopFullTip"); }

    // The stages won while the bank runs: stored under "PiggyPassStage" and in the player record.
    void SetPiggyPassStage(int stage) {
        DB::SetInt("PiggyPassStage", stage);
        LocalUser::Current().PiggyPassStage = stage;
    }
    // The bank holds the most its level takes. Not there yet: the bank's savings; the answer is
    // m_isFull as it is set.
    bool Full() const { return m_isFull; }

    // The bank was bought. Not there yet: the bank's own purchase road (its new level and savings);
    // the purchases are only counted.
    void OnBuySuccess() { ++BuyCount; }
    int BuyCount = 0;

    bool m_isActive = false;
    bool m_isFull = false;
    // The last win filled the bank, or made it full; the home screen plays its animation once and
    // clears the flag.
    bool needPlayAddAnimWhenHudShow = false;
    bool needPlayFullEffectWhenHudShow = false;
    // The diamonds saved, those the last win added, and the share of the level's maximum saved.
    // Not there yet: the bank's savings; the values stay as they are set.
    int CurDiamondCount = 0;
    int CurAddCount = 0;
    float CurProgress = 0.0f;
    // The most a bank of each level holds (the piggy configuration's maxReward).
    std::vector<int> maxReward;

private:
    static bool ShownOnceWhile(bool open, const char* shownKey) {
        if (!open) {
            DB::SetInt(shownKey, 0);
            return false;
        }
        return DB::GetInt(shownKey, 0) != 1;
    }
};

}  // namespace tovanest
