// What a level books: its start, its win (rewards, progress, the live features' share, the win
// window queued for the level's end) and its loss (the counters, the booster recommendation or the
// retry), and the end-of-level analytics with the milestones of particular stages.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/BoardHooks.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "cloud/SocialNetworkKit.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/util/Timer.h"
#include "ui/widgets/HomeHud.h"
#include "board/stage/StageData.h"
#include "play/DynamicStage.h"
#include "play/FixStageStepManager.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "play/LevelWindow.h"
#include "play/UIGameTop.h"
#include "play/UIGameWin.h"
#include "play/UIQuickEnd.h"
#include "play/UIRecommedBooster.h"
#include "play/UIStage.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// StartGame resets the level's marks and reports the start; BookWin or BookLoss closes the level
// inside one StoredBooking. Both call StaticEndGameDatas, which reports the result once per level
// and reads the outcome from m_failReason, where None means a win. The order inside the bookings
// matters, because the reports read the stage number, the loss count and the streak before or
// after particular updates. Loss counts and added moves are kept both in members and in DB, so
// they outlast a single attempt.
constexpr const char* kTag = "GameLogic";
// SetPrePlayingData reads the same key by its literal name to pick the retry reward, so the two
// must change together.
constexpr const char* kSameStageFailCountKey = "SameStageFailCount";

// The campaign's stage count (what the settings object answers).
int TotalStageCount() { return GlobalVars::CurrentStageToRoomConfig.MaxStageCount; }

// A stage number past the campaign while the campaign is not finished: logged (without the
// player's account), and the stage's own analytics are skipped.
bool StageOutOfRange(const char* when) {
    // The last stage itself is in range: with 100 stages, 100 passes and 101 is reported.
    const int stage = GlobalVars::CurStageNum;
    const int total = TotalStageCount();
    if (stage <= total) return false;
    GameDebug::LogError(kTag, std::string("CurStageNum越界") + when + ":" + std::to_string(stage) + " TotalStage:" + std::to_string(total) +
                                  " AvailabeStage:" + std::to_string(LocalUser::Current().AvailabeStage));
    return true;
}

// May be null, so callers check it before tracking.
VedidEdadedovAnalytics* Events() { return VedidEdadedovAnalytics::Instance; }

// The second analytics facade's level events.
void LogLevelEvent(std::string_view name, FireBaseDimension::Parameters parameters = {}) {
    // Without the facade the event is dropped silently, so callers need no check.
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, std::move(parameters));
}
// The same event on the first facade too.
void LogBothFacades(std::string_view name) {
    LogLevelEvent(name);
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}

std::string Text(int value) { return std::to_string(value); }
// The shortest text that reads back as the same float ("0", "1.99").
std::string Text(float value) {
    std::array<char, 32> buffer{};
    // to_chars writes no terminating zero, so the string is built up to the returned end. It also
    // ignores the locale, which keeps the decimal point a point.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// The first analytics facade's progression name of a campaign stage: "NormalStage0007".
std::string ProgressionName(int stage) {
    std::array<char, 32> buffer{};
    // Four digits is a minimum width: 7 gives "0007", while 12345 is written in full.
    std::snprintf(buffer.data(), buffer.size(), "NormalStage%04d", stage);
    return buffer.data();
}
void LogProgression(GA::StageStatus status, int stage) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogStage(status, ProgressionName(stage), "", "");
}

// The win-streak step the level ends on, while the streak runs.
int StreakProgress() {
    // An inactive streak reports 0 even if its state still holds progress.
    const WinStreakState* streak = LevelEvents::Sail();
    return streak != nullptr && streak->m_isActive ? streak->TmpProgress : 0;
}

// The last purchase's time and item. Not there yet: the shop's purchase records; both are sent
// empty.
std::string LastPurchaseTimeText() { return {}; }
std::string LastPurchaseItemText() { return {}; }

