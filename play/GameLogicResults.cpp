// What a level books: its start, its win (rewards, progress, the win window) and its loss (the
// counters, the booster recommendation or the retry), and the end-of-level analytics.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "framework/DB.h"
#include "framework/GameDebug.h"
#include "framework/ModuleSwitch.h"
#include "framework/Timer.h"
#include "home/DebugSwitch.h"
#include "level/StageData.h"
#include "play/DynamicStage.h"
#include "play/FixStageStepManager.h"
#include "play/LevelWindow.h"
#include "play/UIGameWin.h"
#include "play/UIQuickEnd.h"
#include "play/UIRecommedBooster.h"
#include "play/UIStage.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "ui/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameLogic";
constexpr const char* kSameStageFailCountKey = "SameStageFailCount";

// The campaign's stage count (what the settings object answers).
int TotalStageCount() { return GlobalVars::CurrentStageToRoomConfig.MaxStageCount; }

// A stage number past the campaign while the campaign is not finished: logged (without the
// player's account), and the stage's own analytics are skipped.
bool StageOutOfRange(const char* when) {
    const int stage = GlobalVars::CurStageNum;
    const int total = TotalStageCount();
    if (stage <= total) return false;
    GameDebug::LogError(kTag, std::string("CurStageNum越界") + when + ":" + std::to_string(stage) + " TotalStage:" + std::to_string(total) +
                                  " AvailabeStage:" + std::to_string(LocalUser::Current().AvailabeStage));
    return true;
}

VedidEdadedovAnalytics* Events() { return VedidEdadedovAnalytics::Instance; }

// The second analytics facade's level events.
void LogLevelEvent(std::string_view name, FireBaseDimension::Parameters parameters = {}) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, std::move(parameters));
}
// The same event on the first facade too.
void LogBothFacades(std::string_view name) {
    LogLevelEvent(name);
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}

std::string Text(int value) { return std::to_string(value); }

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

void GameLogic::StoreSameStageFailCount(int value) {
    SameStageFailCount = value;
    DB::SetInt(kSameStageFailCountKey, value);
}

int GameLogic::LastRecommedLevel() { return DB::GetInt("LastRecommedLevel", 0); }
void GameLogic::LastRecommedLevel(int value) { DB::SetInt("LastRecommedLevel", value); }

void GameLogic::FailCount(int value) {
    m_failCount = value;
    DB::SetInt("GameFialCount", value);
}

void GameLogic::TotalAddStep(int value) {
    m_totalAddStep = value;
    DB::SetInt("TotalAddStepCount", value);
}

void GameLogic::StartGame() {
    const float now = Timer::s_currentGameTime;
    m_gameStartTimeReal = now;
    m_lastHelpTime = now;
    m_lastPathEffectTime = now;
    m_hasStatic = false;
    m_failReason = TGameFailReason::None;
    SameStageFailCount = DB::GetInt(kSameStageFailCountKey, 0);
    if (m_gameMode == GameMode::League) {
        if (VedidEdadedovAnalytics* events = Events()) events->Track_champion_progress(GlobalVars::CurStageNum, "Start", "");
    } else if (!LocalUser::Current().FinishAllStage && !StageOutOfRange("OnStageStart")) {
        FixStageStepManager::AddStageOpenCount();
        const LocalUser& user = LocalUser::Current();
        LogLevelEvent("level_start", {{"level", Text(GlobalVars::CurStageNum)}, {"Coins", Text(user.Coins)}, {"Money", Text(user.Money)}});
        if (VedidEdadedovAnalytics* events = Events()) events->Track_stage_start(GlobalVars::CurStageNum, SameStageFailCount);
    }
    QuilloraPlugin::OnceStepTracker("PlayGame");
}

int GameLogic::PlayTimeBucket(int a) {
    if (a > 300) return 300;
    if (a < 0) return 0;
    if (a < 280) return (a / 10 + 1) * 10;
    if (a <= 290) return 290;
    return a;
}

int GameLogic::GetPlayTime() const { return PlayTimeBucket(static_cast<int>(Timer::s_currentGameTime - m_gameStartTimeReal)); }

int GameLogic::GetItemHelpValue() {
    int value = 2;
    if (FirstTimeStage) value = 3;
    else if (HasRetryAds) value = HasWatchedRetryAds ? 1 : 0;
    if (HasWatchedAddStepAds) value += 10;
    GameDebug::Log("GetItemHelpValue", std::to_string(value));
    return value;
}

