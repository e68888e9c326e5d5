/*
 * Runs one flying bomb from launch to strike as a small state machine. Start sets up the view and
 * the first motion; after that ProcessState has to be called repeatedly, and it does the work of
 * the current state. Fly claims a cell and starts a motion, whose completion records the next
 * state; Arrive then strikes or moves the claim to a better cell, and Hover fills the time when no
 * cell is found. The claims live in the FlyBombSnapshot, so a cell added there has to be taken off
 * again when the target changes or is struck.
 */
#include "board/FlyBomb.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/FlyBombSnapshot.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameLayer.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "board/kinds/ObstacleKinds.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/State.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/FramedSprite.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

using platform::Vector3;

State* CurrentState() { return App::Instance != nullptr ? App::Instance->CurentState() : nullptr; }

const char* ViewName(GameElements special) {
    switch (special) {
        case GameElements::LineHorizontal: return "Effect_attack_BombflyAndBombLineH";
        case GameElements::LineVertical: return "Effect_attack_BombflyAndBombLineV";
        case GameElements::Bomb: return "Effect_attack_BombflyAndBomb";
        default: return "Effect_Bombflyattack";
    }
}

// Board-local centre of a column / row (rows count downwards; views stand at (x, -y)).
float ColumnCentre(float column) { return BoardGeometry::GetXPos(column); }
float RowCentre(float row) { return BoardGeometry::GetYPos(row); }

GameLayer LayerAt(int index) { return static_cast<GameLayer>(std::clamp(index, 0, GameLayerCount)); }

}  // namespace

FlyBomb::FlyBomb(FlyBombSnapshot& snapshot, const Position& startPos, GameElements special, float delay)
    : m_startPos(startPos), m_special(special), m_delay(delay), m_snapshot(snapshot) {}

// ---------------------------------------------------------------------------------------------
// Launch

void FlyBomb::Start() {
    State* state = CurrentState();
    platform::SceneObject* view = state != nullptr ? state->Pool.CreatePrefab(ViewName(m_special), GameObjectPool::CacheLevel::NoRelease) : nullptr;
    m_flyObject = view;
    if (view != nullptr) {
        view->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        // Out of sight until its first motion places and shows it.
        view->setActive(false);
    }
    // A plane carrying a special skips the pre-fly motion, so it neither waits m_delay nor hides
    // the piece on its start cell.
    if (m_special != GameElements::None) {
        ChangeState(FlyBombState::Flying);
        return;
    }

    BoardHost* logic = BoardHost::Current();
    GameArea* area = FlyBombSnapshot::Board();
    if (area != nullptr && GameArea::CheckPosAvailable(m_startPos)) {
        if (GameBlock* piece = area->m_blocks[m_startPos.x][m_startPos.y]) piece->SetVisible(false);
    }
    if (view != nullptr) {
        if (auto* frames = AppExtensions::FindComponent<FramedSprite>(&view->transform(), "Bomb_PreFly")) frames->ResetToBeginningPos();
    }
    m_agile = AgileManager::Mode1(kPreFlyPreset);
    if (view != nullptr) m_agile->Object(view);
    m_agile->Order(AgileManager::Middle)
        ->SetStartPos(logic != nullptr ? logic->GetTransPos(m_startPos.x, m_startPos.y) : Vector3{})
        ->Delay(m_delay)
        ->BanOriginal()
        ->OnAllComplete(HoldAnd(FlyBombState::Flying));
    m_agile->Play();
}

// Builds a motion's completion callback. It holds a raw this and can fire after the plane is gone,
// so m_alive is tested before any member is touched. The new state is only recorded; its work
// starts with the next ProcessState.
std::function<void()> FlyBomb::HoldAnd(FlyBombState next) {
    return [this, alive = std::weak_ptr<int>(m_alive), next] {
        if (alive.expired()) return;
        // Held rather than ended, so that Motion can carry on with the same agile and its view.
        if (m_agile != nullptr) m_agile->HangOn();
        m_hovering = false;
        ChangeState(next);
    };
}