// The player's user type holds a paying or high-value advertising kind.
bool IsPayingUserType() {
    // The user type is a set of bits; one of these four is enough.
    return (App::m_userType & (static_cast<int>(App::UserType::Purchased) | static_cast<int>(App::UserType::AdvertisePurchase) |
                               static_cast<int>(App::UserType::AdvertiseHighValueAction) |
                               static_cast<int>(App::UserType::AdvertiseHighValueRoas))) != 0;
}

// The install-attribution milestones of a won stage (the stage before it advances).
void AppsflyerStatic(int stage) {
    // Stage 9 and stage 21 have names of their own, and 21 sends two events. Most wins match no
    // branch and send nothing.
    if (stage == 9) {
        AttributionService::TrackEvent("af_tutorial_completion");
    } else if (stage == 21) {
        AttributionService::TrackEvent("level_21");
        AttributionService::TrackEvent("af_level_achieved");
    } else if (stage == 31 || stage == 41 || stage == 51 || stage == 71 || stage == 101 ||
               (stage >= 201 && stage <= 901 && stage % 100 == 1)) {
        // The range test takes 201, 301 and so on up to 901. From 1001 on nothing is sent here,
        // while the table in AdjustStatic continues to 2001.
        AttributionService::TrackEvent("level_" + std::to_string(stage));
    }
}

// The revenue-attribution milestones of a won stage, by the edition's event tokens.
void AdjustStatic(int stage) {
    using Token = std::string AppSkin::*;
    // Built once, but it holds pointers to members rather than the tokens, so the token is read
    // from the current skin at each call.
    static const std::map<int, Token> kTokens = {
        {9, &AppSkin::AdjustKey_Finish9},        {21, &AppSkin::AdjustKey_Level21},       {31, &AppSkin::AdjustKey_Level31},
        {41, &AppSkin::AdjustKey_Level41},       {51, &AppSkin::AdjustKey_Level51},       {71, &AppSkin::AdjustKey_Level71},
        {101, &AppSkin::AdjustKey_Level101},     {201, &AppSkin::AdjustKey_Level201},     {301, &AppSkin::AdjustKey_Level301},
        {401, &AppSkin::AdjustKey_Level401},     {501, &AppSkin::AdjustKey_Level501},     {601, &AppSkin::AdjustKey_Level601},
        {701, &AppSkin::AdjustKey_Level701},     {801, &AppSkin::AdjustKey_Level801},     {901, &AppSkin::AdjustKey_Level901},
        {1001, &AppSkin::AdjustKey_Level1001},   {1101, &AppSkin::AdjustKey_Level1101},   {1201, &AppSkin::AdjustKey_Level1201},
        {1301, &AppSkin::AdjustKey_Level1301},   {1401, &AppSkin::AdjustKey_Level1401},   {1501, &AppSkin::AdjustKey_Level1501},
        {1601, &AppSkin::AdjustKey_Level1601},   {1701, &AppSkin::AdjustKey_Level1701},   {1801, &AppSkin::AdjustKey_Level1801},
        {1901, &AppSkin::AdjustKey_Level1901},   {2001, &AppSkin::AdjustKey_Level2001},
    };
    const auto it = kTokens.find(stage);
    if (it == kTokens.end()) return;
    if (const AppSkin* skin = App::Skin()) RevenueAttributionService::TrackEvent(skin->*(it->second));
}

