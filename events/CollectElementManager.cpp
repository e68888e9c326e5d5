/*
 * Runs a weekly collection event that exists in two kinds, keeping its progress in one stored
 * record. DetectActive decides whether the event runs: it checks the module switch and the
 * player's stage, then CheckOpen keeps the record of the present window or starts a fresh one.
 * During a level the hooks raise m_cacheCount and a per-cell display map, and CollectTaskTarget
 * hands the count to AddExp, which multiplies it, climbs the ladder, pays rewards and saves. The
 * lastShow values hold the standing from before a gain until SyncShowToCurrent catches them up.
 * The constructor wires the object into the level code through function hooks.
 */
#include "events/CollectElementManager.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/hits/GameUitil.h"
#include "board/stage/StageData.h"
#include "events/BattlePassHooks.h"
#include "events/BoardHooksEvents.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/State.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/GameDebug.h"
#include "framework/util/StringHelper.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/GameLogic.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "player/EventRewardIcons.h"
#include "player/GameItem.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "player/ResType.h"
#include "player/StoredBooking.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

using platform::DateTime;
using platform::TimeSpan;
using EType = CollectElementManager::EType;

// CheckError walks this list. The two name helpers and IsMilestone treat whatever is not
// CollectPurple as CollectFlyBomb, so a further kind needs changes there as well as here.
constexpr EType kKinds[] = {EType::CollectPurple, EType::CollectFlyBomb};

const char* KindName(EType type) { return type == EType::CollectPurple ? "CollectPurple" : "CollectFlyBomb"; }
const char* AnalyticsName(EType type) { return type == EType::CollectPurple ? "purple" : "flybomb"; }

// The levels after whose completion the kind reports its progress.
bool IsMilestone(EType type, int level) {
    // These are counts of completed levels, not ladder indexes: ReportLevelUp runs after
    // currentLevel has been raised, so completing the level at index 0 is looked up as 1.
    static constexpr int kPurple[] = {1, 4, 8, 12, 17, 20, 23, 25};
    static constexpr int kFlyBomb[] = {1, 4, 8, 12, 16, 19, 20};
    if (type == EType::CollectPurple) {
        for (int at : kPurple)
            if (at == level) return true;
    } else {
        for (int at : kFlyBomb)
            if (at == level) return true;
    }
    return false;
}

// The event's own icon of one item reward; empty for the items it has none for.
std::string ItemIcon(GameItem item) {
    // Matches the numeric values of GameItem, so renumbering that enum would silently change the
    // icons. Some items share a picture, such as 0 with 11 and 1 with 14.
    switch (static_cast<int>(item)) {
        case 0: return "c_flag_rainbow";
        case 1: return "c_flag_bomb_big";
        case 2: return "c_flag_bomb";
        case 3: return "c_flag_hammer";
        case 4: return "c_flag_saw";
        case 5: return "c_flag_dril";
        case 6: return "c_flag_resort";
        case 11: return "c_flag_rainbow";
        case 12: return "c_flag_heart";
        case 14: return "c_flag_bomb_big";
        case 15: return "c_flag_bomb";
        case 20: return "c_flag_double";
        default: return "";
    }
}

// AddExp asks this both before and after paying rewards, because a reward can itself grant the
// item.
bool CollectDoubleRuns() { return InfiniteItemManager::HasInfiniteItem(GameItem::Item_CollectDouble); }

}  // namespace

// ---- the stored record ----

CollectElementData::CollectElementData(EType kind, DateTime start) : startTime(start.ticks()), type(kind) {}

// No stored text is the quiet, normal case; text that does not parse is logged. Callers get an
// empty result both ways, so the next open window starts a fresh record and saves it over the old
// text.
std::optional<CollectElementData> CollectElementData::Load() {
    const std::string text = DB::GetString(kKey);
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<CollectElementData> data = platform::json::fromJson<CollectElementData>(text, &error);
    if (!data) GameDebug::LogError(kTag, error.empty() ? "the stored collection record does not read" : error);
    return data;
}

void CollectElementData::Save() const { DB::SetString(kKey, platform::json::toJson(*this)); }

