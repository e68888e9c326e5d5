/*
 * Hands out reward bundles one claim at a time. DetectActive checks the conditions and lets
 * RefreshCanCollect raise a stored claim flag; Collect then pays the bundle after the current
 * progress, clears the flag and moves the progress on. Progress is read from the player record but
 * written to both the record and the DB. A claim leaves the active flag alone; the next
 * DetectActive works it out again.
 */
#include "events/SevenDayRewardManager.h"

#include <string>

#include "cloud/CloudLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/GameDebug.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"

namespace tovanest {

const CommonRewards* SevenDayRewardManager::SevenDayRewardConfig::Get(int day) const {
    // Days count from 1: day 7 reads rewards[6], while day 0 and day 8 of a seven-entry list both
    // end in the logged error.
    if (day >= 1 && static_cast<size_t>(day) <= rewards.size()) return &rewards[static_cast<size_t>(day - 1)];
    GameDebug::LogError(kTag, "7日奖励配置长度不足" + std::to_string(day) + "天，请检查配置！");
    return nullptr;
}

const SevenDayRewardManager::SevenDayRewardConfig* SevenDayRewardManager::Config() {
    return SettingParts::Get<SevenDayRewardConfig>();
}

bool SevenDayRewardManager::EveryDayHasAReward() {
    const SevenDayRewardConfig* config = Config();
    if (config == nullptr) {
        GameDebug::LogError(kTag, "7日奖励配置长度不足" + std::to_string(1) + "天，请检查配置！");
        return false;
    }
    for (int day = 1; day <= kDays; ++day) {
        const CommonRewards* rewards = config->Get(day);
        if (rewards == nullptr) return false;
        if (rewards->commonReward.empty()) {
            GameDebug::LogError(kTag, "day " + std::to_string(day) + " of the seven-day reward has no reward");
            return false;
        }
    }
    return true;
}

void SevenDayRewardManager::DetectActive() {
    m_isActive = false;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches == nullptr || !switches->SevenDayReward.IsActive()) return;
    const SettingValues* values = SettingParts::Get<SettingValues>();
    const int openLevel = values != nullptr ? values->OpenSevenDayRewardLevel : SettingValues{}.OpenSevenDayRewardLevel;
    if (LocalUser::Current().AvailabeStage < openLevel || CurProgress() >= kDays) return;
    // Tested before RefreshCanCollect, so a table with a gap does not use up the day's gate.
    if (!EveryDayHasAReward()) return;
    RefreshCanCollect();
    m_isActive = true;
}

void SevenDayRewardManager::RefreshCanCollect() {
    if (App::Instance == nullptr) return;
    // The day's gate and the claim are stored together: a day whose gate was used always has its
    // claim.
    StoredBooking::Run("The seven-day reward's claim of the day", [&] {
        // The flag is 0 or 1 and does not add up: two login days without a claim still leave a
        // single claim waiting.
        if (App::Instance->StartPerDayLogic(kPerDayFlag)) SetCanCollect(true);
    });
}

int SevenDayRewardManager::CurProgress() const { return LocalUser::Current().SevenDayProgress; }

void SevenDayRewardManager::SetCurProgress(int progress) {
    DB::SetInt(kProgressKey, progress);
    // CurProgress reads this field, not the DB value, so both must change together. The upload is
    // requested last, when the record already holds the new number.
    LocalUser::Current().SevenDayProgress = progress;
    // A synchronised field of the player record: its change asks for an upload.
    if (CloudLoginManager* cloud = CloudLoginManager::Instance) cloud->UploadUserData();
}

bool SevenDayRewardManager::CanCollect() const { return DB::GetInt(kCanCollectKey, 0) == 1; }

void SevenDayRewardManager::SetCanCollect(bool value) { DB::SetInt(kCanCollectKey, value ? 1 : 0); }

void SevenDayRewardManager::OnCollected() {
    SetCanCollect(false);
    SetCurProgress(CurProgress() + 1);
}

const CommonRewards* SevenDayRewardManager::GetRewards(int day) const {
    const SevenDayRewardConfig* config = Config();
    // With two days claimed, 0 resolves to day 3, which is entry 2 of the list.
    const int wanted = day == 0 ? CurProgress() + 1 : day;
    if (config == nullptr) {
        GameDebug::LogError(kTag, "7日奖励配置长度不足" + std::to_string(wanted) + "天，请检查配置！");
        return nullptr;
    }
    return config->Get(wanted);
}

bool SevenDayRewardManager::Collect() {
    if (!CanCollect()) {
        GameDebug::LogError(kTag, "no seven-day claim waits");
        return false;
    }
    const CommonRewards* rewards = GetRewards(0);
    if (rewards == nullptr || rewards->commonReward.empty()) return false;
    // The bundle and this day number are both taken before the booking, because OnCollected raises
    // the progress they are derived from.
    const int day = CurProgress() + 1;
    return StoredBooking::Run("The seven-day reward of day " + std::to_string(day), [&] {
        rewards->Accept(kSource);
        OnCollected();
    });
}

}  // namespace tovanest
