/*
 * Credits what leaves the board to the level's goals and drives the running level once per frame.
 * A credit enters through AddCollect or one of the hat, bow-tie box, curtain and time-reward
 * variants, usually travels as a FlyCollect flight, and on landing calls OnAddCollectEnd, which
 * raises needCheckStage once its goal is complete. Update picks that flag up and runs the finish
 * check when IsNothingMoving reports a board at rest. Callbacks that outlive the call go through
 * Guarded, which is why their bodies dereference Instance without testing it. Goal counts, stagger
 * times and the board in gameArea are the state these steps share.
 */
#include "play/GameLogic.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameTopBar.h"
#include "board/MatchConfig.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "platform/anim/Animation.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

int GameLogic::s_generation = 0;

namespace {

// Serves both as the window in which two credits count as consecutive and as the delay added for
// each of them.
constexpr float kCollectStagger = 0.05f;
// Added on top of the stagger for credits that fly nothing: a start delay of 0.05 completes such a
// credit after 0.15 seconds.
constexpr float kIdleCollectDelay = 0.1f;

}  // namespace

// Testing Instance for null is not enough, because another level's logic may have taken its place
// while the callback waited; the generation number captured here tells the two apart. The wrapper
// also accepts an empty action and then does nothing, so callers may pass nullptr and call the
// result unconditionally.
std::function<void()> GameLogic::Guarded(std::function<void()> action) {
    const int generation = m_generation;
    return [generation, action = std::move(action)] {
        if (Instance == nullptr || Instance->m_generation != generation || !action) return;
        action();
    };
}

// Credits of one frame share the same game time, so their gap is 0 and they are spread out: three
// of them get delays of 0, 0.05 and 0.10 seconds, unless the cap is reached first. The gap is
// measured between the calls, not between the delayed starts. A negative lastTime means that no
// credit has come yet, and the first one starts without extra delay.
void GameLogic::UpdateCollectDelay(float& delay, float& lastTime, GameElements element) {
    const float now = Timer::s_currentGameTime;
    if (lastTime >= 0.0f && now - lastTime < kCollectStagger) {
        delay += kCollectStagger;
        const float cap = GameUitil::GetEatDuration(element, 1);
        if (delay > cap) delay = cap;
    } else {
        delay = 0.0f;
    }
    lastTime = now;
}

// ---------------------------------------------------------------------------------------------
// Goal credit