void GameLogic::StaticEndGameDatas() {
    if (m_hasStatic) return;
    m_hasStatic = true;
    const int seconds = static_cast<int>(Timer::s_currentGameTime - m_gameStartTimeReal);
    const bool won = m_failReason == TGameFailReason::None;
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
            FailCount(m_failCount + 1);
            if (campaign && !StageOutOfRange("OnStageFailed")) {
                std::vector<int> open;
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
                LogLevelEvent("item_user_fail", {{"Money", Text(user.Money)},
                                                 {"Coin", Text(user.Coins)},
                                                 {"ItemNum", itemNum},
                                                 {"UseItem", Text(m_useItemCount)},
                                                 {"UseStep", Text(m_analyticsStepTime)},
                                                 {"ItemHelp", Text(GetItemHelpValue())}});
                if (events != nullptr) events->Track_stage_failed(stage, DB::GetInt(kSameStageFailCountKey, 0));
            }
        } else {
            if (!campaign) {
                LogBothFacades("FinalStageRePlay");
            } else if (!StageOutOfRange("OnStageCompleted")) {
                const std::string leftStep = Text(m_leftSteps - m_extraSteps);
                LogLevelEvent("level_up", {{"level", Text(stage)},
                                           {"PT", Text(GetPlayTime())},
                                           {"Rainbow", rainbow},
                                           {"LeftStep", leftStep},
                                           {"FailCount", Text(m_failCount)},
                                           {"D", Text(StageData::DimensionCode)},
                                           {"UseMoney", useMoney},
                                           {"TotalAddStep", Text(m_totalAddStep)}});
                LogLevelEvent("item_user_win", {{"Money", Text(user.Money)},
                                                {"Coin", Text(user.Coins)},
                                                {"ItemNum", itemNum},
                                                {"UseItem", Text(m_useItemCount)},
                                                {"UseStep", Text(m_analyticsStepTime)},
                                                {"LeftStep", leftStep},
                                                {"ItemHelp", Text(GetItemHelpValue())}});
                if (events != nullptr) {
                    events->Track_stage_win(stage, DB::GetInt(kSameStageFailCountKey, 0), m_extraSteps > 0, 0, m_leftSteps - m_extraSteps);
                }
            }
            FailCount(0);
            TotalAddStep(0);
        }
        if (campaign && stage <= TotalStageCount() && events != nullptr) {
            const int left = won ? m_leftSteps : gameArea->LeftSteps();
            const char* endType = won ? "Win" : m_failReason == TGameFailReason::QuitBySelf ? "Quit" : "Failed";
            const int tries = DB::GetInt(kSameStageFailCountKey, 0) + (won ? 1 : 0);
            events->Track_stage_end(stage, FixStageStepManager::CurStageFirstStepCount(), 0, endType, tries, m_usePreGameItem, seconds,
                                    left - m_extraSteps, gameArea->TotalStep + m_extraSteps - left, m_extraSteps);
        }
    } else if (events != nullptr) {
        events->Track_champion_progress(stage, won ? "Finish" : "Failed", "");
    }
    GlobalVars::MoneyUseInGame = 0;
}

void GameLogic::BookWin() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (!DebugSwitch::EditStageMode && windows != nullptr && windows->HasLoad<UIQuickEnd>()) {
        if (UIQuickEnd* quickEnd = windows->Get<UIQuickEnd>(); quickEnd != nullptr && quickEnd->Activite()) windows->Hide(quickEnd);
    }
    HeartManager::ExitStageRecoverHeart();
    if (windows != nullptr && windows->CurrentPop() != nullptr) windows->ClosePop();
    LocalUser& user = LocalUser::Current();
    const bool timeReward = gameArea->StageType == StageData::StageType::TimeReward;
    if (m_gameMode == GameMode::Normal) {
        StaticEndGameDatas();
        if (timeReward) user.AddMoney(m_stageRewardCoin, "LevelUp_TimeReward");
        else user.AddMoney(m_finishRewardCoin, "LevelUp");
        const int total = TotalStageCount();
        if (!user.FinishAllStage) {
            user.AddCoin(1, "LevelUp", false);
            if (GlobalVars::CurStageNum == total) user.CompleteAllStage();
        }
        if (GlobalVars::CurStageNum < total) {
            if (!GlobalVars::LockStage) {
                DynamicStage::Instance().AddPlayedStage();
                ++GlobalVars::CurStageNum;
            }
            user.SetAvailabeStage(GlobalVars::CurStageNum);
            VedidEdadedovAnalytics::SetUser_curr_level(GlobalVars::CurStageNum);
        }
        user.LogStageSection();
    } else {
        StaticEndGameDatas();
        user.AddMoney(m_finishRewardCoin, "LevelUp");
        LogBothFacades("EndChampion");
    }
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches != nullptr && switches->ProtectRookies.IsActive() && DB::GetInt(kSameStageFailCountKey, 0) > 6 && !gameArea->CloseSubWeight) {
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Dynamicweights:success");
        LogLevelEvent("Dynamicweights_success");
    }
    StoreSameStageFailCount(0);
    FixStageStepManager::RefreshStageOpenCount();
    ++user.passOnceTimeCount;
    PopLevelWindow<UIGameWin>();
}

void GameLogic::BookLoss() {
    LocalUser& user = LocalUser::Current();
    user.passOnceTimeCount = 0;
    StoreSameStageFailCount(DB::GetInt(kSameStageFailCountKey, 0) + 1);
    StaticEndGameDatas();
    const int available = user.AvailabeStage;
    if (LastRecommedLevel() != available && SameStageFailCount > 2 && available > 3 && OwnsPreGameBoosterToRecommend()) {
        LastRecommedLevel(available);
        PopLevelWindow<UIRecommedBooster>();
    } else {
        UIStage::PopStageInfo(true);
    }
    EnterFlow(TGameFlow::EGameState_WaittingUserAction);
    GameDebug::DebugTrace(kTag, "EndStage");
}

}  // namespace tovanest
