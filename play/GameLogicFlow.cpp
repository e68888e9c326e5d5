// The level flow: the per-frame state machine of a running level, from play through the
// whole-board effects and the reshuffle pause to the end bonus, the win and the loss.

#include <algorithm>
#include <string>
#include <vector>

#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/BoardGeometry.h"
#include "board/BoardHooks.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "play/LevelDebugSwitches.h"
#include "play/LevelEvents.h"
#include "play/LevelWindow.h"
#include "play/UIGameTop.h"
#include "play/UIGiveUp.h"
#include "play/UILevelPassEffectNew.h"
#include "play/UIQuickEnd.h"
#include "play/UIStepLimit.h"
#include "player/GlobalVars.h"
#include "ui/animation/AgileManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePrepare.h"
#include "ui/tutorial/TriggerType.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr float kFailPause = 0.6f;
constexpr float kSpecialFireStagger = 0.05f;
constexpr float kBackKeyInterval = 0.5f;

// Rests on the order of the enum: any element placed between LineHorizontal and FlyBomb counts as
// special, is paid for in ProcessSugarCrush and is fired in ProcessEndEatingSpecial.
bool IsSpecial(GameElements element) {
    return element >= GameElements::LineHorizontal && element <= GameElements::FlyBomb;
}

bool FlightsPlaying() { return AgileManager::PlayingCount() > 0; }

// Every cell of the used rectangle, column by column from the left, each from the top row down.
template <class Visit>
void ForUsedCells(Visit visit) {
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x)
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) visit(x, y);
}

}  // namespace