bool GameLogic::AddCollect(int x, int y, GameElements element, TBlockColor color, float startDelay,
                           std::function<void()> onStart) {
    GameArea& area = *gameArea;
    // Asked for every hit: the curtains and rockets only when the level has any.
    if (!area.Curtains.curtains.empty() && area.Curtains.IsTarget(element, color)) {
        // The curtain's answer is final: even when it returns false, the unit is not offered to
        // the rockets or the level goals, so it cannot be counted twice.
        return AddCurtainCollect(x, y, element, color, startDelay, std::move(onStart));
    }
    // A rocket gets startDelay as the caller gave it, before any stagger is applied, and onStart
    // is not handed on.
    if (!area.Rockets.Rockets.empty() && area.Rockets.AddCollect(x, y, color, element, startDelay)) return true;
    if (area.StageType == StageData::StageType::TimeReward) {
        // A timed level credits reward pieces alone; other elements stop here and never reach the
        // goal slots.
        if (element != GameElements::Reward) return false;
        return AddTimeRewardCollect(x, y, startDelay, std::move(onStart));
    }

    const int index = area.GetCollectTargetIndex(element, color);
    // The index needs its own test because CollectItemIsFinished answers false for a negative one,
    // which would let the code below index the goals with it. A goal already finished takes no
    // more credits.
    if (index < 0 || CollectItemIsFinished(index)) return false;
    // Runs even when the caller brought its own delay, so that credit still counts as the previous
    // one for the next stagger.
    UpdateCollectDelay(m_collectDely, m_lastCollectTime, element);
    // The count rises at launch, not on landing. With a goal at 9 of 10, this credit makes it 10,
    // and a further hit during the flight finds the goal finished and is turned away. The top bar
    // and the finish check follow on arrival.
    ++area.CollectTargets[static_cast<std::size_t>(index)]->currentNum;
    if (OnTargetCollect) OnTargetCollect();
    if (startDelay <= 0.0f) startDelay = m_collectDely;

    switch (GameUitil::GetCollectEffectType(element)) {
        case CollectEffectType::IdleEffect:
            // Nothing flies here, so the timer plays the part of the landing. The callback
            // captures the slot number and looks everything else up again when it runs, since the
            // top bar may have changed by then.
            Timer::AddDelayFunc(startDelay + kIdleCollectDelay, Guarded([index] {
                GameLogic& logic = *Instance;
                GameTopBar* top = logic.TopBar();
                platform::Transform* icon = top != nullptr ? top->GetCollectTrans(index) : nullptr;
                // A missing icon or effect manager costs the glow alone; the credit below is
                // completed either way.
                if (icon != nullptr && EffectManager::Instance != nullptr) {
                    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_IceCollect");
                    effect->SetTarget(*icon).SetLocalPosition({}).SetScale({100.0f, 100.0f, 1.0f});
                    effect->Play();
                }
                logic.OnAddCollectEnd(index);
                if (GameTopBar* bar = logic.TopBar()) bar->RefreshCollectTarget(index, true);
            }));
            // False here means that no flight took the unit, although the goal has been credited;
            // callers must not read it as a refusal. onStart does not run on this path.
            return false;
        // The count is already raised, but nothing here completes the credit: the element has to
        // call OnAddCollectEnd itself when its own animation is done.
        case CollectEffectType::BySelf: return true;
        case CollectEffectType::FlyEffect: break;
    }
    GameTopBar* top = TopBar();
    // Without a top bar the flight heads for the zero position, yet it still runs its time and
    // lands its credit.
    const platform::Vector3 to = top != nullptr ? top->GetCollectPosition(index) : platform::Vector3{};
    FlyCollect("CollectElement", "Effect_CollectFly", GameUitil::GetCollectIcon(element, color),
               GameUitil::GetEatAudioStr(element, 1), GetTransPos(x, y), to, startDelay,
               MatchConfig::Instance().CollectAnimationTimeScale, std::move(onStart), [index] {
                   GameLogic& logic = *Instance;
                   logic.OnAddCollectEnd(index);
                   if (GameTopBar* bar = logic.TopBar()) bar->RefreshCollectTarget(index, true);
               });
    return true;
}

// Coins have no goal slot, so there is no count to raise at launch and no finish check on landing;
// a timed level ends by its clock in IsStageFinish.
bool GameLogic::AddTimeRewardCollect(int x, int y, float startDelay, std::function<void()> onStart) {
    UpdateCollectDelay(m_collectDely, m_lastCollectTime, GameElements::Reward);
    if (startDelay < 0.0f) startDelay = m_collectDely;
    GameTopBar* top = TopBar();
    const platform::Vector3 to = top != nullptr ? top->GetRewardPosition() : platform::Vector3{};
    FlyCollect("UIEffect_DiamondFly", "UIEffect_DiamondFly", "", GameUitil::GetEatAudioStr(GameElements::Reward, 1),
               GetTransPos(x, y), to, startDelay, MatchConfig::Instance().CollectAnimationTimeScale, std::move(onStart), [] {
                   GameLogic& logic = *Instance;
                   // The coins are added on landing, with the board's RewardCoin read at that
                   // moment, and before the bar refreshes so that it can show the new sum.
                   logic.m_stageRewardCoin += logic.gameArea->RewardCoin;
                   if (GameTopBar* bar = logic.TopBar()) bar->RefreshRewardCount();
               });
    return true;
}

