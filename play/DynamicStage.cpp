/*
 * Adjusts a stage's move count in two ways: by league position and difficulty, and by a rating
 * table for vanguard players. Init restores the vanguard mark and the win count from DB, and
 * AddPlayedStage advances the count until the mark is reached. The mark is static, so the board
 * can read it without Instance, while the rating table belongs to the object and is loaded on
 * demand.
 */
#include "play/DynamicStage.h"

#include <array>
#include <memory>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/ModuleSwitch.h"
#include "play/LevelEvents.h"
#include "player/GlobalVars.h"
#include "platform/bundles/TextAsset.h"
#include "platform/json/Json.h"
#include "ui/tutorial/FtueManager.h"

namespace tovanest {

namespace {

std::unique_ptr<DynamicStage>& Slot() {
    static std::unique_ptr<DynamicStage> instance;
    return instance;
}

constexpr std::array<float, 15> kLeagueFractions{0.0f, 0.0f, 0.05f, 0.05f, 0.0f, 0.10f, 0.05f, 0.05f,
                                                 0.0f, 0.05f, 0.10f, 0.05f, 0.15f, 0.10f, 0.05f};

// The counter wraps every 15, and the second modulo keeps a negative counter in 0..14: 16 gives 1
// and -1 gives 14. Without a league stage the position is 1, which removes nothing.
int LeaguePosition() {
    const int counter = LevelEvents::LeagueStage().value_or(1);
    return ((counter % 15) + 15) % 15;
}

}  // namespace

DynamicStage& DynamicStage::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<DynamicStage>();
        slot->Init();
    }
    return *slot;
}

// The mark is static and would outlive the object, so it is cleared separately.
void DynamicStage::Reset() {
    Slot().reset();
    isOpenUser = false;
}

void DynamicStage::Init() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches == nullptr || !switches->DynamicStage.IsActive()) {
        isOpenUser = false;
        needCheckUser = false;
        return;
    }
    isOpenUser = DB::GetInt(Key_IsOpenUser, 0) == 1;
    // Counting is turned on while App::LT is 1; a saved mark still holds on later runs with the
    // module active.
    if (!isOpenUser && App::LT == 1) {
        needCheckUser = true;
        playedStage = DB::GetInt(Key_PlayedStage, 0);
    } else {
        needCheckUser = false;
    }
}

void DynamicStage::AddPlayedStage() {
    if (!needCheckUser) return;
    ++playedStage;
    DB::SetInt(Key_PlayedStage, playedStage);
    if (playedStage < openStage) return;
    isOpenUser = true;
    needCheckUser = false;
    DB::SetInt(Key_IsOpenUser, 1);
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("DynamicStageUser");
}

const DynamicStage::StageLevelData& DynamicStage::GetStageLevelData() {
    if (!stageLevelData) {
        // Filled before the read, so a missing or unreadable asset leaves an empty table and is
        // not tried again.
        stageLevelData.emplace();
        if (platform::Ref<platform::TextAsset> asset = GameBundleManager::GetTextAsset("StageLevelConfig")) {
            std::string error;
            if (auto data = platform::json::fromJson<StageLevelData>(asset->text(), &error)) stageLevelData = std::move(*data);
            else GameDebug::LogError("DynamicStage", "StageLevelConfig: " + error);
        }
    }
    return *stageLevelData;
}

// Does not test isOpenUser, so that is left to the caller.
int DynamicStage::GetVanguardUserStep(int stageNum, int totalStep) {
    if (App::LT == 1) return totalStep;
    const FtueManager* ftue = FtueManager::Instance;
    if (ftue != nullptr && ftue->HasStageFtue(GlobalVars::CurStageNum, GlobalVars::CurStageDimension)) return totalStep;
    if (CloudFlag::Instance().GetIntFlag("DynamicStageAB", 0) == 0) return totalStep;
    const StageLevel* row = nullptr;
    for (const StageLevel& level : Instance().GetStageLevelData().StageLevels) {
        if (level.Stage == stageNum) {
            row = &level;
            break;
        }
    }
    if (row == nullptr) return totalStep;
    // The higher the rating, the smaller the cut: 30 moves become 27 at Level 2.5. At Level 1, 22
    // - 5 = 17 is raised to 20.
    int change = -5;
    if (row->Level >= 4.0f) change = -1;
    else if (row->Level >= 3.0f) change = -2;
    else if (row->Level >= 2.0f) change = -3;
    const int result = totalStep + change;
    return result <= 20 ? 20 : result;
}

float DynamicStage::LeagueFraction(int k) { return k >= 0 && k < 15 ? kLeagueFractions[static_cast<std::size_t>(k)] : 0.0f; }

int DynamicStage::GetLeagueStep(StageData::StageDifficuty difficulty, int totalStep) {
    int a = totalStep;
    if (difficulty == StageData::StageDifficuty::Hard) a = static_cast<int>(static_cast<float>(totalStep) * 1.1f);
    else if (difficulty == StageData::StageDifficuty::SuperHard) a = static_cast<int>(static_cast<float>(totalStep) * 1.15f);
    const float f = LeagueFraction(LeaguePosition());
    // The casts drop the fraction: 30 moves on a Hard stage become 33, and at position 12 (0.15)
    // the 4.95 is cut to 4, leaving 29.
    return a - static_cast<int>(f * static_cast<float>(a));
}

// `stage` is a multiplier here: 30 moves × 1.5 = 45, and position 5 (0.10) takes off 4, leaving
// 41.
int DynamicStage::GetCurrentStageLeagueStep(int totalStep, float stage) {
    const int n = static_cast<int>(static_cast<float>(totalStep) * stage);
    return n - static_cast<int>(LeagueFraction(LeaguePosition()) * static_cast<float>(n));
}

}  // namespace tovanest
