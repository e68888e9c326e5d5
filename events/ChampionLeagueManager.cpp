/*
 * Runs an endless league of replayed campaign levels: decides whether it is open, draws and loads
 * a level, books wins and pays tier rewards. DetectActive settles the open state first, because
 * InitData branches on it to build the pool, offer leftover rewards or reset. ResetStage then
 * draws a level and keeps its number until OnStageFinish books the win, which may mark a tier for
 * GetPersonalRewards to pay. Progress lives in members mirrored to DB keys, so a change must reach
 * both. Level flow and board get their answers through hooks filled by the constructor.
 */
#include "events/ChampionLeagueManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "content/GameBundleManager.h"
#include "events/BoardHooksEvents.h"
#include "events/ChampionLeagueHooks.h"
#include "events/ChampionLeagueLevelConfig.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/device/Log.h"
#include "platform/text/Random.h"
#include "platform/text/TimeSpan.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"

namespace tovanest {

const ChampionLeagueConfig* ChampionLeagueConfig::Instance() { return SettingParts::Get<ChampionLeagueConfig>(); }

// The hooks test only that a manager exists, not that the league is active, so a closed league
// still reports its stage and difficulty. They read the instance at each call and hold no pointer
// of their own.
ChampionLeagueManager::ChampionLeagueManager() {
    LevelEvents::leagueStage = [] { return instance != nullptr ? std::optional(instance->m_currentStage) : std::nullopt; };
    LevelEvents::leagueDifficulty = [] { return instance != nullptr ? std::optional(instance->GetChampionDifficuty()) : std::nullopt; };
    LevelListeners::leagueStageFinish = [] {
        if (instance != nullptr) instance->OnStageFinish();
    };
    BoardHooksEvents::Fill();
}

ChampionLeagueManager::~ChampionLeagueManager() = default;

// ---- stored fields ----

void ChampionLeagueManager::SetCurrentStage(int value) {
    // Like the other setters here, this changes the member and its key together. A value written
    // to the member alone would be replaced by the stored one at the next LoadStored.
    m_currentStage = value;
    DB::SetInt(KEY_CURRENT_STAGE, value);
}

void ChampionLeagueManager::SetCupCount(int value) {
    m_cupCount = value;
    DB::SetInt(KEY_CUP_COUNT, value);
}

void ChampionLeagueManager::SetPersonalRoundStage(int value) {
    m_personalRoundStage = value;
    DB::SetInt(KEY_PERSONAL_ROUND_STAGE, value);
}

void ChampionLeagueManager::SetCurRealStageNum(int value) {
    m_curRealStageNum = value;
    DB::SetInt(KEY_REAL_STAGE, value);
}

void ChampionLeagueManager::LoadStored() {
    // The defaults describe a league not yet begun: stage 1, no level drawn (0), no cups and no
    // wins in the round. ResetData relies on them after deleting the keys.
    m_currentStage = DB::GetInt(KEY_CURRENT_STAGE, 1);
    m_curRealStageNum = DB::GetInt(KEY_REAL_STAGE, 0);
    m_cupCount = DB::GetInt(KEY_CUP_COUNT, 0);
    m_personalRoundStage = DB::GetInt(KEY_PERSONAL_ROUND_STAGE, 0);
    // The loop below indexes kTiers entries without checking the size, so it depends on this call
    // filling a missing or short array up to that length with 0.
    const std::vector<int> tiers = DB::GetIntArray(KEY_HAD_PERSONAL_REWARDS, 0, kTiers);
    for (int k = 0; k < kTiers; ++k) {
        const int state = tiers[static_cast<size_t>(k)];
        // A stored state outside 0 to 2 is read as not earned.
        hadPersonalRewards[static_cast<size_t>(k)] = state >= 0 && state <= 2 ? state : 0;
    }
}

void ChampionLeagueManager::StoreTiers() {
    DB::SetIntArray(KEY_HAD_PERSONAL_REWARDS, std::vector<int>(hadPersonalRewards.begin(), hadPersonalRewards.end()));
}

void ChampionLeagueManager::StorePlayed() {
    // An empty list is no stored array: the key goes.
    if (m_playedStages.empty()) DB::DeleteKey(KEY_PLAYED_STAGE);
    else DB::SetIntArray(KEY_PLAYED_STAGE, m_playedStages);
}

// ---- activation and the pool ----

std::unique_ptr<StageData> ChampionLeagueManager::Load(int stage) const {
    return loadStage ? loadStage(stage) : StageData::LoadStage(stage, 0);
}

// Keeps the list's order and leaves out played stages. With a list of 12, 30, 47 and 30 played,
// the pool is 12, 47. It is empty once everything has been played; ResetStage then refills.
std::vector<int> ChampionLeagueManager::FreshPool() const {
    std::vector<int> pool;
    for (const auto& level : ChampionLeagueLevelConfig::GetLevelConfig().LevelData) {
        if (std::find(m_playedStages.begin(), m_playedStages.end(), level.Stage) == m_playedStages.end()) pool.push_back(level.Stage);
    }
    return pool;
}

void ChampionLeagueManager::RefillPool() {
    m_leagueStages.clear();
    for (const auto& level : ChampionLeagueLevelConfig::GetLevelConfig().LevelData) m_leagueStages.push_back(level.Stage);
    // The played list must be emptied along with the refill. Otherwise the next start would build
    // its pool with FreshPool and leave out levels that are available again.
    m_playedStages.clear();
    StorePlayed();
}

bool ChampionLeagueManager::HasPlayableStage() const {
    // Before InitData the member pool is still empty, so the pool it would build is worked out
    // here instead. Nothing is changed by this check.
    std::vector<int> candidates = m_isInit ? m_leagueStages : FreshPool();
    if (candidates.empty()) {
        for (const auto& level : ChampionLeagueLevelConfig::GetLevelConfig().LevelData) candidates.push_back(level.Stage);
    }
    // The stage already drawn is tried first: it is the one the next play loads.
    if (m_curRealStageNum != 0) candidates.insert(candidates.begin(), m_curRealStageNum);
    // Levels are loaded one by one only until the first playable one, so the cost is usually a
    // single load; a list without any loads every candidate.
    for (int stage : candidates) {
        std::unique_ptr<StageData> data = Load(stage);
        if (data != nullptr && data->Type != StageData::StageType::TimeReward) return true;
    }
    return false;
}

void ChampionLeagueManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const bool wanted = switches != nullptr && switches->ChampionLeague.IsActive() && LocalUser::Current().FinishAllStage;
    if (!wanted) {
        // Only the flag drops here. Stored progress stays until InitData decides whether to offer
        // the window or reset.
        m_isActive = false;
        return;
    }
    if (m_isActive) return;  // already checked: the pool only shrinks by won and dropped levels
    // DetectActive runs before InitData, yet HasPlayableStage needs the played list and the drawn
    // level, so both are fetched here. After InitData the list in memory is the current one.
    if (!m_isInit) m_playedStages = DB::GetIntArray(KEY_PLAYED_STAGE);
    if (m_curRealStageNum == 0) m_curRealStageNum = DB::GetInt(KEY_REAL_STAGE, 0);
    // The levels are read when their bundle is in; before it (the first home of a start) only the
    // list is checked, and a draw that finds no playable level closes the league then.
    const bool levelsReadable = loadStage != nullptr || GameBundleManager::HasLoaded("datas/stage");
    // An empty list closes the league whether or not the bundle is in. With levels not yet
    // readable, a filled list is enough to open it.
    m_noPlayableStage = ChampionLeagueLevelConfig::GetLevelConfig().LevelData.empty() || (levelsReadable && !HasPlayableStage());
    if (m_noPlayableStage) {
        GameDebug::LogError(kTag, "the league's stage list has no playable level (empty, unreadable or only time-reward levels); the league stays closed");
        m_isActive = false;
        return;
    }
    m_isActive = true;
}