// Handles one flow per call; a flow entered here is acted on at the next call. The time t is taken
// once at the top and counts from the last EnterFlow, so it still belongs to the old flow after a
// change.
void GameLogic::ProcessState() {
    const float t = Timer::s_currentGameTime - m_curStateStartTime;
    switch (m_gameFlow) {
        case TGameFlow::EGameState_Playing:
            if (m_hasProgressFinished) {
                EnterFlow(TGameFlow::EGameState_End);
                break;
            }
            // Items queued for the board land once it is idle.
            TryStartPrePlaying();
            // The developer's auto-lose switch: whatever moves there are, the next one is the last.
            if (LevelDebugSwitches::AutoLose() && m_gameFlow == TGameFlow::EGameState_Playing && gameArea->StageType == StageData::StageType::Normal &&
                gameArea->LeftSteps() > 1) {
                gameArea->LeftSteps(1);
            }
            break;
        case TGameFlow::EGameState_PrePlaying:
            // Waits until the queue of items is empty. Only then are the used positions forgotten
            // and the board searched for matches, with the flow already back in Playing.
            if (!m_prePlayingItem.empty()) break;
            EnterFlow(TGameFlow::EGameState_Playing);
            m_usedPrePlayingItemPos.clear();
            if (BoardHooks::AutoPass()) {
                needCheckStage = true;
                AutoPassMode = true;
            }
            gameArea->MatchGameZone();
            break;
        case TGameFlow::EGameState_ResortAnim:
            if (t > MatchConfig::Instance().ShowNoPossibleExhangeTextTime) {
                SetSpecialEffectState(TSpecialEffect::EResortEffect, 0.0f, 0.0f);
            }
            break;
        case TGameFlow::EGameState_EffectTime:
            // An effect runs in two phases: until its step reaches WaittingToEnd it is advanced on
            // each call, and after that the flow just waits for t to pass the duration.
            if (m_effectStep != TSpecialEffectStep::WaittingToEnd) {
                if (m_curSpecialEffect == TSpecialEffect::EResortEffect) {
                    EffectStateResort();
                } else if (m_curSpecialEffect == TSpecialEffect::EEatAColor) {
                    EffectRainbow(t);
                }
                break;
            }
            if (!(t > m_effectStateDuration)) break;
            if (m_curSpecialEffect == TSpecialEffect::EResortEffect && !m_resortSuccess) {
                m_failReason = TGameFailReason::CanNotRestore;
                EnterFlow(TGameFlow::EGameState_GameFaile);
            } else {
                EnterFlow(TGameFlow::EGameState_Playing);
                // The deal may have made ready matches.
                if (m_curSpecialEffect == TSpecialEffect::EResortEffect) gameArea->MatchGameZone();
            }
            // The drop follows both outcomes, success and failure. The effect kind is cleared last
            // because the tests above still read it.
            gameArea->DropDown();
            m_curSpecialEffect = TSpecialEffect::ENone;
            break;
        case TGameFlow::EGameState_SugarCrushAnim: ProcessSugarCrush(); break;
        case TGameFlow::EGameState_EndStepRewarding: ProcessEndStepRewarding(); break;
        case TGameFlow::EGameState_EndEatingSpecial: ProcessEndEatingSpecial(); break;
        case TGameFlow::EGameState_End:
            // A quick end skips the wait for falling pieces, hits and flights, but the goal test
            // on the next line applies to it as well. The win is booked once, since the flow then
            // moves to a state that does nothing here.
            if (!m_quickEnd && (gameArea->Droping || gameArea->Eating || FlightsPlaying())) break;
            if (!IsStageFinish()) break;
            BookWin();
            EnterFlow(TGameFlow::EGameState_WaittingUserAction);
            break;
        case TGameFlow::EGameState_GameFaile:
            // A failure entered at 10.0 is acted on by the first call at 10.6 or later. A board
            // that could not be restored goes straight to the real failure; running out of moves
            // opens the step-limit window and waits for the player.
            if (t < kFailPause) break;
            if (m_failReason == TGameFailReason::CanNotRestore) {
                GameReallyFail();
            } else if (m_failReason == TGameFailReason::StepLimit) {
                EnterFlow(TGameFlow::EGameState_WaittingUserAction);
                UIStepLimit::m_showBoard = true;
                PopLevelWindow<UIStepLimit>();
                GameAudioManager::Pause(1.0f);
                GameAudioManager::PlaySound("sound_gamefaild");
            }
            // Either reason above has already left this state, so a failure is tracked once, and
            // not at all when m_extraSteps_AfterGame is above zero.
            if (m_extraSteps_AfterGame == 0 && VedidEdadedovAnalytics::Instance != nullptr) {
                VedidEdadedovAnalytics::Instance->Track_out_of_step(GlobalVars::CurStageNum);
            }
            break;
        case TGameFlow::EGameState_GameRealFaile: BookLoss(); break;
        case TGameFlow::EGameState_RewardTimeEnd: {
            IsTimeRewardPlaying = false;
            const UIWindowManager* windows = UIWindowManager::Instance;
            const bool popOpen = windows != nullptr && windows->CurrentPop() != nullptr;
            // The end effect waits for open windows, a purchase or an item in use. The flow stays
            // in this state until the effect's callback, so playTimeEndEffect is what keeps later
            // calls from starting it again.
            if (popOpen || HasPopUI || IsBuyItem || UsingItem != GameItem::None || playTimeEndEffect) break;
            playTimeEndEffect = true;
            // Without a top bar the time is up at once.
            if (UIGameTop* top = GameTop()) {
                top->PlayTimeEndEffect(Guarded([this] { EnterFlow(TGameFlow::EGameState_End); }));
            } else {
                EnterFlow(TGameFlow::EGameState_End);
            }
            break;
        }
        case TGameFlow::EGameState_UnStart:
        case TGameFlow::EGameState_WaittingUserAction: break;
    }
}

// Flow and start time change together, which makes t in ProcessState start from zero. Entering the
// current flow again restarts its clock.
void GameLogic::EnterFlow(TGameFlow flow) {
    m_gameFlow = flow;
    m_curStateStartTime = Timer::s_currentGameTime;
}