// The milestones of a won campaign stage, whatever its number: the social network's tutorial and
// level events, the A/B report of stage 15, every twentieth stage, the attribution milestones,
// the chapters played after the last room, and the value milestone of stage 40 and above.
void BookStageMilestones(int stage) {
    // Expects the number of the stage just won, so it has to run before BookWin advances
    // CurStageNum.
    if (stage == 8) SocialNetworkKit::LogAppEvent("fb_mobile_tutorial_completion");
    if (stage == 20) SocialNetworkKit::LogAppEvent("fb_mobile_level_achieved", {{"fb_level", "20"}});
    // A nonzero FixRoomAB skips all three reports of stage 15, not just the A/B one.
    if (stage == 15 && DB::GetInt("FixRoomAB", 0) == 0) {
        LogLevelEvent("Complete15");
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Complete15");
        AttributionService::TrackEvent(App::ABUser == 1 ? "level_15_B" : "level_15_A");
    }
    // The check above zero matters because 0 % 20 is 0 and would send "Complete0".
    if (stage > 0 && stage % 20 == 0) LogLevelEvent("Complete" + Text(stage));
    AppsflyerStatic(stage);
    AdjustStatic(stage);
    LocalUser& user = LocalUser::Current();
    if (user.FinishAllRoom()) user.LogFinishedChapterPlayStageCount();
    // Advertising revenue and purchases are added up: 0.15 and 0.10 make 0.25, which passes from
    // stage 40 on. The DB flag keeps the milestone to one report, even if the total is crossed
    // again on later wins.
    const double value = static_cast<double>(DB::GetFloat("ApplovinRevenueTotal", 0.0f)) + LevelEvents::totalPurchase;
    if (value > 0.2 && stage > 39 && DB::GetInt("Lv40And20Cent", 0) == 0) {
        DB::SetInt("Lv40And20Cent", 1);
        LogLevelEvent("Lv40And20Cent");
        AttributionService::TrackEvent("Lv40And20Cent");
        if (const AppSkin* skin = App::Skin()) RevenueAttributionService::TrackEvent(skin->AdjustKey_Lv40And20Cent);
    }
}

// An owned booster does not count while its unlimited version runs, since SetPrePlayingData brings
// that one in anyway.
bool OwnsPreGameBoosterToRecommend() {
    const GameUserItemManager* items = GameUserItemManager::Instance;
    if (items == nullptr) return false;
    const auto owns = [items](GameItem booster, GameItem unlimited) {
        return items->GetItemCount(booster) > 0 && !InfiniteItemManager::HasInfiniteItem(unlimited);
    };
    return owns(GameItem::ItemPreGame_Bomb, GameItem::Item_InfiniteBomb) || owns(GameItem::ItemPreGame_Line, GameItem::Item_InfiniteLine) ||
           owns(GameItem::ItemPreGame_Rainbow, GameItem::Item_InfiniteRainbow);
}

}  // namespace

// Writes the member and the DB together, because some readers use one and some the other.
void GameLogic::StoreSameStageFailCount(int value) {
    SameStageFailCount = value;
    DB::SetInt(kSameStageFailCountKey, value);
}

// The default 0 cannot match a stage that qualifies, as BookLoss asks for an available stage above
// 3.
int GameLogic::LastRecommedLevel() { return DB::GetInt("LastRecommedLevel", 0); }
void GameLogic::LastRecommedLevel(int value) { DB::SetInt("LastRecommedLevel", value); }

// Counts lost normal-mode levels until a normal win. It is reset in StaticEndGameDatas, whereas
// the same-stage count is reset in BookWin.
void GameLogic::FailCount(int value) {
    m_failCount = value;
    DB::SetInt("GameFialCount", value);
}

// Runs on across attempts until a normal win resets it: 3 moves added in a lost try and 5 in the
// next make 8 in that win's level_up event.
void GameLogic::TotalAddStep(int value) {
    m_totalAddStep = value;
    DB::SetInt("TotalAddStepCount", value);
}