void ChampionLeagueManager::InitData() {
    if (m_isInit) return;
    m_isInit = true;
    LoadStored();
    // A league closed only for want of a playable level keeps its state for the content that
    // brings one.
    if (!m_isActive && !m_noPlayableStage) {
        std::array<int, kTiers> earned{};
        // The order matters: the first call also marks and stores a tier whose count is just
        // reached, and the seven-day test is asked only when some tier is earned and unclaimed. If
        // either fails, the progress is wiped.
        if (NeedSendPersonalRewards(earned) && IsKeepDay()) PopUIChampionLeague();
        else ResetData();
        return;
    }
    // FreshPool filters by the played list, so that list has to be read first.
    m_playedStages = DB::GetIntArray(KEY_PLAYED_STAGE);
    m_leagueStages = FreshPool();
}

bool ChampionLeagueManager::ResetStage() {
    if (m_leagueStages.empty()) RefillPool();
    // A refill inside the draw brings the whole list back, rejected levels included. This set
    // filters them out again, so each failed try removes one level for good and the loop below
    // must end.
    std::set<int> timeReward;  // time-reward levels found by this draw: never drawn again by it
    auto draw = [this, &timeReward]() {
        if (m_leagueStages.empty()) {
            RefillPool();
            std::erase_if(m_leagueStages, [&](int stage) { return timeReward.contains(stage); });
        }
        if (m_leagueStages.empty()) return false;
        // The upper bound is exclusive, so the index runs from 0 to size - 1; the empty pool was
        // ruled out just above.
        const int index = platform::Random::range(0, static_cast<int>(m_leagueStages.size()));
        SetCurRealStageNum(m_leagueStages[static_cast<size_t>(index)]);
        return true;
    };
    // A level already drawn is kept, so a retry or a restart before the win plays the same one.
    if (m_curRealStageNum == 0 && !draw()) {
        GameDebug::LogError(kTag, "no league level to draw; the league closes");
        // The flag is cleared before the hook runs, so a refresh that reads the league's state
        // sees it closed.
        m_isActive = false;
        m_noPlayableStage = true;
        if (ChampionLeagueHooks::refreshHud) ChampionLeagueHooks::refreshHud();
        return false;
    }
    // The number shown is the league stage, while the data loaded below belongs to the campaign
    // level. League stage 4 may, for example, play level 47.
    GlobalVars::CurStageNum = m_currentStage;
    // When the level in use is already the drawn one and playable, the loop is skipped and that
    // data is used without loading it again.
    while (GlobalVars::CurStageData == nullptr || GlobalVars::CurStageData->StageNum != m_curRealStageNum ||
           GlobalVars::CurStageData->Type == StageData::StageType::TimeReward) {
        std::unique_ptr<StageData> data = Load(m_curRealStageNum);
        if (data != nullptr && data->Type != StageData::StageType::TimeReward) {
            GlobalVars::CurStageData = std::move(data);
            break;
        }
        // A time-reward level (or one that does not load) leaves the pool; another is drawn.
        if (data == nullptr) GameDebug::LogError(kTag, "league level " + std::to_string(m_curRealStageNum) + " did not load; another is drawn");
        timeReward.insert(m_curRealStageNum);
        std::erase(m_leagueStages, m_curRealStageNum);
        // The number is stored as 0 before the next draw, so a draw that fails does not leave the
        // rejected level behind as the current one.
        SetCurRealStageNum(0);
        if (!draw()) {
            GameDebug::LogError(kTag, "the league's stage list has no playable level left; the league closes");
            m_isActive = false;
            m_noPlayableStage = true;
            if (ChampionLeagueHooks::refreshHud) ChampionLeagueHooks::refreshHud();
            return false;
        }
    }
    platform::Log::info("ChampionLeague: league stage " + std::to_string(m_currentStage) + " plays level " + std::to_string(m_curRealStageNum));
    // Sent after both the stage number and its data are in place, so a listener can read either.
    MessageCenter::Instance().SendMessage(MessageName::ON_STAGE_NUMBER_CHANGE, {});
    return true;
}

