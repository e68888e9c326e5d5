/*
 * Runs a weekday event in which passed levels unlock stepped rewards. DetectActive is the entry
 * point: it lets CheckLastActive pay what an ended run left unclaimed, then tests the day and the
 * player's stage and hands over to StartActive. The progress sits in two stored integers and one
 * named countdown, while the object itself holds flags and the day range. The order matters,
 * because StartActive clears both integers and would wipe steps that had not been paid yet.
 */
#include "events/LevelTreasureManager.h"

#include <string>

#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/GameDebug.h"
#include "framework/util/CountDownManager.h"
#include "platform/text/DateTime.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"

namespace tovanest {

LevelTreasureManager::LevelTreasureManager() {
    if (instance == nullptr) instance = this;
}

LevelTreasureManager::~LevelTreasureManager() {
    if (instance == this) instance = nullptr;
}

const LevelTreasureManager::LevelTreasureConfig* LevelTreasureManager::Config() { return SettingParts::Get<LevelTreasureConfig>(); }

const LevelTreasureManager::LevelTreasureTask* LevelTreasureManager::Task(int step) {
    const LevelTreasureConfig* config = Config();
    if (config == nullptr || step < 1 || static_cast<size_t>(step) > config->tasks.size()) return nullptr;
    return &config->tasks[static_cast<size_t>(step - 1)];
}

void LevelTreasureManager::DetectActive() {
    m_isActive = false;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches == nullptr || !switches->LevelTreasure.IsActive()) return;
    // Placed ahead of the weekday and stage tests, so an ended run is settled on whatever day the
    // player returns.
    CheckLastActive();
    const int weekday = static_cast<int>(GlobalVars::TimeNow().dayOfWeek());
    if (weekday < firstDay || weekday > lastDay) return;
    const SettingValues* values = SettingParts::Get<SettingValues>();
    const int openLevel = values != nullptr ? values->OpenLevelTreasureLevel : SettingValues{}.OpenLevelTreasureLevel;
    const int stage = LocalUser::Current().AvailabeStage;
    if (stage < openLevel) return;
    if (GlobalVars::CurrentStageToRoomConfig.MaxStageCount - stage >= kMinStagesAhead && !CollectedAll()) {
        StartActive();
        m_isActive = true;
    }
}

void LevelTreasureManager::StartActive() {
    CountDownManager* countdowns = CountDownManager::Instance;
    if (countdowns == nullptr || countdowns->needInit) {
        GameDebug::LogError(kTag, "no countdowns: the level treasure cannot start");
        return;
    }
    // A countdown that still exists means a run is in progress; going on would reset its counts.
    if (countdowns->HasCountDown(kTimeKey)) return;
    const int weekday = static_cast<int>(GlobalVars::TimeNow().dayOfWeek());
    StoredBooking::Run("The start of a level treasure", [&] {
        SetGotRewardLevel(0);
        SetPassedCount(0);
        // On a Monday this is the rest of today plus (3 - 1) * 86400 = 172800 seconds; on a
        // Wednesday nothing is added.
        countdowns->StartCountDown(kTimeKey, countdowns->TodayTimeRemainingSecond() + (lastDay - weekday) * 86400);
    });
}

void LevelTreasureManager::CheckLastActive() {
    // Before the stored countdowns are read back every countdown reads as ended.
    const CountDownManager* countdowns = CountDownManager::Instance;
    if (countdowns == nullptr || countdowns->needInit || countdowns->HasCountDown(kTimeKey)) return;
    // Steps must go upwards: claiming step 3 first would store 3, and steps 1 and 2 would then
    // fail the test against the claimed step.
    for (int step = 1; step <= kSteps; ++step) {
        if (!CanGetReward(step)) continue;
        GetTreasure(step);
        needPopUI = true;
    }
}

bool LevelTreasureManager::CanGetReward(int step) const {
    const LevelTreasureTask* task = Task(step);
    // With tasks of 5, 10 and 20 levels, 12 passed and step 1 claimed, step 2 passes; step 1 is
    // already claimed and step 3 needs more levels.
    return task != nullptr && PassedCount() >= task->stageCount && step > GotRewardLevel();
}

void LevelTreasureManager::GetTreasure(int step) {
    const LevelTreasureTask* task = Task(step);
    if (task == nullptr) {
        GameDebug::LogError(kTag, "the level treasure has no step " + std::to_string(step));
        return;
    }
    StoredBooking::Run("The level treasure's step " + std::to_string(step), [&] {
        SetGotRewardLevel(step);
        task->rewards.Accept(kSource);
    });
}

int LevelTreasureManager::PassedCount() const { return DB::GetInt(kPassCountKey, 0); }

void LevelTreasureManager::SetPassedCount(int count) { DB::SetInt(kPassCountKey, count); }

int LevelTreasureManager::GotRewardLevel() const { return DB::GetInt(kCollectedKey, 0); }

void LevelTreasureManager::SetGotRewardLevel(int step) { DB::SetInt(kCollectedKey, step); }

int LevelTreasureManager::CurrentLevel() const {
    const LevelTreasureConfig* config = Config();
    if (config == nullptr) return 0;
    const int passed = PassedCount();
    // The scan stops at the first larger requirement, so tasks must be in rising order. For 5, 10
    // and 20 levels with 12 passed it returns 2.
    for (size_t i = 0; i < config->tasks.size(); ++i) {
        if (config->tasks[i].stageCount > passed) return static_cast<int>(i);
    }
    return static_cast<int>(config->tasks.size());
}

}  // namespace tovanest