// Clears the marks of the previous level and takes the start time that the play time is measured
// from.
void GameLogic::StartGame() {
    const float now = Timer::s_currentGameTime;
    m_gameStartTimeReal = now;
    m_lastHelpTime = now;
    m_lastPathEffectTime = now;
    // While this is set, StaticEndGameDatas returns at once, so a level started without clearing
    // it would report no end.
    m_hasStatic = false;
    // None also stands for a win at the level's end, so a loss has to set its reason before the
    // level is booked.
    m_failReason = TGameFailReason::None;
    SameStageFailCount = DB::GetInt(kSameStageFailCountKey, 0);
    // League levels report their own progress event and skip the campaign's open count and start
    // events.
    if (m_gameMode == GameMode::League) {
        if (VedidEdadedovAnalytics* events = Events()) events->Track_champion_progress(GlobalVars::CurStageNum, "Start", "");
    } else if (!LocalUser::Current().FinishAllStage && !StageOutOfRange("OnStageStart")) {
        FixStageStepManager::AddStageOpenCount();
        const LocalUser& user = LocalUser::Current();
        LogLevelEvent("level_start", {{"level", Text(GlobalVars::CurStageNum)}, {"Coins", Text(user.Coins)}, {"Money", Text(user.Money)}});
        LogProgression(GA::StageStatus::Start, GlobalVars::CurStageNum);
        if (VedidEdadedovAnalytics* events = Events()) events->Track_stage_start(GlobalVars::CurStageNum, SameStageFailCount);
    }
    QuilloraPlugin::OnceStepTracker("PlayGame");
}

// Rounds up to the next ten, and an exact ten moves on as well: 0 gives 10, 47 gives 50, 279 gives
// 280. From 280 to 290 it gives 290, 291 to 300 stay as they are, longer times give 300 and
// negative ones 0.
int GameLogic::PlayTimeBucket(int a) {
    if (a > 300) return 300;
    if (a < 0) return 0;
    if (a < 280) return (a / 10 + 1) * 10;
    if (a <= 290) return 290;
    return a;
}

// The fraction is cut before the bucket is chosen, so 9.9 seconds count as 9 and give 10.
int GameLogic::GetPlayTime() const { return PlayTimeBucket(static_cast<int>(Timer::s_currentGameTime - m_gameStartTimeReal)); }

// Packs the help into one number. The units are 3 on a first try, 1 or 0 for a retry ad watched or
// not, and 2 otherwise; a watched extra-moves ad adds 10. So 11 means that both ads were watched.
// The first try takes precedence over the retry ad.
int GameLogic::GetItemHelpValue() {
    int value = 2;
    if (FirstTimeStage) value = 3;
    else if (HasRetryAds) value = HasWatchedRetryAds ? 1 : 0;
    if (HasWatchedAddStepAds) value += 10;
    GameDebug::Log("GetItemHelpValue", std::to_string(value));
    return value;
}