// Continues the held agile under a new preset, or makes a new one and gives it the view if there
// is one. The caller still has to set the order and the completion and call Play.
AgileManager::Mode1Agile* FlyBomb::Motion(const char* preset) {
    if (m_agile != nullptr && m_agile->IsHangOn()) {
        m_agile->GoOn(preset);
        return m_agile;
    }
    m_agile = AgileManager::Mode1(preset);
    if (platform::SceneObject* view = m_flyObject.get()) m_agile->Object(view);
    return m_agile;
}

// ---------------------------------------------------------------------------------------------
// The state machine

void FlyBomb::ChangeState(FlyBombState state) {
    m_lastState = m_currentState;
    m_currentState = state;
}

// One handler per call: a state set by a handler is acted on at the next call. PreFly and Waitting
// do nothing here because a motion's completion ends them; End has no handler that leaves it.
void FlyBomb::ProcessState() {
    switch (m_currentState) {
        case FlyBombState::Flying: Fly(); break;
        case FlyBombState::HitTarget: Arrive(); break;
        case FlyBombState::Hover: Hover(); break;
        case FlyBombState::PreFly:
        case FlyBombState::Waitting:
        case FlyBombState::End: break;
    }
}

Position FlyBomb::GetTargetPos() {
    if (GameRule::IsBomb(m_special)) return m_snapshot.GetSpecialPos(m_special);
    return m_snapshot.GetPos();
}

// Until a first motion exists the view has not been placed, so the start cell answers; later the
// view does, or the agile's own carrier when there is no view.
Vector3 FlyBomb::Origin() const {
    if (m_agile != nullptr) {
        if (const platform::SceneObject* view = m_flyObject.get()) return view->transform().position();
        if (const platform::SceneObject* carrier = m_agile->GetTrans()) return carrier->transform().position();
    }
    const BoardHost* logic = BoardHost::Current();
    return logic != nullptr ? logic->GetTransPos(m_startPos.x, m_startPos.y) : Vector3{};
}

void FlyBomb::Fly() {
    BoardHost* logic = BoardHost::Current();
    // A target that Arrive has already chosen and claimed is kept; a new one is sought on the
    // first flight and after hovering.
    if (!GameArea::CheckPosAvailable(m_targetPos)) {
        m_targetPos = GetTargetPos();
        m_snapshot.AddAimingPos(m_targetPos.ToInt());
        if (!GameArea::CheckPosAvailable(m_targetPos)) {
            m_targetPos = Position::UnAvailablePos;
            // A vain search counts like a change of target, both towards kMaxChanges and in the
            // exponent of the flight's time scale.
            ++changeCount;
            ChangeState(FlyBombState::Hover);
            return;
        }
    }
    // Set before the motion plays, so that the next ProcessState does not launch a second flight
    // and the completion's HitTarget is not overwritten.
    ChangeState(FlyBombState::Waitting);

    Vector3 to;
    if (logic != nullptr) {
        const BigTarget big = GetBigTarget(m_targetPos);
        to = big.element != GameElements::None
                 ? logic->GetBigTransPos(big.anchor.x, big.anchor.y, big.footprint.width, big.footprint.height)
                 : logic->GetTransPos(m_targetPos.x, m_targetPos.y);
    }
    // Must be read before Motion sets m_agile: on a special plane's first flight, Origin has to
    // find it null and answer the start cell, not the unplaced view.
    const Vector3 from = Origin();
    // The scale multiplies the preset's durations: each change of target shortens the flight.
    const float timeScale = std::pow(kChangeTimeScale, static_cast<float>(changeCount));
    AgileManager::Mode1Agile* motion = Motion(m_special != GameElements::None ? kFlySpecialPreset : kFlyPreset);
    motion->Order(AgileManager::Middle)
        ->Depth(0)
        ->MoveFromTo(from, to)
        ->SetTimeScale(timeScale)
        ->BanOriginal()
        ->OnAllComplete(HoldAnd(FlyBombState::HitTarget));
    motion->Play();
}

// ProcessState calls this again for as long as the state is Hover; m_hovering lets only the first
// call start a circle, and HoldAnd clears it.
void FlyBomb::Hover() {
    if (m_hovering) return;  // circling; its completion flies on
    m_hovering = true;
    AgileManager::Mode1Agile* motion = Motion(kHoverPreset);
    motion->Order(AgileManager::Middle)->BanOriginal()->OnAllComplete(HoldAnd(FlyBombState::Flying));
    motion->Play();
}