// The cycle repeats every 15 stages: stage 20 gives 20 mod 15 = 5, so hard; stage 24 gives 9, so
// very hard; stage 27 gives 12, hard again; stage 30 gives 0, normal.
int ChampionLeagueManager::DifficultyOf(int leagueStage) {
    const int r = leagueStage % 15;
    if (r == 5 || r == 12) return 1;
    if (r == 9) return 2;
    return 0;
}

int ChampionLeagueManager::GetChampionDifficuty() const { return DifficultyOf(m_currentStage); }

// ---- wins and tiers ----

void ChampionLeagueManager::OnStageFinish() {
    // The win, its tier and the pool are stored together: a kill never counts the win without
    // the level leaving the pool, or the other way round.
    StoredBooking::Run("The champion league's won stage " + std::to_string(m_currentStage), [&] {
        SetCurrentStage(m_currentStage + 1);
        SetCupCount(m_cupCount + 1);
        SetPersonalRoundStage(m_personalRoundStage + 1);
        std::array<int, kTiers> earned{};
        // Called for its side effect of marking and storing a tier, so the result is ignored. It
        // must follow the round count's increase, which it compares with passLevel.
        NeedSendPersonalRewards(earned);
        // Only the last tier queues the window. Its state stays 1 until claimed, so a further win
        // before the claim asks for the window again.
        if (hadPersonalRewards[kTiers - 1] == 1) PopUIChampionLeague();
        if (m_curRealStageNum != 0) {
            std::erase(m_leagueStages, m_curRealStageNum);
            m_playedStages.push_back(m_curRealStageNum);
            StorePlayed();
        }
        // Must come last, as the lines above still need the number. The 0 makes the next
        // ResetStage draw a new level.
        SetCurRealStageNum(0);
    });
}