// Reports the end of the level, and in normal mode also updates the loss and added-move totals. It
// must run while CurStageNum is still the stage played.
void GameLogic::StaticEndGameDatas() {
    // The first call of a level wins; later ones change nothing, so the totals are not moved
    // twice.
    if (m_hasStatic) return;
    m_hasStatic = true;
    const int seconds = static_cast<int>(Timer::s_currentGameTime - m_gameStartTimeReal);
    const bool won = m_failReason == TGameFailReason::None;
    // Taken before BookWin can mark the campaign complete, so the win of the last stage is still
    // reported as a campaign win.
    const bool campaign = !LocalUser::Current().FinishAllStage;
    const int stage = GlobalVars::CurStageNum;
    VedidEdadedovAnalytics* events = Events();
    if (m_gameMode == GameMode::Normal) {
        const LocalUser& user = LocalUser::Current();
        const GameUserItemManager* items = GameUserItemManager::Instance;
        const std::string itemNum = Text(items != nullptr ? items->GetTotalItemCount() : 0);
        const std::string rainbow = Text(Standard.RainbowToSpecialCount);
        const std::string useMoney = Text(GlobalVars::MoneyUseInGame);
        if (!won) {
            // Comes before the campaign checks, so the loss counts even when its events are
            // skipped.
            FailCount(m_failCount + 1);
            if (campaign && !StageOutOfRange("OnStageFailed")) {
                std::vector<int> open;
                // Lists what is missing from each real goal: a goal of 30 with 12 collected gives
                // 18. The list is padded with zeros because the event reads two entries, so a
                // level with one goal sends 18 and 0.
                for (const auto& goal : gameArea->CollectTargets) {
                    if (goal && goal->target != GameElements::None && goal->targetNum > 0) open.push_back(goal->targetNum - goal->currentNum);
                }
                open.resize(std::max<std::size_t>(open.size(), 2), 0);
                LogLevelEvent("level_end", {{"level", Text(stage)},
                                            {"R", Text(static_cast<int>(m_failReason))},
                                            {"PT", Text(GetPlayTime())},
                                            {"T1", Text(open[0])},
                                            {"T2", Text(open[1])},
                                            {"Rainbow", rainbow},
                                            {"UseMoney", useMoney}});
                LogProgression(GA::StageStatus::Fail, stage);
                LogLevelEvent("item_user_fail", {{"Money", Text(user.Money)},
                                                 {"Coin", Text(user.Coins)},
                                                 {"ItemNum", itemNum},
                                                 {"UseItem", Text(m_useItemCount)},
                                                 {"UseStep", Text(m_analyticsStepTime)},
                                                 {"ItemHelp", Text(GetItemHelpValue())}});
                // BookLoss has stored its increment before calling here, so this count includes
                // the present loss.
                if (events != nullptr) events->Track_stage_failed(stage, DB::GetInt(kSameStageFailCountKey, 0));
            }
        } else {
            if (!campaign) {
                LogBothFacades("FinalStageRePlay");
            } else if (!StageOutOfRange("OnStageCompleted")) {
                // Granted moves are taken off, so the figure speaks of the stage's own moves and
                // can go below zero: 2 left after 5 extra gives -3.
                const std::string leftStep = Text(m_leftSteps - m_extraSteps);
                LogLevelEvent("level_up", {{"level", Text(stage)},
                                           {"PT", Text(GetPlayTime())},
                                           {"Rainbow", rainbow},
                                           {"LeftStep", leftStep},
                                           {"FailCount", Text(m_failCount)},
                                           {"D", Text(StageData::DimensionCode)},
                                           {"UseMoney", useMoney},
                                           {"TotalAddStep", Text(m_totalAddStep)}});
                LogProgression(GA::StageStatus::Complete, stage);
                if (IsPayingUserType()) {
                    // Narrowed to float because Text has overloads for int and float, and a double
                    // would be ambiguous between them.
                    const float totalPurchase = static_cast<float>(LevelEvents::totalPurchase);
                    LogLevelEvent("purchase_user", {{"Campaign", App::Campaign},
                                                    {"Money", Text(user.Money)},
                                                    {"Coin", Text(user.Coins)},
                                                    {"TotalPurchase", Text(totalPurchase)},
                                                    {"LastPurchaseTime", totalPurchase > 0 ? LastPurchaseTimeText() : std::string()},
                                                    {"AppOpenCount", Text(App::OpenAppCount)},
                                                    {"LastPurchaseItem", LastPurchaseItemText()}});
                }
                LogLevelEvent("item_user_win", {{"Money", Text(user.Money)},
                                                {"Coin", Text(user.Coins)},
                                                {"ItemNum", itemNum},
                                                {"UseItem", Text(m_useItemCount)},
                                                {"UseStep", Text(m_analyticsStepTime)},
                                                {"LeftStep", leftStep},
                                                {"ItemHelp", Text(GetItemHelpValue())}});
                if (events != nullptr) {
                    events->Track_stage_win(stage, DB::GetInt(kSameStageFailCountKey, 0), m_extraSteps > 0, StreakProgress(),
                                            m_leftSteps - m_extraSteps);
                }
            }
            // Stands outside the range check, so the milestones are booked even for a stage number
            // that skipped the events above.
            if (campaign) BookStageMilestones(stage);
            // The two totals are cleared after level_up has sent them; earlier, the event would
            // carry zeros.
            FailCount(0);
            TotalAddStep(0);
        }
        // Repeats the range test by hand, as StageOutOfRange would log the same error a second
        // time.
        if (campaign && stage <= TotalStageCount() && events != nullptr) {
            const int left = won ? m_leftSteps : gameArea->LeftSteps();
            const char* endType = won ? "Win" : m_failReason == TGameFailReason::QuitBySelf ? "Quit" : "Failed";
            // The stored count has no entry for a win, so one is added: two losses and then a win
            // make 3 tries. A loss has already been counted by BookLoss.
            const int tries = DB::GetInt(kSameStageFailCountKey, 0) + (won ? 1 : 0);
            // Moves made are the stage's own plus the extra, less what is left: 25 + 5 - 3 = 27.
            // The figure before it leaves the extra out: 3 - 5 = -2.
            events->Track_stage_end(stage, FixStageStepManager::CurStageFirstStepCount(), StreakProgress(), endType, tries, m_usePreGameItem, seconds,
                                    left - m_extraSteps, gameArea->TotalStep + m_extraSteps - left, m_extraSteps);
        }
    } else if (events != nullptr) {
        events->Track_champion_progress(stage, won ? "Finish" : "Failed", "");
    }
    // Cleared for both modes, and after the events that send it, so spending does not carry over
    // into the next level.
    GlobalVars::MoneyUseInGame = 0;
}

