/*
 * The chained setters collect what the caller knows, and Trigger uses it to find a record through
 * Choose. On success the builder keeps its own copy of the record, becomes the manager's m_prepare
 * and moves the manager to Prepare. FtueManager::Start and End later call back into Start and
 * Complete. The setters have to run before Trigger, which reads their values at once.
 */
#include "ui/tutorial/FtuePrepare.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

constexpr std::string_view kTag = "FtueManager";

bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

using FtuePrepare = FtueManager::FtuePrepare;

FtuePrepare& FtuePrepare::Name(std::string name) {
    m_name = std::move(name);
    return *this;
}
FtuePrepare& FtuePrepare::Stage(int stage) {
    m_stage = stage;
    return *this;
}
FtuePrepare& FtuePrepare::Dimension(int dimension) {
    // Without this call the variant is 0, which a record with the default list of just 1 does not
    // match.
    m_dimension = dimension;
    return *this;
}
FtuePrepare& FtuePrepare::Room(int roomId) {
    m_roomId = roomId;
    return *this;
}
FtuePrepare& FtuePrepare::ShowUI(std::string windowName) {
    m_showUI = std::move(windowName);
    return *this;
}
FtuePrepare& FtuePrepare::HideUI(std::string windowName) {
    m_hideUI = std::move(windowName);
    return *this;
}
FtuePrepare& FtuePrepare::Furniture(int furnitureId) {
    m_furniture = furnitureId;
    return *this;
}
FtuePrepare& FtuePrepare::Condition(std::function<bool()> predicate) {
    m_condition = std::move(predicate);
    return *this;
}
FtuePrepare& FtuePrepare::OnStart(Callback callback) {
    m_onStart = std::move(callback);
    return *this;
}
FtuePrepare& FtuePrepare::OnComplete(Callback callback) {
    // The name is checked at this moment, so Name has to come earlier in the chain to avoid the
    // logged error.
    if (IsBlank(m_name)) GameDebug::LogError(kTag, "指定名称的Ftue才能添加OnComplete");
    m_onComplete = std::move(callback);
    return *this;
}

void FtuePrepare::Start() {
    // The callback is kept after it runs, so it runs again if the manager starts the same request
    // again.
    if (m_onStart) m_onStart();
}

void FtuePrepare::Complete() {
    if (m_onComplete) m_onComplete();
}

FtuePrepare& FtuePrepare::Test(const FtueData::FTUE* record) {
    if (!record) {
        // This clears the prepared request even when another builder holds it, and leaves the
        // manager's state unchanged.
        m_ftue.reset();
        FtueManager::m_prepare.reset();
        return *this;
    }
    m_ftue = *record;
    FtueManager::m_prepare = shared_from_this();
    if (FtueManager* manager = FtueManager::Instance) manager->ChangeState(FtueManager::FtueState::Prepare);
    return *this;
}

const FtueData::FTUE* FtuePrepare::Choose(TriggerType type) const {
    const FtueManager* manager = FtueManager::Instance;
    if (!manager) return nullptr;
    // The record's type is compared first; the switch then looks at just the fields that this type
    // uses.
    auto matches = [&](const FtueData::FTUE::Trigger& t) -> bool {
        if (t.type != type) return false;
        switch (type) {
            case TriggerType::ShowUI: return t.showUI == m_showUI;
            case TriggerType::HideUI: return t.hideUI == m_hideUI;
            case TriggerType::GameStart:
                return t.stage == m_stage &&
                       std::find(t.dimensions.begin(), t.dimensions.end(), m_dimension) != t.dimensions.end();
            case TriggerType::BuildFinished: return t.furnitureId == m_furniture;
            case TriggerType::ShowHUD: return t.name == m_name && t.stage == m_stage;
            default: return false;
        }
    };
    for (const FtueData::FTUE& record : manager->m_Datas.ftues) {
        if (!matches(record.condition)) continue;
        // The first match decides: a finished one prepares nothing, even when a later one matches.
        if (!manager->isTestMode && manager->IsFinishedFTUE(record.id)) return nullptr;
        // The pointer leads into the manager's merged list, which a later Merge may reallocate, so
        // Trigger copies the record.
        return &record;
    }
    return nullptr;
}

bool FtuePrepare::Trigger(TriggerType type) {
    // Each flag covers one asset: GameStart needs the level data, every other type the map data.
    const bool loaded = type == TriggerType::GameStart ? FtueManager::LoadedStageData : FtueManager::LoadedMapData;
    FtueManager* manager = FtueManager::Instance;
    if (!loaded || !FtueManager::IsOpen || FtueManager::m_prepare || !manager) return false;

    const FtueData::FTUE* chosen = nullptr;
    if (m_ftue) {
        // The type is not compared on this path, but FtueManager::Start still refuses a type that
        // differs from the record's.
        chosen = &*m_ftue;
    } else {
        switch (type) {
            case TriggerType::ShowUI:
            case TriggerType::HideUI: chosen = Choose(type); break;
            case TriggerType::GameStart:
                // Stage is 0 by default in both builder and record, so without this bound a
                // builder with no stage set could match a record with none. The furniture check
                // below does the same.
                if (m_stage >= 1) chosen = Choose(type);
                break;
            case TriggerType::BuildFinished:
                if (m_furniture >= 1) chosen = Choose(type);
                break;
            case TriggerType::ShowHUD:
                if (!m_condition) {
                    GameDebug::LogError(kTag, "ShowHud触发的引导必须调用Condition添加条件");
                    return false;
                }
                // The condition runs before the stage and name are checked, so it is called even
                // when those then rule out a match.
                if (!m_condition()) return false;
                if (m_stage >= 1 && !IsBlank(m_name)) chosen = Choose(type);
                break;
            default: return false;
        }
    }
    if (!chosen) {
        FtueManager::m_prepare.reset();
        return false;
    }
    // A record already held is not assigned to itself; one from the merged list is copied, so the
    // request no longer depends on that list.
    if (!m_ftue || chosen != &*m_ftue) m_ftue = *chosen;
    FtueManager::m_prepare = shared_from_this();
    // The request is installed before the state changes, so a subscriber told of Prepare already
    // finds it through Prepared().
    manager->ChangeState(FtueManager::FtueState::Prepare);
    return true;
}

}  // namespace tovanest