DateTime CollectElementData::GetStartTime() const {
    // Ticks outside the range of DateTime fall back to tick 0, so a damaged record still yields a
    // valid date.
    if (startTime < 0 || startTime > DateTime::MaxTicks) return DateTime(0, platform::DateTimeKind::Local);
    return DateTime(startTime, platform::DateTimeKind::Local);
}

// ---- life ----

CollectElementManager::CollectElementManager() {
    if (instance != nullptr) return;
    CheckError();
    InitData();
    // Set only once the record is loaded. The hooks below look at this pointer on each call
    // instead of capturing the object, so they fall back to neutral answers after it is destroyed.
    instance = this;
    LevelEvents::collectAtStake = [] { return instance != nullptr && instance->m_isActive && instance->m_cacheCount > 0; };
    LevelEvents::collectGathered = [] { return instance != nullptr ? instance->m_cacheCount : 0; };
    LevelEvents::collectElement = [] { return instance != nullptr ? std::optional(instance->GetElement()) : std::nullopt; };
    LevelEvents::collectElementSprite = [] { return instance != nullptr ? std::optional(instance->GetElementStr()) : std::nullopt; };
    LevelEvents::collectFlyBombActive = [] { return instance != nullptr && instance->IsFlyBombActive(); };
    LevelEvents::collectEndStepPrefers = [](GameElements element, TBlockColor color) {
        return instance != nullptr && instance->IsEndStepColletElement(element, color);
    };
    LevelEvents::collectEndStepCount = [](int movesLeft) {
        if (instance != nullptr) instance->AddEndStepRewardingCount(movesLeft);
    };
    LevelEvents::collectRewardFlowEffect = [](const Position& cell) {
        if (instance != nullptr) instance->PlayRewardFlowEffect(cell);
    };
    LevelListeners::collectTaskTarget = [] {
        if (instance != nullptr) instance->CollectTaskTarget();
    };
    EventRewardIcons::moneyIcon = &CollectElementManager::GetRewardMoney;
    EventRewardIcons::rewardIcon = &CollectElementManager::GetRewardIcon;
    BoardHooksEvents::Fill();
}

CollectElementManager::~CollectElementManager() {
    // The hooks stay installed, so clearing the pointer is what keeps them off a dead object. An
    // object that never became the instance must leave it alone.
    if (instance == this) instance = nullptr;
}

// Only reports. A kind logged here stays closed because PlayableSetting turns it away.
void CollectElementManager::CheckError() const {
    for (EType type : kKinds) {
        const CollectElementSetting* setting = GetSettingByType(type);
        if (setting == nullptr || setting->m_rewardConfig.empty()) {
            GameDebug::LogError(kTag, std::string("奖励配置错误: ") + KindName(type));
        }
    }
}

void CollectElementManager::InitData() {
    // settingSource must be filled in before this runs: MakeCurrent copies the element and colour
    // from the settings now, and CheckOpen does not copy them again when it keeps a loaded record
    // that still fits.
    MakeCurrent(CollectElementData::Load());
    SyncShowToCurrent();
}

// Replace the record through this method, not by assigning CurrentData, or m_element and m_color
// would still describe the previous kind. With no record or no settings both become None.
void CollectElementManager::MakeCurrent(std::optional<CollectElementData> data) {
    CurrentData = std::move(data);
    const CollectElementSetting* setting = GetCurrentSetting();
    m_element = setting != nullptr ? setting->m_element : GameElements::None;
    m_color = setting != nullptr ? setting->m_color : TBlockColor::None;
}

void CollectElementManager::SyncShowToCurrent() {
    // Without a record the shown values stay as they are, which is why DevClear resets them
    // itself.
    if (!CurrentData) return;
    lastShowLevel = CurrentData->currentLevel;
    lastShowExp = CurrentData->currentExp;
    isShowDouble = false;
    lastElementCount = 0;
}

// ---- calendar ----

const CollectElementSetting* CollectElementManager::GetSettingByType(EType type) {
    // A value outside the two kinds is stopped here and never reaches settingSource.
    if (type != EType::CollectPurple && type != EType::CollectFlyBomb) return nullptr;
    return settingSource != nullptr ? settingSource(type) : nullptr;
}

const CollectElementSetting* CollectElementManager::PlayableSetting(EType type) {
    const CollectElementSetting* setting = GetSettingByType(type);
    // A kind without a ladder would have nothing to climb and nothing to pay: it never opens.
    return setting != nullptr && !setting->m_rewardConfig.empty() ? setting : nullptr;
}

