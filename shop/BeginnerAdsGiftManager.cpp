/*
 * Counts watched ads in the DB and hands out one bundle when the count reaches three. DetectActive
 * works out m_isActive from the switch, the player's stage and the stored count; IsActive and
 * NeedPop only read that flag, so it has to run again after the stage changes. TrySendReward moves
 * the count on and clears the flag itself once the gift is complete.
 */
#include "shop/BeginnerAdsGiftManager.h"

#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/GameDebug.h"
#include "player/CommonRewards.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"

namespace tovanest {

namespace {

int Stage() { return LocalUser::Current().AvailabeStage; }

// Without settings the default of a fresh SettingValues applies, so the band still has a lower
// bound.
int OpenLevel() {
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    return settings ? settings->OpenBeginnerAdsGiftLevel : SettingValues{}.OpenBeginnerAdsGiftLevel;
}

int CloseLevel() {
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    return settings ? settings->CloseBeginnerAdsGiftLevel : SettingValues{}.CloseBeginnerAdsGiftLevel;
}

}  // namespace

BeginnerAdsGiftManager::BeginnerAdsGiftManager() {
    if (instance == nullptr) instance = this;
}

BeginnerAdsGiftManager::~BeginnerAdsGiftManager() {
    if (instance == this) instance = nullptr;
}

void BeginnerAdsGiftManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const int stage = Stage();
    m_isActive = switches != nullptr && switches->BeginnerAdsGift.IsActive() && OpenLevel() <= stage && stage <= CloseLevel() &&
                 CurProgress() < kAdsNeeded;
}

int BeginnerAdsGiftManager::CurProgress() const { return DB::GetInt(kProgressKey, 0); }

void BeginnerAdsGiftManager::SetCurProgress(int value) { DB::SetInt(kProgressKey, value); }

// Closing at 20, stage 15 gives 5; the closing stage gives 0, and past it the result is negative.
int BeginnerAdsGiftManager::GetDeltaStage() const { return CloseLevel() - Stage(); }

bool BeginnerAdsGiftManager::IsRedAlert() const { return Stage() > 11; }

bool BeginnerAdsGiftManager::TrySendReward() {
    // The bundle was given: a later ad counts nothing more.
    if (CurProgress() >= kAdsNeeded) return false;
    bool granted = false;
    StoredBooking::Run("The beginner ads gift's ad", [&] {
        const int progress = CurProgress() + 1;
        SetCurProgress(progress);
        // Only the step from 2 to 3 gets past this; counts 1 and 2 are stored and leave granted
        // false.
        if (progress != kAdsNeeded) return;
        if (const CommonRewards* bundle = SettingParts::Get<CommonRewards>()) {
            bundle->Accept("BeginnerAdsGift");
        } else {
            GameDebug::LogError("BeginnerAdsGiftManager", "The settings hold no beginnerAdsGiftConfig; the gift gives nothing");
        }
        // Reached without a bundle too: the count is already 3, so the gift ends either way and
        // the caller hears true.
        m_isActive = false;
        granted = true;
    });
    if (granted) {
        if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->Show(GameRewardManager::WindowMode::Pop);
    }
    return granted;
}

bool BeginnerAdsGiftManager::PopedInStage(int stage) const { return DB::GetInt(PopedKey(stage), 0) == 1; }

void BeginnerAdsGiftManager::SetPopedInStage(int stage) { DB::SetInt(PopedKey(stage), 1); }

bool BeginnerAdsGiftManager::NeedPop() const {
    if (!m_isActive) return false;
    const int stage = Stage();
    // Stage 12 is the first at which IsRedAlert answers true. With a band of 5 to 20 the window is
    // due at 5, 12 and 20, until SetPopedInStage marks that stage.
    return (stage == 12 || stage == OpenLevel() || stage == CloseLevel()) && !PopedInStage(stage);
}

}  // namespace tovanest