// The bounds test comes first, because IsTargetAvaliable indexes m_blocks with the cell unchecked.
bool FlyBomb::Worth(const Position& target) {
    return GameArea::CheckPosAvailable(target) && IsTargetAvaliable(target.x, target.y);
}

void FlyBomb::Arrive() {
    ChangeState(FlyBombState::Waitting);
    if (!GameArea::CheckPosAvailable(m_targetPos)) {
        ChangeState(FlyBombState::Flying);
        return;
    }
    if (m_special == GameElements::None && !IsTargetAvaliable(m_targetPos.x, m_targetPos.y)) {
        Position better = GetTargetPos();
        if (!Worth(better)) {
            m_snapshot.TakeAllGridSnapshot();
            better = GetTargetPos();
        }
        if (Worth(better)) {
            ++changeCount;
            // The claim moves with the target, so the single release in Strike still balances it.
            m_snapshot.AddAimingPos(better.ToInt());
            m_snapshot.ReduceAimingPos(m_targetPos.ToInt());
            m_targetPos = better;
            ChangeState(FlyBombState::Flying);
            return;
        }
    }
    // Without a better cell the old one is struck even if nothing is worth hitting there, so the
    // flight ends.
    Strike();
}

bool FlyBomb::IsTargetAvaliable(int x, int y) {
    const BoardHost* logic = BoardHost::Current();
    // Once the stage is finished or the plane has changed more than kMaxChanges times, any cell
    // will do; this stops endless chasing.
    if ((logic != nullptr && logic->IsStageFinish()) || changeCount > kMaxChanges) return true;
    GameArea* area = FlyBombSnapshot::Board();
    if (area == nullptr) return false;
    const GameElements element = area->GetElementPriority(x, y, GameLayer::Layer10, GameLayer::Layer1, false);
    if (element == GameElements::None) return false;
    // A piece is worth the strike by itself if its colour is collected or the cell is under fruit.
    // Other pieces, and bombs, fall through to the test of the layers beneath.
    if (element == GameElements::Block) {
        const GameBlock* piece = area->m_blocks[x][y];
        if (piece != nullptr && area->IsCollectBlockColor(piece->color)) return true;
        if (area->IsUnderFruit(x, y)) return true;
    } else if (!GameRule::IsBomb(element)) {
        return true;
    }
    // Were the piece layer 5, this would look through Layer4 to Layer1: an ordinary piece is worth
    // hitting only for something below it.
    const int pieceLayer = area->GetElementLayerIndex(GameElements::Block);
    return area->GetElementPriority(x, y, LayerAt(pieceLayer - 1), GameLayer::Layer1, false) != GameElements::None;
}

// ---------------------------------------------------------------------------------------------
// The strike

void FlyBomb::Strike() {
    if (m_agile != nullptr) {
        m_agile->Release();
        m_agile = nullptr;
    }
    m_flyObject.reset();
    GameArea* area = FlyBombSnapshot::Board();
    BoardHost* logic = BoardHost::Current();
    const Position target = m_targetPos;
    if (area != nullptr) {
        // An action of its own, so that this strike is not taken for part of another.
        const Position action = m_startPos.GetMegaPosition();
        area->CreateEatCommand(target, action, GameElements::None)->SetHitBy(HitType::FlyBomb)->Start();
        switch (m_special) {
            case GameElements::LineHorizontal: area->EatLineHorizontal(target, action, 0.0f); break;
            case GameElements::LineVertical: area->EatLineVertical(target, action, 0.0f); break;
            case GameElements::Bomb: area->BombSquare("EatEffect_Bomb", target, action, 2, 2, 0.1f, 0.0f, false, true); break;
            default: break;
        }
    }
    platform::Transform* node = logic != nullptr ? logic->ParticleNode() : nullptr;
    if (node != nullptr && EffectManager::Instance != nullptr) {
        auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(kStrikeEffect);
        effect->SetTarget(*node);
        const BigTarget big = GetBigTarget(target);
        // An ordinary cell uses a world position, a big obstacle a board-local one; 100 is the
        // scale of one cell in both cases.
        if (big.element != GameElements::None) {
            effect->SetLocalPosition(BigEffectPosition(big)).SetScale(BigEffectScale(big));
        } else {
            effect->SetPosition(logic->GetTransPos(target.x, target.y)).SetScale({100.0f, 100.0f, 1.0f});
        }
        effect->SetAudio(kStrikeSound);
        effect->Play();
    }
    m_snapshot.ReduceAimingPos(target.ToInt());
    ChangeState(FlyBombState::End);
}