bool GameLogic::AddCurtainCollect(int x, int y, GameElements element, TBlockColor color, float startDelay,
                                  std::function<void()> onStart) {
    GameArea& area = *gameArea;
    stage::Curtain* curtain = area.Curtains.GetBlock(element, color);
    if (curtain == nullptr) return false;
    // Claims the unit at launch, as AddCollect does for goals. Each claim must be matched by one
    // OnCollect on the curtain, either on landing or at once when there is nowhere to fly.
    ++curtain->collectItem.currentNum;
    // The flight keeps the cell rather than the curtain pointer, because the curtain may be gone
    // before the unit lands; the landing looks it up again by this cell.
    const Position anchor = curtain->pointStart;

    platform::SceneObject* view = GetLayerView(anchor.x, anchor.y, GameElements::Curtain);
    platform::Transform* target = view != nullptr ? AppExtensions::FindTransform(&view->transform(), "CollectTarget") : nullptr;
    if (target == nullptr) {
        // Without the view's landing point nothing can fly, but the claimed unit must still arrive,
        // or the curtain would wait for it for ever and never open.
        GameDebug::LogError("AddCurtainCollect", "curtain view without CollectTarget at " + std::to_string(anchor.x) +
                                                     "," + std::to_string(anchor.y) + ": the unit arrives at once");
        curtain->OnCollect(area, ObstacleServices());
        return false;
    }

    // Curtains have a stagger pair of their own, so a burst of curtain credits does not delay the
    // flights to the top bar.
    UpdateCollectDelay(m_curtainCollectDely, m_lastCurtainCollectTime, element);
    if (startDelay <= 0.0f) startDelay = m_curtainCollectDely;
    FlyCollect("CollectElement", "Effect_CollectFly", GameUitil::GetCollectIcon(element, color),
               GameUitil::GetEatAudioStr(element, 1), GetTransPos(x, y), target->position(), startDelay,
               MatchConfig::Instance().CollectAnimationTimeScale, std::move(onStart), [anchor] {
                   GameArea& board = *Instance->gameArea;
                   // A unit landing after its curtain has gone is dropped.
                   if (stage::Curtain* landed = board.Curtains.GetBlock(anchor.x, anchor.y)) {
                       landed->OnCollect(board, ObstacleServices());
                   }
               });
    return true;
}

// The goal's count is not touched here; landing only runs the completion test and refreshes the
// bar. A level without a hat goal skips the flight but still plays the eat animation and checks
// the hats for closing, and the answer is true in both cases.
bool GameLogic::AddHatCollect(int x, int y) {
    const int index = gameArea->GetCollectTargetIndex(GameElements::Hat, TBlockColor::None);
    if (index >= 0) {
        GameTopBar* top = TopBar();
        const platform::Vector3 to = top != nullptr ? top->GetCollectPosition(index) : platform::Vector3{};
        FlyCollect("HatBird_Fly", "HatBird", "", GameUitil::GetEatAudioStr(GameElements::Hat, 1), GetTransPos(x, y), to, 0.0f,
                   MatchConfig::Instance().CollectAnimationTimeScale, nullptr, [index] {
                       GameLogic& logic = *Instance;
                       logic.OnAddCollectEnd(index);
                       if (GameTopBar* bar = logic.TopBar()) bar->RefreshCollectTarget(index, true);
                   },
                   "HatBirdFly");
    }
    // The first edition plays the hat's eat effect on the cell, the second its eat clip on the
    // hat's layer view.
    if (!(App::Skin() == AppSkin::Skin2())) {
        PlayEatEffect(GameElements::Hat, x, y, 1, TBlockColor::None);
    } else {
        PlayLayerAnimation(x, y, GameElements::Hat, "Ani_HatEat");
    }
    gameArea->CheckHatClose();
    return true;
}

bool GameLogic::AddBowTieBoxCollect(int x, int y) {
    const int index = gameArea->GetCollectTargetIndex(GameElements::BowTieBox, TBlockColor::None);
    // Unlike the hat, a box without a goal slot does nothing at all and answers false.
    if (index < 0) return false;
    GameTopBar* top = TopBar();
    const platform::Vector3 to = top != nullptr ? top->GetCollectPosition(index) : platform::Vector3{};
    FlyCollect("CollectElement", "Effect_CollectFly", "pearloysterCollect", GameUitil::GetEatAudioStr(GameElements::BowTieBox, 1),
               GetTransPos(x, y), to, 0.0f, MatchConfig::Instance().CollectAnimationTimeScale, nullptr, [index] {
                   GameLogic& logic = *Instance;
                   logic.OnAddCollectEnd(index);
                   if (GameTopBar* bar = logic.TopBar()) bar->RefreshCollectTarget(index, true);
               });
    return true;
}

// An index outside the goal list counts as unfinished, so it ends at the first line and never
// reaches the list access.
void GameLogic::OnAddCollectEnd(int collectIndex) {
    if (!CollectItemIsFinished(collectIndex)) return;
    const auto& goal = gameArea->CollectTargets[static_cast<std::size_t>(collectIndex)];
    // Tests needCheckStage before the next line raises it; with the two swapped, the colours would
    // never be refreshed.
    if (!needCheckStage && goal->target == GameElements::Block) gameArea->RefreshCollectBlockColors();
    needCheckStage = true;
}