namespace {

// The live features' share of a win: the win streak and the battle pass.
void HandWinToStreakAndPass(bool streak) {
    // League wins pass false: they count for the pass but leave the win streak alone.
    if (streak) LevelListeners::SailGameEnd(true);
    LevelListeners::PassGameWin();
}

}  // namespace

// Pays and advances in normal mode, only pays in a league, then clears the loss marks and queues
// the win window for both.
void GameLogic::BookWin() {
    // The win is one booking: its reward, the stage it advances to, the counters and the marks
    // of the level's end are stored together or not at all, so a kill halfway never pays the
    // reward again on the next start (the stage would still be the won one).
    const std::string what = "The win of stage " + std::to_string(GlobalVars::CurStageNum);
    StoredBooking::Run(what, [this] {
        UIWindowManager* windows = UIWindowManager::Instance;
        if (!BoardHooks::EditStageMode() && windows != nullptr && windows->HasLoad<UIQuickEnd>()) {
            if (UIQuickEnd* quickEnd = windows->Get<UIQuickEnd>(); quickEnd != nullptr && quickEnd->Activite()) windows->Hide(quickEnd);
        }
        LevelListeners::CollectTaskTarget();
        HeartManager::ExitStageRecoverHeart();
        if (windows != nullptr && windows->CurrentPop() != nullptr) windows->ClosePop();
        LocalUser& user = LocalUser::Current();
        // Remembered because it selects the coin amount twice: for the payment and for the reward
        // shown on the home screen.
        const bool timeReward = gameArea->StageType == StageData::StageType::TimeReward;
        if (m_gameMode == GameMode::Normal) {
            // Has to precede the stage's advance and the reset of the loss count below, since the
            // reports read both as they were during the level.
            StaticEndGameDatas();
            if (timeReward) user.AddMoney(m_stageRewardCoin, "LevelUp_TimeReward");
            else user.AddMoney(m_finishRewardCoin, "LevelUp");
            const int total = TotalStageCount();
            // Once all stages are finished, a replay still pays money but no longer gives the
            // coin.
            if (!user.FinishAllStage) {
                user.AddCoin(1, "LevelUp", false);
                if (GlobalVars::CurStageNum == total) user.CompleteAllStage();
            }
            // The last stage has no successor, so CurStageNum stays on it and the completion mark
            // above takes the place of an advance.
            if (GlobalVars::CurStageNum < total) {
                // A locked stage is won without moving on; the achievement and the available stage
                // are still updated, with the unchanged number.
                if (!GlobalVars::LockStage) {
                    DynamicStage::Instance().AddPlayedStage();
                    ++GlobalVars::CurStageNum;
                    if (GA* ga = QuilloraPlugin::GA()) {
                        // The same amount is booked in and out, so the resource's balance stays
                        // level.
                        ga->LogResource(GA::ResourceFlow::Source, "Level", 1, "Level", "Level");
                        ga->LogResource(GA::ResourceFlow::Sink, "Level", 1, "Level", "Level");
                    }
                }
                LevelListeners::AchievementStageFinish();
                user.SetAvailabeStage(GlobalVars::CurStageNum);
                VedidEdadedovAnalytics::SetUser_curr_level(GlobalVars::CurStageNum);
            }
            HandWinToStreakAndPass(true);
            user.LogStageSection();
        } else {
            // A league win reports and pays but gives no coin and does not touch the campaign's
            // stage number.
            StaticEndGameDatas();
            user.AddMoney(m_finishRewardCoin, "LevelUp");
            LevelListeners::LeagueStageFinish();
            HandWinToStreakAndPass(false);
            LogBothFacades("EndChampion");
        }
        const ModuleSwitch* switches = ModuleSwitch::Instance();
        // Needs at least 7 losses on this stage, and has to read the count before the reset below
        // clears it.
        if (switches != nullptr && switches->ProtectRookies.IsActive() && DB::GetInt(kSameStageFailCountKey, 0) > 6 && !gameArea->CloseSubWeight) {
            if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Dynamicweights:success");
            LogLevelEvent("Dynamicweights_success");
        }
        StoreSameStageFailCount(0);
        FixStageStepManager::RefreshStageOpenCount();
        for (int slot = 0; slot < 3; ++slot) UIStage::SetRecommedBooster(slot, false);
        // Counts wins since the last loss, as BookLoss sets it back to 0.
        ++user.passOnceTimeCount;
        LevelListeners::PiggyStageWon();
        // The win window waits its turn behind the windows queued for the level's end before it.
        LevelListeners::PopWindowsOnGameEnd(LevelWindow<UIGameWin>());
        HomeHud::SetGameWinReward(timeReward ? m_stageRewardCoin : m_finishRewardCoin, 1);
        if (windows != nullptr && windows->HasLoad<UIGameTop>()) {
            if (UIGameTop* top = windows->Get<UIGameTop>(); top != nullptr && top->Activite()) windows->Hide(top);
        }
    });
}