DateTime CollectElementManager::GetStartTime(EType type) const {
    const DateTime now = GlobalVars::TimeNow();
    // A kind opened by the developer starts at today's midnight, so its window begins again each
    // day and a record from yesterday no longer fits it.
    if (m_devOpenKind == type) return now.date();
    const CollectElementSetting* setting = GetSettingByType(type);
    const int startDay = setting != nullptr ? static_cast<int>(setting->m_startDay) : 0;
    // Days since the latest start weekday, 0 to 6. C++ keeps the sign of the remainder, hence the
    // added 7: with today 2 and start day 5, -3 % 7 is -3, plus 7 gives 4, so the window began
    // four days ago.
    const int back = ((static_cast<int>(now.dayOfWeek()) - startDay) % 7 + 7) % 7;
    return now.date() - TimeSpan(back * TimeSpan::TicksPerDay);
}

DateTime CollectElementManager::GetEndTime(EType type) const {
    const CollectElementSetting* setting = GetSettingByType(type);
    const int days = setting != nullptr ? setting->m_totalDays : 0;
    // The end is exclusive: three days from Friday midnight end at Monday midnight. Without
    // settings, or with zero days, the end equals the start and the window is empty.
    return GetStartTime(type) + TimeSpan(static_cast<int64_t>(days) * TimeSpan::TicksPerDay);
}

bool CollectElementManager::IsOpenTime(EType type) const {
    if (PlayableSetting(type) == nullptr) return false;
    if (m_devOpenKind && *m_devOpenKind != type) return false;
    // Testing the end is enough, because GetStartTime gives a midnight that is not later than now.
    return (GetEndTime(type) - GlobalVars::TimeNow()).ticks() > 0;
}

bool CollectElementManager::IsThisWeek(const CollectElementData& data) const {
    // The record fits when its start is within ten seconds of the start computed from the
    // calendar. Last week's record is seven days off. Moving the kind's start weekday also makes a
    // running record stop fitting.
    const int64_t apart = std::llabs(data.startTime - GetStartTime(data.type).ticks());
    return apart < 10 * TimeSpan::TicksPerSecond;
}

bool CollectElementManager::CheckOpen(EType type) {
    // A closed window leaves the record untouched, so last week's progress can still be read until
    // a window opens.
    if (!IsOpenTime(type)) return false;
    if (CurrentData) {
        if (CurrentData->type == type && IsThisWeek(*CurrentData)) {
            CurrentData->Save();
            return true;
        }
        // The record belongs to the other kind or to another week, and its level and experience
        // are not carried over.
        MakeCurrent(std::nullopt);
    }
    CollectElementData fresh(type, GetStartTime(type));
    MakeCurrent(fresh);
    // Brings the shown values level with the new record, so NeedShowAnim does not report a change
    // left over from the old one.
    SyncShowToCurrent();
    CurrentData->Save();
    return true;
}

bool CollectElementManager::CheckOpen() {
    // Both kinds are asked before either answer is used; a short-circuiting test would skip the
    // second and miss an overlap. Overlapping windows leave the event inactive.
    const bool purple = CheckOpen(EType::CollectPurple);
    const bool flyBomb = CheckOpen(EType::CollectFlyBomb);
    if (purple && flyBomb) {
        GameDebug::LogError(kTag, "活动开启时间配置重叠了！");
        return false;
    }
    return purple || flyBomb;
}

void CollectElementManager::DetectActive() {
    // Cleared first, so each early return below leaves the event off. CheckOpen comes last because
    // it can create and save a record, which must not happen for a player who has not reached the
    // opening stage.
    m_isActive = false;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches == nullptr || !switches->CollectElement.IsActive()) return;
    const SettingValues* values = SettingParts::Get<SettingValues>();
    // Without loaded settings the opening level comes from the default member value of
    // SettingValues.
    const int openLevel = values != nullptr ? values->OpenCollectElementLevel : SettingValues{}.OpenCollectElementLevel;
    if (LocalUser::Current().AvailabeStage < openLevel) return;
    m_isActive = CheckOpen();
}

