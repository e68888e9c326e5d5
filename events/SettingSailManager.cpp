/*
 * Keeps a win streak that decides which items a level starts with. The constructor installs hooks
 * that the level code calls: the start hook reads the items for the stored streak and then zeroes
 * it, and the end hook either writes TmpProgress back and adds one, or clears both. The stored
 * value and TmpProgress therefore differ during a level, and agree again once OnGameEnd has run.
 */
#include "events/SettingSailManager.h"

#include <algorithm>
#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "player/LocalUser.h"

namespace tovanest {

SettingSailManager::SettingSailManager() {
    // The hooks capture nothing and look `instance` up at each call, so they hold no pointer to
    // this object.
    LevelEvents::sail = []() -> WinStreakState* { return instance; };
    LevelListeners::sailGameStart = [] {
        if (instance == nullptr || !instance->m_isActive) return std::vector<CommonReward>{};
        // GetReward goes by the stored streak, so it has to run before OnGameStart sets that to 0;
        // otherwise each level would bring step 0's items.
        std::vector<CommonReward> brought = instance->GetReward();
        for (const CommonReward& reward : brought) StatisticsItem(reward.gameItem);
        instance->OnGameStart();
        return brought;
    };
    LevelListeners::sailGameEnd = [](bool win) {
        if (instance != nullptr && instance->m_isActive) instance->OnGameEnd(win);
    };
    Init();
}

SettingSailManager::~SettingSailManager() {
    if (instance != this) return;
    LevelEvents::sail = nullptr;
    LevelListeners::sailGameStart = nullptr;
    LevelListeners::sailGameEnd = nullptr;
}

void SettingSailManager::Init() {
    // Only the copy in memory is clamped: a stored 5 gives 3 and a stored -1 gives 0, while
    // storage keeps its value.
    TmpProgress = std::clamp(Progress(), 0, kMaxProgress);
    popedTipWindow = DB::GetInt(kPopTipKey, 0) == 1;
    needPlayWinEffect = false;
}

void SettingSailManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const SettingValues* values = SettingParts::Get<SettingValues>();
    const int open = values != nullptr ? values->OpenSettingSailLevel : SettingValues{}.OpenSettingSailLevel;
    m_isActive = switches != nullptr && switches->SettingSail.IsActive() && LocalUser::Current().AvailabeStage >= open;
}

int SettingSailManager::Progress() const { return DB::GetInt(kProgressKey, 0); }

void SettingSailManager::SetProgress(int progress) { DB::SetInt(kProgressKey, progress); }

std::vector<CommonReward> SettingSailManager::GetReward() {
    // An empty table is looked up again at the next call, so settings that become available later
    // are still picked up.
    if (m_rewards.empty()) {
        if (const SettingSailSetting* settings = SettingParts::Get<SettingSailSetting>()) m_rewards = settings->m_configs;
    }
    std::vector<CommonReward> result;
    const int step = Progress();
    for (const SettingSailSetting::SettingSailConfig& entry : m_rewards) {
        if (entry.level == step) result = entry.rewards;
    }
    return result;
}

void SettingSailManager::OnGameStart() { SetProgress(0); }

void SettingSailManager::OnGameEnd(bool win) {
    const int streak = TmpProgress;
    if (win) {
        // AddProgress counts from the stored value, which OnGameStart zeroed, so the streak goes
        // back first. A streak of 2 is stored as 2, then raised to 3; a streak of 3 stays 3 and
        // plays no effect.
        SetProgress(streak);
        AddProgress();
        return;
    }
    if (streak > 0) loseProgress = streak;
    SetProgress(0);
    TmpProgress = 0;
}

void SettingSailManager::AddProgress() {
    const int stored = Progress();
    if (stored <= kMaxProgress - 1) {
        needPlayWinEffect = true;
        const int next = stored + 1;
        SetProgress(next);
        const std::string rank = "boat_rank" + std::to_string(next);
        // The mark for each rank keeps its event from being sent again until ClearData resets it.
        if (DB::GetInt(rank, 0) == 0) {
            if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(rank);
            if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(rank, {});
            DB::SetInt(rank, 1);
        }
    }
    // Raised separately from the stored value, so both hold the same number after a win.
    if (TmpProgress < kMaxProgress) ++TmpProgress;
}

void SettingSailManager::ClearProgress() {
    SetProgress(0);
    TmpProgress = 0;
}

void SettingSailManager::ClearData() {
    for (int rank = 1; rank <= kMaxProgress; ++rank) DB::SetInt("boat_rank" + std::to_string(rank), 0);
}

void SettingSailManager::StatisticsItem(GameItem item) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        firebase->LogEvent(firebase->Spend_Virtual_Currency,
                           {{"virtual_currency_name", "SettingSailItem" + std::to_string(static_cast<int>(item))}, {"value", "1"}});
    }
}

void SettingSailManager::SetPopedTipWindow(bool shown) {
    popedTipWindow = shown;
    DB::SetInt(kPopTipKey, shown ? 1 : 0);
}

bool SettingSailManager::NeedPopTipWindow() {
    if (!m_isActive) {
        // Written only while the mark is set, so repeated calls in the inactive state do not touch
        // storage again.
        if (popedTipWindow) SetPopedTipWindow(false);
        return false;
    }
    return !popedTipWindow;
}

void SettingSailManager::OnPopTipWindow() {
    if (!popedTipWindow) SetPopedTipWindow(true);
}

}  // namespace tovanest