// Books the counters first, then opens one window: the booster recommendation or the stage's
// retry.
void GameLogic::BookLoss() {
    // The loss's counters (the streak's end, the fail counts, the recommendation's level) are one
    // booking.
    const std::string what = "The loss of stage " + std::to_string(GlobalVars::CurStageNum);
    bool recommend = false;
    StoredBooking::Run(what, [&] {
        LocalUser& user = LocalUser::Current();
        user.passOnceTimeCount = 0;
        // Stored before the report, which expects the count to include this loss; it also sets the
        // member that the recommendation tests below.
        StoreSameStageFailCount(DB::GetInt(kSameStageFailCountKey, 0) + 1);
        // The level's end is reported with the streak it was played at; then the loss ends it.
        StaticEndGameDatas();
        LevelListeners::SailGameEnd(false);
        const int available = user.AvailabeStage;
        // Asks for a third loss on the stage, an available stage above 3 and a booster in stock,
        // once per available stage. On stage 12 the third loss recommends and stores 12, so the
        // fourth goes to the retry window.
        recommend = LastRecommedLevel() != available && SameStageFailCount > 2 && available > 3 && OwnsPreGameBoosterToRecommend();
        if (recommend) LastRecommedLevel(available);
    });
    // The windows open after the booking has ended, so they are not part of what is stored
    // together. The choice comes out through the captured flag, which stays false if the
    // conditions fail.
    if (recommend) {
        PopLevelWindow<UIRecommedBooster>();
    } else {
        UIStage::PopStageInfo(true);
    }
    EnterFlow(TGameFlow::EGameState_WaittingUserAction);
    GameDebug::DebugTrace(kTag, "EndStage");
}

}  // namespace tovanest