std::string CollectElementManager::GetDeltaTime(bool /*showDay*/) const {
    if (!CurrentData) return StringHelper::GetTimeCountDownString(TimeSpan::Zero);
    // Measured to the end of the window computed from the clock, not from the record's own start.
    // Once the window has closed the difference is negative and is shown as zero until the next
    // start day.
    TimeSpan left = GetEndTime(CurrentData->type) - GlobalVars::TimeNow();
    if (left.ticks() < 0) left = TimeSpan::Zero;
    return StringHelper::GetTimeCountDownString(left);
}

// ---- levels and rewards ----

EType CollectElementManager::GetCurrentID() const { return CurrentData ? CurrentData->type : EType::CollectPurple; }

const CollectElementSetting* CollectElementManager::GetCurrentSetting() const {
    return CurrentData ? GetSettingByType(CurrentData->type) : nullptr;
}

GameElements CollectElementManager::GetElement() const { return m_element; }

std::string CollectElementManager::GetElementStr() const {
    return "element_" + GameUitil::GetElementImgStr(m_element, m_color, 1);
}

int CollectElementManager::GetTotalLevel() const {
    const CollectElementSetting* setting = GetCurrentSetting();
    return setting != nullptr ? static_cast<int>(setting->m_rewardConfig.size()) : 0;
}

int CollectElementManager::GetCurrentLevel() const { return CurrentData ? CurrentData->currentLevel : 0; }
int CollectElementManager::GetCurrentExp() const { return CurrentData ? CurrentData->currentExp : 0; }

const CollectElementSetting::CollectElementRewardConfig* CollectElementManager::LevelConfig(int level) const {
    const CollectElementSetting* setting = GetCurrentSetting();
    // Levels count from 0, so a ladder of three has configs 0 to 2. Level 3 is the valid finished
    // state but has no config; callers turn the null into zero experience, no rewards or empty
    // text.
    if (setting == nullptr || level < 0 || level >= static_cast<int>(setting->m_rewardConfig.size())) return nullptr;
    return &setting->m_rewardConfig[static_cast<size_t>(level)];
}

int CollectElementManager::GetTotalExp(int level) const {
    const auto* config = LevelConfig(level);
    return config != nullptr ? config->m_count : 0;
}

int CollectElementManager::GetCurrentTotalExp() const { return GetTotalExp(GetCurrentLevel()); }

// Without a record or settings the total is 0, so even level 0 counts as finished. That is what
// stops Collecting and AddExp in this case.
bool CollectElementManager::IsFinished(int level) const { return level >= GetTotalLevel(); }
bool CollectElementManager::IsCurrentFinished() const { return IsFinished(GetCurrentLevel()); }

const CommonRewards* CollectElementManager::GetRewards(int level) const {
    const auto* config = LevelConfig(level);
    return config != nullptr ? &config->m_rewards : nullptr;
}

const CommonRewards* CollectElementManager::GetCurrentReward() const {
    return IsCurrentFinished() ? nullptr : GetRewards(GetCurrentLevel());
}

std::string CollectElementManager::GetRewardsIcon(const CommonRewards& rewards) {
    // A bundle without an icon id of 1 or more is represented by its first reward alone.
    if (rewards.iconId >= 1) return rewards.GetIconStr();
    return rewards.commonReward.empty() ? std::string() : GetRewardIcon(rewards.commonReward.front());
}

std::string CollectElementManager::GetRewardsIcon(int level) const {
    const CommonRewards* rewards = GetRewards(level);
    return rewards != nullptr ? GetRewardsIcon(*rewards) : std::string();
}

std::string CollectElementManager::GetRewardsCount(int level) const {
    const CommonRewards* rewards = GetRewards(level);
    return rewards != nullptr ? rewards->GetCountStr() : std::string();
}

std::string CollectElementManager::GetCurrentRewardsIcon() const {
    return IsCurrentFinished() ? "c_flag_finish" : GetRewardsIcon(GetCurrentLevel());
}

std::string CollectElementManager::GetCurrentRewardsCount() const {
    return IsCurrentFinished() ? std::string() : GetRewardsCount(GetCurrentLevel());
}

int CollectElementManager::GetLastShowTotalExp() const { return GetTotalExp(lastShowLevel); }
bool CollectElementManager::IsLastShowFinished() const { return IsFinished(lastShowLevel); }