// Entering the step rewards has to go through here, because EnterFlow alone would not load
// m_stepCount. With 7 moves left it becomes 7. The m_hasSetStep latch stops a second entry from
// loading the moves again and paying for them twice; PlayStartEffect releases it.
void GameLogic::SetGameFlow(TGameFlow flow) {
    if (flow == TGameFlow::EGameState_EndStepRewarding && !m_hasSetStep) {
        m_stepCount = gameArea->LeftSteps();
        m_leftSteps = m_stepCount;
        m_hasSetStep = true;
    }
    EnterFlow(flow);
}

// Flags left over from an earlier attempt would act at once: m_hasProgressFinished would send the
// first Playing pass to End, m_hasSetStep would keep the end bonus from counting the new moves,
// and m_shownLevelPassEffect would leave ProcessSugarCrush returning forever.
void GameLogic::PlayStartEffect() {
    m_bReadyToStart = 1;
    m_effectStep = TSpecialEffectStep::UnStart;
    m_effectStateDuration = 0.0f;
    // What a new attempt starts without (the level's own set-up keeps the board's half).
    m_hasProgressFinished = false;
    m_hasSetStep = false;
    m_stepCount = 0;
    m_shownLevelPassEffect = false;
    m_quickEnd = false;
    playTimeEndEffect = false;
    IsTimeRewardPlaying = false;
    IsStartTimeReward = false;
    HasPopUI = false;
    m_extraSteps = 0;
    m_extraSteps_AfterGame = 0;
    m_analyticsStepTime = 0;
    endStepRewardTime = 0.0f;
    AutoPassMode = BoardHooks::AutoPass();
    // With the auto-pass switch the finish check runs as soon as the board is still.
    needCheckStage = AutoPassMode;
    StartLevelTutorial();
}

// The tutorial the board prepared for this level starts with it. One that cannot be shown (no
// overlay) is dropped unrecorded: while it stays prepared the board would take no swap.
void GameLogic::StartLevelTutorial() {
    FtueManager* tutorials = FtueManager::Instance;
    if (tutorials == nullptr) return;
    const FtueManager::FtuePrepare* prepared = FtueManager::Prepared();
    // Worked out before Start is called, so the answer describes the tutorial as it was prepared,
    // whatever Start does to it.
    const bool forThisLevel =
        prepared != nullptr && prepared->Data() != nullptr && prepared->Data()->condition.type == TriggerType::GameStart;
    if (!tutorials->Start(TriggerType::GameStart) && forThisLevel) tutorials->End(false);
}

// The win is tested before the loss, so a goal met with the very last move wins with 0 moves left.
// Running out of moves loses only on Normal stages. The check is counted even when it returns
// early because the level is decided or the flow is not Playing.
void GameLogic::CheckStageFinish() {
    needCheckStage = false;
    ++m_stageFinishChecks;
    if (m_hasProgressFinished || m_gameFlow != TGameFlow::EGameState_Playing) return;
    if (IsStageFinish()) {
        m_hasProgressFinished = true;
        // The board stops steering its colours and dropping on hold.
        gameArea->ColorWeight.clear();
        gameArea->StopDropping = false;
        if (UIGameTop* top = GameTop()) top->LockEvent();
        EnterFlow(TGameFlow::EGameState_SugarCrushAnim);
    } else if (gameArea->StageType == StageData::StageType::Normal && gameArea->LeftSteps() < 1) {
        m_failReason = TGameFailReason::StepLimit;
        m_hasProgressFinished = true;
        EnterFlow(TGameFlow::EGameState_GameFaile);
    }
}

void GameLogic::OnGameDropFinish() {
    ++m_dropFinishes;
    // A drag step of the level's tutorial waits for the board to settle before its next step.
    if (m_gameFlow == TGameFlow::EGameState_Playing && FtueManager::Instance != nullptr) {
        FtueManager::Instance->ContinuePauseFtue();
    }
    m_needRefreshPrePlayingItemValidatePos = true;
    ClearHelpPoint();
    // Dates the last hint a full interval back: at time 50 with an interval of 5 it reads 45, so
    // the interval already counts as elapsed.
    m_lastHelpTime = Timer::s_currentGameTime - MatchConfig::Instance().ShowHelpTimeInterval;
    // If something is still moving, the check is left out here rather than judging an unsettled
    // board.
    if (IsNothingMoving(true)) CheckStageFinish();
}