void GameLogic::ChangeColor(int x, int y, TBlockColor color) {
    if (!GameArea::CheckPosAvailable(x, y)) return;
    GameBlock* piece = gameArea->m_blocks[x][y];
    if (piece == nullptr) return;
    piece->color = color;
    piece->RefreshBlockSprite();
}

bool GameLogic::IsStageFinish() const {
    if (gameArea->StageType == StageData::StageType::TimeReward) {
        // Comes before the auto-pass test, so an aimed booster holds the level open even with
        // AutoPassMode on.
        if (UsingItem != GameItem::None) return false;
        if (AutoPassMode) {
            TimeStageDuration = 0.0f;
            return true;
        }
        return TimeStageDuration <= 0.0f;
    }
    if (AutoPassMode) {
        // Although the method is const, auto-pass writes the goals full, so later reads of the
        // counts agree with the answer given here.
        for (auto& goal : gameArea->CollectTargets) {
            if (goal) goal->currentNum = goal->targetNum;
        }
        return true;
    }
    // Empty slots and slots without a target element do not hold the level open, so a moves level
    // with no goals at all counts as finished.
    for (int i = 0; i < static_cast<int>(gameArea->CollectTargets.size()); ++i) {
        const auto& goal = gameArea->CollectTargets[static_cast<std::size_t>(i)];
        if (goal && goal->target != GameElements::None && !CollectItemIsFinished(i)) return false;
    }
    return true;
}

bool GameLogic::CollectItemIsFinished(int collectIndex) const {
    if (collectIndex < 0 || collectIndex >= static_cast<int>(gameArea->CollectTargets.size())) return false;
    const auto& targets = gameArea->CollectTargets;
    const auto& goal = targets[static_cast<std::size_t>(collectIndex)];
    if (!goal) return false;
    // True while a goal of the given kind exists and is not complete; a level without such a goal
    // holds nothing back.
    auto openGoalOf = [&targets](GameElements kind) {
        for (const auto& other : targets) {
            if (other && other->target == kind && !other->IsFinished()) return true;
        }
        return false;
    };
    // With ice at 12 of 12 and ice boxes at 1 of 2, the ice goal still reads as open. AddCollect
    // therefore keeps accepting ice, and its count may pass the target until the boxes are done.
    // The under-cream goal below waits for its cans in the same way.
    if (goal->target == GameElements::Ice && openGoalOf(GameElements::IceBox)) return false;
    if (goal->target == GameElements::UnderCream && openGoalOf(GameElements::UnderCreamCan)) return false;
    return goal->IsFinished();
}

// ---------------------------------------------------------------------------------------------
// Flights

void GameLogic::FlyCollect(const std::string& preset, const std::string& objectName, const std::string& icon,
                           const std::string& sound, platform::Vector3 from, platform::Vector3 to, float delay,
                           float timeScale, std::function<void()> onStart, std::function<void()> onComplete,
                           const std::string& clip) {
    platform::SceneObject* carrier = nullptr;
    if (App::Instance != nullptr && App::Instance->CurentState() != nullptr) {
        carrier = App::Instance->CurentState()->Pool.CreatePrefab(objectName, GameObjectPool::CacheLevel::NoRelease);
    }
    if (carrier != nullptr && !icon.empty()) {
        auto* sprite = AppExtensions::FindComponent<platform::SpriteRenderer>(&carrier->transform(), "Ani/GameElem");
        if (sprite != nullptr) AppExtensions::SetSprite(sprite, icon);
    }
    // The carrier stays hidden while the delay runs, so it does not appear at the start cell too
    // early.
    if (carrier != nullptr) carrier->setActive(false);
    // Without a carrier the flight still keeps its schedule, so the credit arrives when it would.
    AgileManager::Mode1Agile* flight = AgileManager::Mode1(preset);
    if (carrier != nullptr) flight->Object(carrier);
    flight->Sound(sound)
        ->MoveFromTo(from, to)
        ->Delay(delay)
        ->SetTimeScale(timeScale)
        ->OnStart([start = Guarded(std::move(onStart)), shown = platform::Ref<platform::SceneObject>(carrier),
                   clip](platform::SceneObject*) {
            // The carrier shows as its flight starts, playing its own clip from there.
            if (shown && !clip.empty()) {
                shown->setActive(true);
                auto* player = AppExtensions::FindComponent<platform::Animation>(&shown->transform(), "Ani");
                // HeldClip is asked first, so a clip the player does not hold is skipped and the
                // flight goes on without it.
                if (player != nullptr && GameBlock::HeldClip(*player, clip) != nullptr) player->play(clip);
            }
            // Needs no null test: a flight given no onStart, such as the hat's, holds a Guarded
            // wrapper that does nothing.
            start();
        })
        ->OnAllComplete(Guarded(std::move(onComplete)));
    // Play comes last, once the path, delay, time scale and both callbacks are set.
    flight->Play();
}