const CommonRewards* CollectElementManager::GetLastShowReward() const {
    return IsLastShowFinished() ? nullptr : GetRewards(lastShowLevel);
}

std::string CollectElementManager::GetLastShowRewardsIcon() const {
    return IsLastShowFinished() ? "c_flag_finish" : GetRewardsIcon(lastShowLevel);
}

std::string CollectElementManager::GetLastShowRewardsCount() const {
    // Gives a word where GetCurrentRewardsCount gives an empty string for a finished ladder.
    return IsLastShowFinished() ? LocalizationManager::GetLocalizationStr("UI_Finish") : GetRewardsCount(lastShowLevel);
}

bool CollectElementManager::NeedShowAnim() const {
    // Both values are needed: filling a level exactly takes the record from level 2 with 0
    // experience to level 3 with 0 experience, which the experience alone would not reveal.
    return lastShowLevel != GetCurrentLevel() || lastShowExp != GetCurrentExp();
}

bool CollectElementManager::HasFirstShow() const { return CurrentData && CurrentData->hasFirstShow; }

void CollectElementManager::SetFirstShow() {
    if (!CurrentData) return;
    CurrentData->hasFirstShow = true;
    // Saved at once, so the mark survives a restart.
    CurrentData->Save();
}

std::string CollectElementManager::GetRewardMoney(int count) {
    // Lower bounds are inclusive: 999 gives the first icon, 1000 the second and 5000 the third.
    if (count < 1000) return "c_collect_gem1";
    if (count < 5000) return "c_collect_gem2";
    return "c_collect_gem3";
}

std::string CollectElementManager::GetRewardIcon(const CommonReward& reward) {
    switch (reward.type) {
        case ResType::Money: return GetRewardMoney(reward.count);
        case ResType::Item: return ItemIcon(reward.gameItem);
        default: return "";
    }
}

int CollectElementManager::GetMultiple() const {
    // The item and the debug switch do not stack; either one gives 2. Difficulty multiplies on
    // top, so a doubled stage of difficulty 2 gives 2 * 5 = 10. Missing stage data counts as
    // Normal.
    int multiple = 1;
    if (CollectDoubleRuns()) multiple = 2;
    else if (BattlePassHooks::debugDouble && BattlePassHooks::debugDouble()) multiple = 2;
    const StageData::StageDifficuty difficulty =
        GlobalVars::CurStageData ? GlobalVars::CurStageData->Difficuty : StageData::StageDifficuty::Normal;
    switch (static_cast<int>(difficulty)) {
        case 1: multiple *= 3; break;
        case 2: multiple *= 5; break;
        default: break;
    }
    return multiple;
}

void CollectElementManager::AddExp(int count) {
    // On this return isShowDouble and lastElementCount keep the values of the previous gain.
    if (!CurrentData || IsCurrentFinished()) return;
    // Fixed before any reward is paid, so a double item granted by a level completed below does
    // not enlarge this same gain.
    const int multiple = GetMultiple();
    isShowDouble = CollectDoubleRuns();
    count *= multiple;
    // The amount after multiplying, including any surplus that a finished ladder later drops.
    lastElementCount = count;
    // The levels it completes pay their goods with the record that says they were paid: one
    // booking (it joins the win's when a won level brings the count).
    StoredBooking::Run("The collection event's experience", [&] {
        // One pass per completed level. With 7 experience of 10 needed and a count of 15, the
        // level takes 3 and 12 go on; if the next needs 20, the record ends there with 12. An
        // exact fill completes the level and leaves 0.
        while (count >= 1 && !IsCurrentFinished()) {
            const int need = GetCurrentTotalExp();
            if (count < need - CurrentData->currentExp) {
                CurrentData->currentExp += count;
                count = 0;
                break;
            }
            // Paid before currentLevel is raised, because the rewards are looked up by the level
            // being completed.
            if (const CommonRewards* rewards = GetRewards(CurrentData->currentLevel)) rewards->Accept(kSource);
            if (GameRewardManager::Instance != nullptr) GameRewardManager::Instance->Finished();
            // Must come before the two lines below: it uses the experience the record held on
            // entry, and need was read for the level just completed.
            count -= need - CurrentData->currentExp;
            CurrentData->currentLevel += 1;
            CurrentData->currentExp = 0;
            ReportLevelUp();
        }
        if (IsCurrentFinished()) {
            // What is left after the last level has nowhere to go.
            CurrentData->currentLevel = GetTotalLevel();
            CurrentData->currentExp = 0;
        }
        CurrentData->Save();
    });
    // Asks for the badge only when the item was not running at the start and is now, meaning it
    // arrived during this call. The debug double plays no part in it.
    if (!isShowDouble && CollectDoubleRuns() && setDelayShowDouble != nullptr) setDelayShowDouble();
}