void FlyBomb::ForceStop() {
    if (m_agile != nullptr) {
        m_agile->Release();
        m_agile = nullptr;
    } else if (platform::SceneObject* view = m_flyObject.get()) {
        // A plane stopped before its first motion still shows its view.
        view->setActive(false);
        State* state = CurrentState();
        if (state != nullptr && state->Pool.IsCacheObject(*view)) state->Pool.FreeToPool(*view, GameObjectPool::FreeMode::HideReset);
    }
    m_flyObject.reset();
    m_hovering = false;
}

// ---------------------------------------------------------------------------------------------
// Big obstacles

FlyBomb::Footprint FlyBomb::BigFootprint(GameElements element, int softSweetsMaxHp, bool softSweetsShown) {
    switch (ObstacleKinds::Of(element).footprint) {
        case KindFootprint::Square2: return {2, 2, 0.0f};
        case KindFootprint::Square3: return {3, 3, 0.0f};
        case KindFootprint::SoftSweets:
            // A medium soft sweet is 1 wide by 2 high when shown, otherwise 2 by 1. Sizes other
            // than 1 and 2 take the full square, including the 0 that GetBigTarget passes when it
            // finds no record.
            if (softSweetsMaxHp == 2) return softSweetsShown ? Footprint{1, 2, 1.0f} : Footprint{2, 1, 1.0f};
            if (softSweetsMaxHp == 1) return {1, 1, 1.0f};
            return {2, 2, 0.0f};
        default: return {};
    }
}

FlyBomb::BigTarget FlyBomb::GetBigTarget(const Position& target) const {
    const GameArea* area = FlyBombSnapshot::Board();
    if (area == nullptr || !GameArea::CheckPosAvailable(target)) return {};
    const GameElements element = area->GetBigElement(target.x, target.y);
    if (element == GameElements::None) return {};
    const Position anchor = m_snapshot.GetBigBlockRealPos(target.x, target.y, element);
    if (!GameArea::CheckPosAvailable(anchor)) return {};
    // A soft sweet's footprint follows its size and, for a medium piece, its orientation.
    int softSweetsMaxHp = 0;
    bool softSweetsShown = false;
    if (element == GameElements::SoftSweets) {
        if (const auto* sweets = area->softSweetsData.GetBlock(anchor.x, anchor.y)) {
            softSweetsMaxHp = sweets->MaxHp;
            softSweetsShown = sweets->showState;
        }
    }
    return {element, anchor, BigFootprint(element, softSweetsMaxHp, softSweetsShown)};
}

// Centre of the footprint, counted from its anchor at the top left: a 2 by 2 at (3, 4) gives
// column 3.5 and row 4.5, which is x 440 and y -550 with no gap or offset.
Vector3 FlyBomb::BigEffectPosition(const BigTarget& big) {
    const float column = static_cast<float>(big.anchor.x) + static_cast<float>(big.footprint.width - 1) / 2.0f;
    const float row = static_cast<float>(big.anchor.y) + static_cast<float>(big.footprint.height - 1) / 2.0f;
    return {ColumnCentre(column), -RowCentre(row), 0.0f};
}

// A 2 by 2 obstacle gives (200, 200, 0), a single-cell soft sweet (100, 100, 1).
Vector3 FlyBomb::BigEffectScale(const BigTarget& big) {
    return {static_cast<float>(big.footprint.width) * 100.0f, static_cast<float>(big.footprint.height) * 100.0f,
            big.footprint.depth};
}

}  // namespace tovanest