// A second call returns at once, so it cannot restart the clock of the End flow. Flights are
// stopped before that flow is entered, and the m_quickEnd flag lets ProcessState pass over the
// waiting there.
void GameLogic::QuickEnd() {
    if (m_quickEnd) return;
    m_quickEnd = true;
    FlyBombManager->ClearFlyBombData();
    AgileManager::StopAll();
    EnterFlow(TGameFlow::EGameState_End);
}

void GameLogic::GameReallyFail() {
    if (gameArea->StageType == StageData::StageType::TimeReward) IsTimeRewardPlaying = false;
    EnterFlow(TGameFlow::EGameState_GameRealFaile);
}

// Shows coins flying for a special that goes off during the final firing, and adds no coins to the
// reward itself: those were booked through AddFinishRewardCoin in ProcessSugarCrush and
// ProcessEndStepRewarding.
void GameLogic::PlayRewardCoins(GameElements element, int x, int y) {
    if (m_gameFlow != TGameFlow::EGameState_EndEatingSpecial || !IsSpecial(element)) return;
    const UIGameTop* top = GameTop();
    const platform::Vector3 to = top != nullptr ? top->GetRewardPosition() : platform::Vector3{};
    FlyCollect("UIEffect_DiamondFly", "UIEffect_DiamondFly", "", "", GetTransPos(x, y), to, 0.0f, 1.0f, nullptr, [this] {
        GameAudioManager::PlaySound("sound_coin");
        // The top bar is looked up again on arrival instead of being captured, since it may be
        // gone by the time the flight lands.
        if (UIGameTop* top = GameTop()) top->OnGetMoney();
    });
}

// ---------------------------------------------------------------------------------------------
// End bonus

void GameLogic::ProcessSugarCrush() {
    // ProcessState calls this on each pass while the window is up; the latch lets the body, and
    // with it the coin count, run once.
    if (FlightsPlaying() || m_shownLevelPassEffect) return;
    m_shownLevelPassEffect = true;
    UIGameTop* top = GameTop();
    if (top != nullptr) {
        top->OnUseItem(false);
        if (m_gameMode == GameMode::Normal) top->SwitchCoinAndTarget(true);
    }
    const int perSpecial = MatchConfig::Instance().SpecialToMoney;
    // Counts the specials standing on the board before any leftover move is turned into one. Those
    // are paid by the number of moves later, so 3 specials and 5 moves pay for 3 here and 5 there,
    // with none counted twice.
    ForUsedCells([&](int x, int y) {
        const GameBlock* piece = gameArea->m_blocks[x][y];
        if (piece != nullptr && IsSpecial(piece->Element())) AddFinishRewardCoin(perSpecial);
    });
    auto passed = Guarded([this] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
        // SetGameFlow rather than EnterFlow, because it records the moves left that the next state
        // converts.
        SetGameFlow(TGameFlow::EGameState_EndStepRewarding);
        if (!BoardHooks::EditStageMode()) {
            if (UIQuickEnd* quickEnd = LevelWindow<UIQuickEnd>()) UIWindowManager::Instance->Show(quickEnd);
        }
    });
    UILevelPassEffectNew* window = LevelWindow<UILevelPassEffectNew>();
    if (window == nullptr) {
        passed();
        return;
    }
    window->onFinished = std::move(passed);
    UIWindowManager::Instance->Pop(window);
}