void CollectElementManager::ReportLevelUp() const {
    // The caller must hold a record, as AddExp does; there is no check here. The level has already
    // been raised.
    const int level = CurrentData->currentLevel;
    if (!IsMilestone(CurrentData->type, level)) return;
    const std::string name = AnalyticsName(CurrentData->type);
    // For the purple kind reaching level 4 this reads collectelement:levelup:purple:4.
    const std::string design = "collectelement:levelup:" + name + ":" + std::to_string(level);
    // Each analytics service may be absent and is skipped on its own; the debug log is written
    // regardless.
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(design);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        firebase->LogEvent("collectelement_levelup", {{"type", name}, {"level", std::to_string(level)}});
    }
    GameDebug::Log("AnalyticsLog", design);
}

int CollectElementManager::GetRewardFlowMulti() const {
    const CollectElementSetting* setting = GetCurrentSetting();
    return setting != nullptr ? setting->m_rewardFlowMulti : 1;
}

// Takes the ordinary path, so the multiplier applies and completed levels pay their rewards. It
// needs a record but does not ask whether the event is active.
void CollectElementManager::DevAddExp(int count) { AddExp(count); }

void CollectElementManager::DevSetLevel(int level) {
    if (!CurrentData) return;
    if (level < 0) level = 0;
    if (level > GetTotalLevel()) level = GetTotalLevel();
    CurrentData->currentLevel = level;
    CurrentData->currentExp = 0;
    CurrentData->Save();
    // Moves the shown values along, so the jump is not taken for a gain to animate.
    SyncShowToCurrent();
}

void CollectElementManager::DevOpenKind(std::optional<EType> type) {
    m_devOpenKind = type;
    // The switch and the opening stage still apply. A record that does not start at today's
    // midnight fails IsThisWeek for the opened kind and is replaced by a fresh one.
    DetectActive();
    if (refreshHud != nullptr) refreshHud();
}

void CollectElementManager::DevClear() {
    lastShowLevel = 0;
    lastShowExp = 0;
    lastElementCount = 0;
    // The record has to leave memory as well as the store before DetectActive runs; otherwise
    // CheckOpen would find it still fitting and save it back.
    MakeCurrent(std::nullopt);
    DB::DeleteKey(CollectElementData::kKey);
    DetectActive();
    if (refreshHud != nullptr) refreshHud();
}

// ---- level hooks ----

void CollectElementManager::ResetTaskTempTarget() {
    if (!m_isActive) return;
    // Pieces from a level that was not won are dropped here, since CollectTaskTarget is what
    // spends the count.
    m_cacheCount = 0;
    m_displayCollectMap.clear();
}

void CollectElementManager::CollectTaskTarget() {
    if (!m_isActive) return;
    // The cached count is unmultiplied; AddExp applies the factor. Zeroing it afterwards keeps a
    // repeated call from adding the same pieces twice.
    AddExp(m_cacheCount);
    m_cacheCount = 0;
}

// A finished ladder stops the counting and the fly-ups even though the event remains active.
bool CollectElementManager::Collecting() const { return m_isActive && !IsCurrentFinished(); }

bool CollectElementManager::Counts(GameElements element, TBlockColor color) const {
    if (!Collecting()) return false;
    const GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr) return false;
    // Pieces destroyed in other phases do not count here. The end-of-level conversion is counted
    // per move left by AddEndStepRewardingCount instead.
    if (logic->m_gameFlow != TGameFlow::EGameState_Playing && logic->m_gameFlow != TGameFlow::EGameState_EffectTime) {
        return false;
    }
    return element == m_element && (m_color == TBlockColor::None || color == m_color);
}

