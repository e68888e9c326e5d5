/*
 * Keeps a player's battle pass progress: level, experience, paid state and which rewards of each
 * level were taken. Experience needs come from a level table the caller passes in, and CanLevelUp
 * must hold before LevelUp is called. Collecting a reward and buying the pass save the record at
 * once, whereas LevelUp leaves saving to its caller. Reload copies this record into the running
 * manager.
 */
#include "events/BattlePassData.h"

#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "events/BattlePassManager.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

bool InRange(int lv) { return lv >= 1 && lv <= BattlePassData::kMaxLevel; }

}  // namespace

// Levels count from 1 and entries from 0. A level beyond the end of the list reads as GetNone, so
// a short or empty list means nothing was taken there.
BattlePassData::RewardFlow BattlePassData::FlowOf(int lv) const {
    return lv >= 1 && lv <= static_cast<int>(getRewards.size()) ? getRewards[static_cast<size_t>(lv - 1)] : RewardFlow::GetNone;
}

bool BattlePassData::IsCollectedReward(int lv, bool freeReward) const {
    const RewardFlow flow = FlowOf(lv);
    return flow == RewardFlow::GetAll || flow == (freeReward ? RewardFlow::GetFree : RewardFlow::GetPaid);
}

// The paid side needs the bought pass unless exceptPaid waives that. At level 5 without the pass,
// the paid reward of level 5 is refused, but allowed with exceptPaid set.
bool BattlePassData::IsCanCollectReward(int lv, bool freeReward, bool exceptPaid) const {
    return (freeReward || exceptPaid || paid) && !IsCollectedReward(lv, freeReward) && level >= lv;
}

void BattlePassData::SetCollectData(int lv, bool freeReward) {
    if (!InRange(lv)) return;
    // A short list is filled up with GetNone first, so the index below lies inside it.
    if (static_cast<int>(getRewards.size()) < kMaxLevel) getRewards.resize(kMaxLevel, RewardFlow::GetNone);
    RewardFlow& flow = getRewards[static_cast<size_t>(lv - 1)];
    // The first side taken is stored as such, and a second call makes it GetAll: GetFree followed
    // by the paid side gives GetAll. The side isn't compared, so callers must ask
    // IsCollectedReward first.
    flow = flow != RewardFlow::GetNone ? RewardFlow::GetAll : freeReward ? RewardFlow::GetFree : RewardFlow::GetPaid;
    Save();
}

bool BattlePassData::HasNextLevelRow(const std::vector<BattlePassExpConfig::LevelToExpItem>& table, int lv) {
    if (lv > 29) return false;
    for (const BattlePassExpConfig::LevelToExpItem& row : table) {
        if (row.level > lv) return true;
    }
    return false;
}

int BattlePassData::GetNextLevelExp(const std::vector<BattlePassExpConfig::LevelToExpItem>& table, int lv) const {
    // Zero stands for the current level. The first row above the level wins, so the table must be
    // in rising order: for level 4 that is the row of level 5.
    if (lv == 0) lv = level;
    if (lv > 29) return 0;
    for (const BattlePassExpConfig::LevelToExpItem& row : table) {
        if (row.level > lv) return row.exp;
    }
    GameDebug::LogError(BattlePassManager::kTag, "ErrorExp!");
    return 0;
}

bool BattlePassData::CanLevelUp(const std::vector<BattlePassExpConfig::LevelToExpItem>& table) const {
    // A table without a row above the level gives no need at all, and with it no level-up.
    if (level >= kMaxLevel) return false;
    const int need = GetNextLevelExp(table, 0);
    return HasNextLevelRow(table, level) && exp >= need;
}

void BattlePassData::LevelUp(const std::vector<BattlePassExpConfig::LevelToExpItem>& table) {
    // The cost is taken before the level rises, because it is looked up from the current level.
    // With 130 experience and a cost of 100, 30 remain for the next level.
    exp -= GetNextLevelExp(table, 0);
    level += 1;
    if (level % 3 == 0) {
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("battlepass:levelup:" + std::to_string(level));
        if (FireBaseDimension* firebase = QuilloraPlugin::Firebase())
            firebase->LogEvent("battlepass_levelup", {{"paidlevel", std::to_string(level)}});
    }
    if (VedidEdadedovAnalytics* think = VedidEdadedovAnalytics::Instance) think->Track_bp_progress("LevelUp", level);
}

void BattlePassData::GetVip() {
    // Rounds down to a multiple of three: level 17 gives "15" and level 2 gives "0". The Firebase
    // event carries the exact level instead.
    const std::string level3 = level >= kMaxLevel ? std::string("finish") : std::to_string(level / 3 * 3);
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("battlepass:paidlevel:" + level3);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase())
        firebase->LogEvent("battlepass_paidlevel", {{"paidlevel", std::to_string(level)}});
    GameDebug::Log("AnalyticsLog", "battlepass:paidlevel:" + level3);
    paid = true;
    Save();
}

void BattlePassData::Save() const { DB::SetString(kKey, platform::json::toJson(*this)); }

void BattlePassData::Reload() const {
    if (BattlePassManager* manager = BattlePassManager::Instance) manager->CurrentData = *this;
}

}  // namespace tovanest