// The pointer leads into the settings object itself, not to a copy. Callers must handle null,
// which also covers settings not in force.
const ChampionLeagueConfig::PersonalReward* ChampionLeagueManager::Tier(int index) {
    const ChampionLeagueConfig* config = ChampionLeagueConfig::Instance();
    if (config == nullptr || index < 0 || static_cast<size_t>(index) >= config->personalRewards.size()) return nullptr;
    return &config->personalRewards[static_cast<size_t>(index)];
}

int ChampionLeagueManager::RoundLength() {
    const ChampionLeagueConfig::PersonalReward* last = Tier(kTiers - 1);
    return last != nullptr && last->passLevel > 0 ? last->passLevel : 1;
}

// Tiers already earned or taken keep their state and are only reported. With passLevels 3, 9 and
// 15, a round count of 9 and states 2, 0, 0, the second tier becomes 1 and the output is 2, 1, 0,
// so the result is true.
bool ChampionLeagueManager::NeedSendPersonalRewards(std::array<int, kTiers>& rewardIndex) {
    bool changed = false;
    for (int k = 0; k < kTiers; ++k) {
        int& state = hadPersonalRewards[static_cast<size_t>(k)];
        int& out = rewardIndex[static_cast<size_t>(k)];
        if (state == 2 || state == 1) {
            out = state;
            continue;
        }
        const ChampionLeagueConfig::PersonalReward* tier = Tier(k);
        // Equality: a round count that went past the tier without marking it never marks it.
        if (tier != nullptr && m_personalRoundStage == tier->passLevel) {
            state = 1;
            changed = true;
            out = 1;
        } else {
            out = 0;
        }
    }
    if (changed) StoreTiers();
    return std::find(rewardIndex.begin(), rewardIndex.end(), 1) != rewardIndex.end();
}

// Claiming the last tier, or any with reservedReward, sweeps up each tier in state 1. States 2, 1,
// 1 pay the second and third tiers and skip the first. The points are summed afresh for each
// claim, not added to an earlier one.
std::vector<CommonReward> ChampionLeagueManager::GetEnableReward(int rewardIndex, bool reservedReward, int& points) {
    points = 0;
    std::vector<CommonReward> rewards;
    auto collect = [&](int k) {
        SetDotData(k);
        if (const ChampionLeagueConfig::PersonalReward* tier = Tier(k)) {
            rewards.insert(rewards.end(), tier->Rewards.begin(), tier->Rewards.end());
            points += tier->MasterPoint;
        }
        hadPersonalRewards[static_cast<size_t>(k)] = 2;
    };
    if (rewardIndex == kTiers - 1 || reservedReward) {
        for (int k = 0; k < kTiers; ++k) {
            if (hadPersonalRewards[static_cast<size_t>(k)] == 1) collect(k);
        }
    } else if (rewardIndex >= 0 && rewardIndex < kTiers) {
        collect(rewardIndex);
    } else {
        GameDebug::LogError(kTag, "no tier " + std::to_string(rewardIndex) + " to claim");
    }
    StoreTiers();
    return rewards;
}