void GameLogic::ProcessEndStepRewarding() {
    // The first call with moves to spend converts them all and zeroes m_stepCount; later calls
    // come in here and wait for the last flight's end time. With no moves left to begin with, that
    // time is still 0 and the flow moves on without a pause.
    if (m_stepCount < 1) {
        if (Timer::s_currentTime > endStepRewardTime) {
            endStepRewardTime = 0.0f;
            EnterFlow(TGameFlow::EGameState_EndEatingSpecial);
        }
        return;
    }
    // The collection event's pieces are converted first (drawn among themselves), then the rest;
    // its moves-left bonus is added once, whatever the pieces.
    std::vector<Position> preferred;
    std::vector<Position> candidates;
    ForUsedCells([&](int x, int y) {
        const GameBlock* piece = gameArea->m_blocks[x][y];
        if (piece != nullptr && piece->Element() == GameElements::Block && gameArea->ValidateGridMoveAbleState(x, y)) {
            (LevelEvents::CollectEndStepPrefers(piece->Element(), piece->color) ? preferred : candidates).emplace_back(x, y);
        }
    });
    LevelEvents::CollectEndStepCount(m_stepCount);
    const bool flyBombs = LevelEvents::CollectFlyBombActive();
    const MatchConfig& config = MatchConfig::Instance();
    const float iconDuration = AgileManager::GetPresetDuration("PreGameItem");
    GameRandom& random = gameArea->m_gameRandom;
    // Stops at whichever runs out first, moves or pieces: 5 moves and 3 pieces give three
    // conversions. The coins after the loop are still paid for all 5 moves.
    for (int i = 1; i <= m_stepCount && (!preferred.empty() || !candidates.empty()); ++i) {
        const bool isPreferred = !preferred.empty();
        std::vector<Position>& pool = isPreferred ? preferred : candidates;
        const int count = static_cast<int>(pool.size());
        // The draw is a float cut down to an index, and the min keeps it in range should the upper
        // bound itself come up.
        const int at = std::min(static_cast<int>(random.Next(0.0f, static_cast<float>(count))), count - 1);
        const Position cell = pool[static_cast<std::size_t>(at)];
        pool.erase(pool.begin() + at);
        GameElements element = bombCoinWeight.empty()
                                   ? GameElements::LineHorizontal
                                   : bombCoinWeight[static_cast<std::size_t>(random.Range(0, static_cast<int>(bombCoinWeight.size())))];
        // An odd draw turns a horizontal line vertical. The number is drawn for horizontal lines
        // alone, so changing this condition shifts every later result of the shared random source.
        if (element == GameElements::LineHorizontal && random.Range(0, 10000) % 2 == 1) element = GameElements::LineVertical;
        if (flyBombs) element = GameElements::FlyBomb;
        GameBlock* piece = gameArea->m_blocks[cell.x][cell.y];
        piece->SetElement(element, false);
        piece->color = TBlockColor::None;
        // The callbacks run later, when the same object may stand for another piece. They compare
        // the id and leave the sprite alone if it has changed; the move is taken off the counter
        // either way.
        const int pieceId = piece->id;
        // Counting from 1 spaces the flights evenly: an interval of 0.2 gives delays of 0.2, 0.4,
        // 0.6.
        const float delay = config.StepRewardInterval * static_cast<float>(i);
        FlyCollect("PreGameItem", "PreGameItem", "", "sound_step_reward", GetTransPos(cell.x, cell.y), GetTransPos(cell.x, cell.y),
                   delay, 1.0f,
                   [this, piece, pieceId] {
                       gameArea->LeftSteps(gameArea->LeftSteps() - 1);
                       if (piece->id == pieceId) piece->SetVisible(false);
                   },
                   [piece, pieceId, cell, isPreferred] {
                       if (piece->id != pieceId) return;
                       piece->RefreshBlockSprite();
                       piece->SetVisible(true);
                       if (isPreferred) LevelEvents::CollectRewardFlowEffect(cell);
                   });
        // Keeps the latest finish: five moves at 0.2 with an icon time of 0.8 end 1.8 after now.
        // It runs on s_currentTime, the same clock the wait at the top reads.
        endStepRewardTime = std::max(endStepRewardTime, Timer::s_currentTime + delay + iconDuration);
    }
    AddFinishRewardCoin(m_stepCount * config.SpecialToMoney);
    m_stepCount = 0;
}

