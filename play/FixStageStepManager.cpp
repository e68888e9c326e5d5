/*
 * Works out a stage's move count from per-dimension tables plus an offset that follows how often
 * recent stages were opened. LoadConfig or LoadTable has to run before the lookups can find a row,
 * and Init restores the window of open counts. AddStageOpenCount counts openings of the current
 * stage, RefreshStageOpenCount closes that count into the window, and GetDynFixStageStep reads the
 * window to move the offset up or down. The counters live in DB.
 */
#include "play/FixStageStepManager.h"

#include <algorithm>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "platform/bundles/TextAsset.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr const char* kOpenCount = "CurStageOpenCount";
constexpr const char* kWindow = "BeforeTenStageOpenCount";
constexpr const char* kDynStep = "DynStepCount";
constexpr const char* kLastDynStep = "LastDynStepCount";
constexpr const char* kFirstStep = "CurStageFirstStepCount";

// ForceDynamicSteps, when set, overrides the module switch in either direction.
bool DynamicStepsOn() {
    if (FixStageStepManager::ForceDynamicSteps) return *FixStageStepManager::ForceDynamicSteps;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    return switches != nullptr && switches->DynFixStageStep.IsActive();
}

}  // namespace

void FixStageStepManager::Init() {
    m_beforeTenOpenCount.clear();
    for (int count : DB::GetIntArray(kWindow)) {
        if (static_cast<int>(m_beforeTenOpenCount.size()) < WindowSize) m_beforeTenOpenCount.push_back(count);
    }
}

void FixStageStepManager::LoadConfig() {
    if (m_hasLoad) return;
    // Set before loading, so a missing asset is logged once and not looked for again until
    // ResetConfig.
    m_hasLoad = true;
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    if (settings == nullptr) return;
    for (int dimension : settings->stepConfigDimension) {
        const std::string name = "StageStepConfig_" + std::to_string(dimension);
        platform::Ref<platform::TextAsset> asset = GameBundleManager::GetTextAsset(name);
        if (asset == nullptr) {
            GameDebug::LogError("FixStepManager", "Can not find <" + name + ">!");
            continue;
        }
        LoadTable(dimension, asset->text());
    }
}

void FixStageStepManager::ResetConfig() {
    m_hasLoad = false;
    m_stageStepDictionary.clear();
}

void FixStageStepManager::LoadTable(int dimension, std::string_view json) {
    std::string error;
    auto table = platform::json::fromJson<StageStepData>(json, &error);
    // A table that fails to parse leaves the dimension's earlier one in place.
    if (!table) {
        GameDebug::LogError("FixStepManager", "StageStepConfig_" + std::to_string(dimension) + ": " + error);
        return;
    }
    m_stageStepDictionary[dimension] = std::move(*table);
}

namespace {

const FixStageStepManager::StageStep* FindRow(const FixStageStepManager::StageStepData& table, int stageNum) {
    for (const auto& row : table.StageSteps) {
        if (row.stage == stageNum) return &row;
    }
    return nullptr;
}

}  // namespace

int FixStageStepManager::GetFixStageStep(int stageNum, int dimension) {
    auto it = m_stageStepDictionary.find(dimension);
    if (it == m_stageStepDictionary.end()) return 0;
    const StageStep* row = FindRow(it->second, stageNum);
    return row != nullptr ? row->step : 0;
}

int FixStageStepManager::GetDynStepCount(int stageNum, float upperDifficulty, float lowerDifficulty) {
    const int held = static_cast<int>(m_beforeTenOpenCount.size());
    if (held < WindowSize) {
        GameDebug::Log("FixStageStepManager", "当前累计不足10关" + std::to_string(held) + " stage:" + std::to_string(stageNum));
        return 0;
    }
    int sum = 0;
    for (int count : m_beforeTenOpenCount) sum += count;
    // The 10 has to match WindowSize for this to be the mean. A sum of 23 openings gives 2.3: with
    // an upperDifficulty of 2.0 the result is one more move.
    const float mean = static_cast<float>(sum) / 10.0f;
    if (mean < lowerDifficulty) return -1;
    if (mean > upperDifficulty) return 1;
    return 0;
}

int FixStageStepManager::GetDynFixStageStep(int stageNum, int dimension) {
    if (DynFixStep > 0) return DynFixStep;
    auto it = m_stageStepDictionary.find(dimension);
    if (it == m_stageStepDictionary.end()) return 0;
    const StageStep* found = FindRow(it->second, stageNum);
    const StageStep row = found != nullptr ? *found : StageStep{};
    if (!DynamicStepsOn()) return row.step;
    if (stageNum >= 11) {
        // Builds on the offset saved by the last RefreshStageOpenCount, not on the current one, so
        // asking again for the same stage does not add the change twice. A saved offset of 1 and a
        // change of 1 give 2, if the limits allow it.
        const int offset = std::clamp(LastDynStepCount() + GetDynStepCount(stageNum, row.upperDifficulty, row.lowerDifficulty),
                                      StepCountLowestLimit, StepCountUpperLimit);
        DB::SetInt(kDynStep, offset);
    }
    int c = row.step + DynStepCount();
    if (c < row.lowestStep) c = row.lowestStep;
    const int losses = DB::GetInt("SameStageFailCount", 0);
    // One extra move per four losses: 4 to 7 add 1, 8 adds 2. It comes after the floor, so it is
    // added on top of lowestStep.
    if (losses >= 4) c += losses / 4;
    // Keeps the count offered before any loss; the next line fills it in when none is stored.
    if (losses == 0) CurStageFirstStepCount(c);
    if (CurStageFirstStepCount() == 0) CurStageFirstStepCount(c);
    return c;
}

void FixStageStepManager::AddStageOpenCount() { DB::SetInt(kOpenCount, CurStageOpenCount() + 1); }

// The order matters: the open count must enter the window before it is zeroed. The current offset
// becomes the base for the next stage, and a full window drops its oldest entry first.
void FixStageStepManager::RefreshStageOpenCount() {
    if (static_cast<int>(m_beforeTenOpenCount.size()) >= WindowSize) m_beforeTenOpenCount.erase(m_beforeTenOpenCount.begin());
    m_beforeTenOpenCount.push_back(CurStageOpenCount());
    DB::SetIntArray(kWindow, m_beforeTenOpenCount);
    DB::SetInt(kLastDynStep, DynStepCount());
    DB::SetInt(kOpenCount, 0);
}

int FixStageStepManager::CurStageOpenCount() { return DB::GetInt(kOpenCount, 0); }
int FixStageStepManager::DynStepCount() { return DB::GetInt(kDynStep, 0); }
int FixStageStepManager::LastDynStepCount() { return DB::GetInt(kLastDynStep, 0); }
int FixStageStepManager::CurStageFirstStepCount() { return DB::GetInt(kFirstStep, 0); }
void FixStageStepManager::CurStageFirstStepCount(int value) { DB::SetInt(kFirstStep, value); }

}  // namespace tovanest