platform::SceneObject* GameLogic::GetLayerView(int x, int y, GameElements element) const {
    if (!GameArea::CheckPosAvailable(x, y)) return nullptr;
    const int layer = gameArea->GetElementLayerIndex(element);
    const auto& layers = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].layers;
    // An element without a layer gives a negative index, and a cell may hold fewer layers than the
    // index asks for; both answer none instead of reading past the list.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return nullptr;
    return layers[static_cast<std::size_t>(layer)].item.get();
}

platform::Vector3 GameLogic::GetLayerViewPos(int x, int y, GameElements element) const {
    if (platform::SceneObject* view = GetLayerView(x, y, element)) return view->transform().position();
    return GetTransPos(x, y);
}

// ---------------------------------------------------------------------------------------------
// Presentation seen from the board

// ---------------------------------------------------------------------------------------------
// Frame

// The frame of the running level, in this order (the level state runs it only while a level is
// set up): the start booking once armed, the time-reward clock, the flow state, the idle hint, the
// board clock and the swap animation, the board tick (stopped by a quick end), then the finish
// check a goal or the move counter asked for, the pause before a reshuffle when no legal swap is
// left, and last the back key.
void GameLogic::Update() {
    // Moving from 1 to 2 before the call makes the start run once. The frame that books it ends
    // here, so the board first ticks on the next one.
    if (m_bReadyToStart == 1) {
        m_bReadyToStart = 2;
        StartGame();
        return;
    }
    ProcessStageDuration();
    ProcessState();
    PlayPathEffect();
    PlayIdleHelpAnimation();
    // Copied before the swap animation and the tick, so both work with this frame's time.
    gameArea->CurTime = Timer::s_currentGameTime;
    ProcessMoveBlock();
    if (!m_quickEnd) gameArea->Update();
    // Drawn after the tick, so pieces appear where this frame left them. It also runs after a
    // quick end, when the tick itself is skipped.
    DrawGraphics();
    // When the board is still busy the flag stays set and the test repeats every frame, so a goal
    // completed in the middle of a cascade is not forgotten.
    if (needCheckStage && IsNothingMoving(true) && !gameArea->HasEatCommand()) CheckStageFinish();
    // A board at rest without any legal swap pauses, then reshuffles.
    if (!IsHelping() && IsMoveAble() && IsNothingMoving(true) && !(FtueManager::Instance != nullptr && FtueManager::Instance->Working()) && !Help(true)) {
        // Help(true) stands last in the test because it searches the whole board and stores the
        // best swap as the hint. Once a hint is stored, IsHelping skips the search on later frames
        // until the hint is forgotten.
        EnterFlow(TGameFlow::EGameState_ResortAnim);
    }
    ProcessBackKey();
}

bool GameLogic::IsNothingMoving(bool checkFlyCount) const {
    // Any other flow state, such as a reshuffle or a whole-board effect, counts as moving, so
    // neither the finish check nor another reshuffle can start during it.
    if (m_gameFlow != TGameFlow::EGameState_Playing) return false;
    if (timerMoveBlock.GetState() == Timer::TimerEnum::ERunning) return false;
    const GameArea& area = *gameArea;
    if (area.LockFrame || area.Eating || area.Droping || area.hasEattingCommand || area.IsProcessingGrid()) return false;
    // Goal counts rise when a flight starts, so callers that judge the goals pass true to wait
    // until the flights have landed.
    return !checkFlyCount || AgileManager::PlayingCount() == 0;
}

}  // namespace tovanest