// Fires in waves. Once the board, the hit commands and the flights are all quiet, each special
// found is started, and the next quiet pass searches again. Specials that appear meanwhile go off
// in the following wave, and a pass that finds none ends the level.
void GameLogic::ProcessEndEatingSpecial() {
    if (gameArea->Droping || gameArea->Eating || gameArea->HasEatCommand() || FlightsPlaying()) return;
    int fired = 0;
    ForUsedCells([&](int x, int y) {
        const GameBlock* piece = gameArea->m_blocks[x][y];
        if (piece == nullptr || !IsSpecial(piece->Element())) return;
        // The first special starts without delay, the second after 0.05, the third after 0.1.
        gameArea->CreateEatCommand(x, y, x, y, GameElements::None)->StartDelay(kSpecialFireStagger * static_cast<float>(fired))->Start();
        ++fired;
    });
    if (fired == 0) EnterFlow(TGameFlow::EGameState_End);
}

// ---------------------------------------------------------------------------------------------
// Back key

void GameLogic::ProcessBackKey() {
    if (!platform::Input::getKeyDown(platform::KeyCode::Escape)) return;
    if (m_gameFlow == TGameFlow::EGameState_UnStart) return;
    if (FtueManager::Instance != nullptr && FtueManager::Instance->Working()) return;
    if (IsStageFinish()) return;
    const float now = Timer::s_currentTime;
    // After a press at 10.0, one at 10.3 is ignored and one at 10.6 is taken; an ignored press
    // does not extend the wait. A negative m_backKeyTime switches the test off. A press that
    // passes is stamped even if an open window then keeps the give-up window from showing.
    if (m_backKeyTime >= 0.0f && now - m_backKeyTime < kBackKeyInterval) return;
    m_backKeyTime = now;
    const UIWindowManager* windows = UIWindowManager::Instance;
    const bool popOpen = HasPopUI || (windows != nullptr && windows->CurrentPop() != nullptr);
    if (UsingItem == GameItem::None && !popOpen) PopLevelWindow<UIGiveUp>();
}

// ---------------------------------------------------------------------------------------------
// Time-reward levels

void GameLogic::ProcessStageDuration() {
    // Time runs down by the game clock's delta while IsTimeRewardPlaying is set. An overshoot is
    // cut to zero: 0.01 left and a delta of 0.016 gives 0, not a negative rest. Clearing the flag
    // at that moment keeps the next call from entering RewardTimeEnd again.
    if (gameArea->StageType != StageData::StageType::TimeReward || !IsTimeRewardPlaying) return;
    TimeStageDuration -= Timer::s_deltaGameTime;
    if (TimeStageDuration <= 0.0f) {
        TimeStageDuration = 0.0f;
        IsTimeRewardPlaying = false;
        EnterFlow(TGameFlow::EGameState_RewardTimeEnd);
    }
}

void GameLogic::StartRewardGame() {
    // A level already decided keeps its clock stopped (started now, it would run out and end the
    // level a second time).
    if (gameArea->StageType != StageData::StageType::TimeReward || m_hasProgressFinished) return;
    IsTimeRewardPlaying = true;
    // Unlike IsTimeRewardPlaying, this flag is untouched by pausing and resuming, so it keeps
    // telling that the clock was started.
    IsStartTimeReward = true;
}

// Only the running flag is cleared; the remaining time stays in TimeStageDuration for
// ResumeRewardTime to continue from.
void GameLogic::PauseRewardTime() {
    if (gameArea->StageType == StageData::StageType::TimeReward && m_gameFlow != TGameFlow::EGameState_RewardTimeEnd) {
        IsTimeRewardPlaying = false;
    }
}

// Refused once the time is up: with the clock at zero, the next ProcessStageDuration would enter
// RewardTimeEnd again and restart that flow's timing.
void GameLogic::ResumeRewardTime() {
    if (gameArea->StageType == StageData::StageType::TimeReward && m_gameFlow != TGameFlow::EGameState_RewardTimeEnd) {
        IsTimeRewardPlaying = true;
    }
}

}  // namespace tovanest