void ChampionLeagueManager::GetPersonalRewards(int rewardIndex, bool keepReward) {
    std::vector<CommonReward> rewards;
    const bool stored = StoredBooking::Run("The champion league's tier " + std::to_string(rewardIndex), [&] {
        // Passing the member as the output makes masterPoint hold this claim's points, which the
        // hook receives after the booking.
        rewards = GetEnableReward(rewardIndex, keepReward, masterPoint);
        if (rewards.empty()) return;
        for (const CommonReward& reward : rewards) reward.Accept(kSource);
        // Reset comes after the rewards are accepted but inside the same booking, so payment and
        // the cleared progress are stored together.
        if (keepReward) ResetData();
        // With the count and all states at 0, the tiers can be earned again. The league stage and
        // cups run on unless keepReward has reset the league.
        if (rewardIndex == kTiers - 1) {
            SetPersonalRoundStage(0);
            hadPersonalRewards.fill(0);
            StoreTiers();
        }
    });
    if (!stored) {
        // Nothing of the claim was stored: the tiers are read back as they are on disk.
        LoadStored();
        return;
    }
    if (rewards.empty()) return;
    if (ChampionLeagueHooks::onMasterPoint) ChampionLeagueHooks::onMasterPoint(masterPoint);
    if (GameRewardManager* reveal = GameRewardManager::Instance) {
        reveal->Show(keepReward ? GameRewardManager::WindowMode::Pop : GameRewardManager::WindowMode::PopSub);
    }
    if (ChampionLeagueHooks::refreshHud) ChampionLeagueHooks::refreshHud();
}

void ChampionLeagueManager::PopUIChampionLeague() {
    if (ChampionLeagueHooks::addLeaguePop) ChampionLeagueHooks::addLeaguePop();
}

void ChampionLeagueManager::SetDotData(int index) {
    static constexpr const char* kEvents[kTiers] = {"Champion_stage3", "Champion_stage9", "Champion_stage15"};
    if (index < 0 || index >= kTiers) return;
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(kEvents[index]);
}

// ---- days ----

int ChampionLeagueManager::DayNumber(const platform::DateTime& when) {
    // Whole days are counted by integer division, so the time of day drops out and two moments on
    // one date give the same number.
    return static_cast<int>(when.ticks() / platform::TimeSpan::TicksPerDay);
}

bool ChampionLeagueManager::IsKeepDay() const {
    const int today = DayNumber(GlobalVars::TimeNow());
    const int popDay = DB::GetInt(KEY_POP_DAY, 0);
    platform::Log::warning("GlobalVars.TimeNow.DayOfYear =" + std::to_string(today) + " POPday=" + std::to_string(popDay));
    // Whole dates: a window opened last December is as many days ago as the calendar says. A day
    // in the future (a clock set back) does not count as kept.
    const int days = today - popDay;
    // Both ends count: opened on day 1000, the window is kept through day 1007 and not on 1008. A
    // missing key reads as day 0, far too long ago to be kept.
    return days >= 0 && days <= KEEP_CHAMPIONLEAGUE_DAY;
}

bool ChampionLeagueManager::NeedPopChampionTips() const {
    // Any other day counts as not opened today, including a stored day in the future or the 0 of a
    // missing key.
    return m_isActive && DB::GetInt(KEY_POP_DAY, 0) != DayNumber(GlobalVars::TimeNow());
}

void ChampionLeagueManager::SetPopDay() { DB::SetInt(KEY_POP_DAY, DayNumber(GlobalVars::TimeNow())); }

void ChampionLeagueManager::ResetData() {
    // The cup key is left out on purpose of keeping the count, so LoadStored reads it back
    // unchanged while the deleted keys fall to their defaults. Dropping the pop day also ends the
    // seven-day offer.
    for (const char* key : {KEY_CURRENT_STAGE, KEY_PLAYED_STAGE, KEY_REAL_STAGE, KEY_HAD_PERSONAL_REWARDS, KEY_PERSONAL_ROUND_STAGE, KEY_POP_DAY}) {
        if (DB::HasKey(key)) DB::DeleteKey(key);
    }
    LoadStored();
}

}  // namespace tovanest