void CollectElementManager::ListenActionPos(const Position& pos, GameElements element, TBlockColor color) {
    if (!Counts(element, color)) return;
    // The first hit on a cell creates a zeroed entry. Both numbers rise together here, and
    // PlayCollectElementEffect brings them down.
    CountItem& item = m_displayCollectMap[pos.ToInt()];
    ++item.Num1;
    ++item.Num2;
    ++m_cacheCount;
}

void CollectElementManager::PlayCollectElementEffect(const Position& actionPos) {
    auto found = m_displayCollectMap.find(actionPos.ToInt());
    // Completions that were not counted when queued end here. There is no check of the game flow,
    // so a counted hit still shows if it completes after play has moved on.
    if (found == m_displayCollectMap.end() || found->second.Num2 <= 0) return;
    CountItem& item = found->second;
    --item.Num2;
    // Two queued hits give 2 and 2; the first completion leaves Num2 at 1 and shows nothing, the
    // second reaches 0 and shows +2. The zeroed entry stays in the map and serves later hits.
    if (item.Num2 == 0 && item.Num1 >= 1) {
        const int shown = item.Num1;
        item.Num1 = 0;
        item.Num2 = 0;
        PlayFlyUp(actionPos, shown, 0.0f);
    }
}

void CollectElementManager::CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color,
                                             float delay) {
    if (!Counts(element, color)) return;
    ++m_cacheCount;
    // Goes around the display map, so no completion call is expected for this piece.
    PlayFlyUp(Position(x, y), count, delay);
}

bool CollectElementManager::IsFlyBombActive() const {
    return Collecting() && CurrentData && CurrentData->type == EType::CollectFlyBomb;
}

bool CollectElementManager::IsEndStepColletElement(GameElements element, TBlockColor color) const {
    if (!Collecting() || !CurrentData) return false;
    // The fly bomb kind accepts a piece of any element or colour; the other kind wants its own.
    // Unlike Counts, this does not look at the game flow.
    if (CurrentData->type == EType::CollectFlyBomb) return true;
    return element == m_element && (m_color == TBlockColor::None || color == m_color);
}

void CollectElementManager::AddEndStepRewardingCount(int count) {
    if (!Collecting()) return;
    // Five moves left with a factor of 3 add 15, before AddExp multiplies. This has to happen
    // before CollectTaskTarget, or the next level start discards it.
    m_cacheCount += count * GetRewardFlowMulti();
}

void CollectElementManager::PlayRewardFlowEffect(const Position& actionPos) {
    if (!Collecting()) return;
    const GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr || logic->m_gameFlow != TGameFlow::EGameState_EndStepRewarding) return;
    // Display only, since AddEndStepRewardingCount does the counting. The number shown is the
    // share of one move.
    PlayFlyUp(actionPos, GetRewardFlowMulti(), 0.0f);
}

void CollectElementManager::PlayFlyUp(const Position& cell, int number, float delay) {
    platform::SceneObject* carrier = nullptr;
    // Without an app or a current state there is no carrier; the animation is still started, just
    // with no object attached.
    if (App::Instance != nullptr && App::Instance->CurentState() != nullptr) {
        carrier = App::Instance->CurentState()->Pool.CreatePrefab("Effect_CollectElementAdd",
                                                                  GameObjectPool::CacheLevel::NoRelease);
    }
    if (carrier != nullptr) {
        // The prefab's children are found by name, and a missing Icon or Num is skipped without
        // affecting the other.
        if (auto* icon = AppExtensions::FindComponent<platform::SpriteRenderer>(&carrier->transform(), "Icon")) {
            AppExtensions::SetSprite(icon, GetElementStr());
        }
        if (auto* text = AppExtensions::FindComponent<platform::Text>(&carrier->transform(), "Num")) {
            // Shows the number as passed in, without the double or difficulty factor that AddExp
            // applies later.
            text->setText("+" + std::to_string(number));
        }
    }
    const platform::Vector3 from = GameLogic::Instance != nullptr ? GameLogic::Instance->GetTransPos(cell.x, cell.y)
                                                                  : platform::Vector3{};
    AgileManager::Mode1Agile* flyUp = AgileManager::Mode1("QuickCollectItem");
    if (carrier != nullptr) flyUp->Object(carrier);
    flyUp->Order(AgileManager::Top)->SetStartPos(from)->Delay(delay)->Play();
}

}  // namespace tovanest
