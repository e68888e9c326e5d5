// Hints and reshuffle: the search for the best legal swap and its score, the idle clock that shows
// the hint, forgetting it, and the reshuffle of the free pieces when no swap is left.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "ui/animation/AgileManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// The piece on the cell takes part in a reshuffle: it can be swapped and is plain or a special.
GameBlock* ResortPiece(const GameArea& area, int x, int y) {
    // The position test comes first because m_blocks is indexed directly after it, and the null
    // test comes before ExchangeAble because that is called on the piece.
    if (!GameArea::CheckPosAvailable(x, y)) return nullptr;
    GameBlock* piece = area.m_blocks[x][y];
    if (piece == nullptr || !piece->ExchangeAble(x, y) || !GameRule::CanResort(piece->Element(), area.ElementLayerIndex)) {
        return nullptr;
    }
    return piece;
}

// Calls f(x, y) for every cell of the used rectangle, column by column, top to bottom.
template<class F>
void ForEachUsedCell(F&& f) {
    // Both End bounds belong to the rectangle. The fixed order matters to callers: it decides
    // which of two equally good hints wins and which cell draws from the random generator first.
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x)
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y)
            if (GameArea::CheckPosAvailable(x, y)) f(x, y);
}

// On such cells the hint code leaves the piece's sort order alone and does not put it back into
// its idle animation.
bool HoldsCageOrGrass(const GameArea& area, const Position& cell) {
    return area.HasGridElement(cell.x, cell.y, GameElements::Cage) || area.HasGridElement(cell.x, cell.y, GameElements::GrowGrass);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hint search

bool GameLogic::Help(bool showAnim) {
    // The old hint goes first in both modes, so a plain existence check with showAnim false also
    // ends with no hint stored. AutoResort relies on that mode and gets only a yes or no.
    ClearHelpPoint();
    if (showAnim && IsStageFinish()) return false;
    GameArea& area = *gameArea;
    // The search only reads the board: every swap it tries sees the same colours.
    const GameArea::ColourSnapshotHold colours(area);
    int best = 0;
    bool found = false;
    ForEachUsedCell([&](int x, int y) {
        // ForEachUsedCell cannot be stopped early, so once a swap is found the remaining cells
        // return here at once.
        if (found || !area.HasGridDatas(x, y, false)) return;
        const GameBlock* piece = area.m_blocks[x][y];
        if (piece == nullptr || !piece->ExchangeAble(x, y)) return;
        // Trying only up and right meets each neighbouring pair once. The pair (3,4) and (4,4) is
        // tried from (3,4) as its right swap, and (3,4) and (3,5) from (3,5) as its up swap.
        ExchangeReslut up = area.CanExchange(Position(x, y), Position(x, y - 1), showAnim);
        ExchangeReslut right = area.CanExchange(Position(x, y), Position(x + 1, y), showAnim);
        if (!showAnim) {
            found = up.result || right.result;
            return;
        }
        for (ExchangeReslut* r : {&up, &right}) {
            if (!r->result) continue;
            const int score = GetHelpScore(*r);
            // The comparison is strict, so on a tie the swap met first stays. As best starts at 0,
            // a legal swap that scores 0 is never stored, and the call then answers false.
            if (score > best) {
                best = score;
                m_help = std::move(*r);
            }
        }
    });
    return showAnim ? best > 0 : found;
}

// The two priorities and the number of hint cells add up to a, which is then weighted by the kind
// of swap. With priorities 2 and 1 and three cells, a is 6: two bombs score 6000, a single bomb 6,
// a plain swap 60, or 120 when p1's element is still wanted by a goal. A plain swap also adds the
// priority of the element it generates.
int GameLogic::GetHelpScore(const ExchangeReslut& er) const {
    const int a = GameRule::GetHelpPriority(er.p1Element) + GameRule::GetHelpPriority(er.p2Element) +
                  static_cast<int>(er.helplist.size());
    const bool special1 = GameRule::IsBomb(er.p1Element);
    const bool special2 = GameRule::IsBomb(er.p2Element);
    if (special1 && special2) return a * 1000;
    if (special1 || special2) return a;
    const GameBlock* piece = gameArea->GetBlock(er.p1);
    // Without a piece on p1 the colour stays None, which FindUnFinishedCollectIndex takes as
    // matching a goal of whatever colour.
    const TBlockColor color = piece != nullptr ? piece->color : TBlockColor::None;
    const int base = FindUnFinishedCollectIndex(er.p1Element, color) >= 0 ? 20 * a : 10 * a;
    return base + GameRule::GetHelpPriority(er.gen);
}

// Answers the lowest index of an open goal for the element, or -1. Empty and finished goals are
// skipped but still counted, so the result remains a valid index into CollectTargets: if goal 0 is
// finished and goal 1 matches, the answer is 1.
int GameLogic::FindUnFinishedCollectIndex(GameElements element, TBlockColor color) const {
    const auto& goals = gameArea->CollectTargets;
    for (int i = 0; i < static_cast<int>(goals.size()); ++i) {
        const auto& goal = goals[static_cast<std::size_t>(i)];
        if (!goal || CollectItemIsFinished(i) || goal->target != element) continue;
        if (color == TBlockColor::None || goal->color == color) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Showing and forgetting the hint

void GameLogic::ClearHelpPoint() {
    // The idle clock restarts only when a hint was really held. Calls without one leave
    // m_lastHelpTime as it is, so they do not postpone anything.
    if (!IsHelping()) return;
    m_lastHelpTime = Timer::s_currentGameTime;
    m_help = ExchangeReslut::UnAvailableResult;
}

// Stops the hint's animations when the player's swap uses one of its two swap cells. This has to
// happen before ClearHelpPoint, which overwrites the cell list needed here. A swap elsewhere
// leaves the animations running, yet the hint is forgotten all the same.
void GameLogic::ClearHelpPointOnSwitch(int p1x, int p1y, int p2x, int p2y) {
    if (IsHelping()) {
        const auto& cells = m_help.helplist;
        const auto touches = [&](const Position& c) {
            return std::find(cells.begin(), cells.end(), c) != cells.end() && (c == m_help.p1 || c == m_help.p2);
        };
        if (touches(Position(p1x, p1y)) || touches(Position(p2x, p2y))) {
            // One touched end resets the whole group, since the other cells were animated together
            // with it.
            for (const Position& cell : cells) {
                GameBlock* piece = gameArea->GetBlock(cell);
                if (piece == nullptr) continue;
                piece->ResetAnimation();
                if (!HoldsCageOrGrass(*gameArea, cell)) piece->RefreshOrder(cell.y, 0);
            }
        }
    }
    ClearHelpPoint();
}

void GameLogic::PlayIdleHelpAnimation() {
    // A last help time of exactly 0 means the idle clock is not running, so no hint is shown.
    if (m_gameFlow != TGameFlow::EGameState_Playing || m_lastHelpTime == 0.0f) return;
    if (!IsHelping() || !IsNothingMoving(false) || !IsMoveAble() || UsingItem != GameItem::None) return;
    const MatchConfig& config = MatchConfig::Instance();
    const float now = Timer::s_currentGameTime;
    // The wait covers the previous animation as well as the pause after it. With an interval of 5
    // and a duration of 2, the next showing comes once more than 7 has passed.
    if (!(now > m_lastHelpTime + config.ShowHelpTimeInterval + config.ShowHelpAnimDuration)) return;
    // The clock is set before showing, so a call that ShowHelpAnim turns down because of the
    // tutorial overlay also starts a full new wait.
    m_lastHelpTime = now;
    ShowHelpAnim();
}

void GameLogic::ShowHelpAnim() {
    // The tutorial's overlay points at its own cells.
    const UIWindowManager* windows = UIWindowManager::Instance;
    const UIFtue* overlay = windows != nullptr ? windows->Get<UIFtue>(UIWindowManager::GetWindowName<UIFtue>()) : nullptr;
    if (!IsHelping() || (overlay != nullptr && overlay->Activite())) return;
    Position moving = Position::UnAvailablePos;
    if (m_help.action == ExchangeReslut::ExchangeAction::P1_To_P2) moving = m_help.p2;
    if (m_help.action == ExchangeReslut::ExchangeAction::P2_To_P1) moving = m_help.p1;
    const char* direction = nullptr;
    // For a direction outside these four the pointer stays null, and the moving piece then gets
    // only its outline.
    switch (static_cast<TDirection>(m_help.GetDir())) {
        case TDirection::EDir_Up: direction = "Help_Up"; break;
        case TDirection::EDir_Right: direction = "Help_Right"; break;
        case TDirection::EDir_Down: direction = "Help_Down"; break;
        case TDirection::EDir_Left: direction = "Help_Left"; break;
        default: break;
    }
    for (const Position& cell : m_help.helplist) {
        GameBlock* piece = gameArea->GetBlock(cell);
        if (piece == nullptr) continue;
        piece->PlayOutLineAnimation();
        if (cell == moving) {
            if (direction != nullptr) piece->PlayAnimation(direction);
        } else {
            piece->PlayAnimation("Help_Scale");
        }
    }
    // The cells are copied because m_help may be cleared or replaced before the delay ends. Pieces
    // are looked up again by cell for the same reason: by then a cell may be empty or hold another
    // piece.
    Timer::AddDelayFunc(MatchConfig::Instance().ShowHelpAnimDuration, Guarded([cells = m_help.helplist] {
        GameArea& area = *Instance->gameArea;
        for (const Position& cell : cells) {
            GameBlock* piece = area.GetBlock(cell);
            if (piece != nullptr && !HoldsCageOrGrass(area, cell)) piece->PlayIdleAnimation();
        }
    }));
}

// ---------------------------------------------------------------------------------------------
// Reshuffle

bool GameLogic::AutoResort() {
    // One deal: collect the free pieces and their cells, empty those cells, hand the pieces out at
    // random, then ask Help whether a swap exists. Only m_blocks changes here; the pieces learn
    // their new positions later, in EffectStateResort, so that failed deals cost no view work.
    GameArea& area = *gameArea;
    std::vector<Position> cells;
    std::vector<GameBlock*> hand;
    ForEachUsedCell([&](int x, int y) {
        if (GameBlock* piece = ResortPiece(area, x, y)) {
            cells.emplace_back(x, y);
            hand.push_back(piece);
        }
    });
    for (const Position& cell : cells) area.m_blocks[cell.x][cell.y] = nullptr;
    for (const Position& cell : cells) {
        // Each dealt piece leaves the hand, so none is dealt twice. Hand and cells start with
        // equal sizes, so three cells draw modulo 3, 2 and 1, and the divisor never reaches zero.
        const auto index = static_cast<std::size_t>(area.m_gameRandom.Next()) % hand.size();
        area.m_blocks[cell.x][cell.y] = hand[index];
        hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return Help(false);
}

void GameLogic::EffectStateResort() {
    GameAudioManager::PlaySound("sound_restore");
    m_effectStateDuration = 0.0f;
    GameArea& area = *gameArea;
    // Where each piece stood before the deals: its view flies from there.
    std::vector<std::pair<const GameBlock*, Position>> before;
    // This must run before the first deal, because AutoResort overwrites the board and may do so
    // several times.
    ForEachUsedCell([&](int x, int y) {
        if (const GameBlock* piece = ResortPiece(area, x, y)) before.emplace_back(piece, Position(x, y));
    });

    m_resortSuccess = false;
    // Dealing stops at the first board that offers a swap. When MaxResortDeals is used up, the
    // last deal stays on the board and m_resortSuccess remains false.
    for (int deal = 0; deal < MaxResortDeals && !m_resortSuccess; ++deal) m_resortSuccess = AutoResort();

    m_beforeRestorePos.clear();
    m_restorePos.clear();
    m_restoreLogicPos.clear();
    // The three lists grow together, one entry per piece, so index i means the same piece in all
    // of them when the flights are built below.
    ForEachUsedCell([&](int x, int y) {
        GameBlock* piece = ResortPiece(area, x, y);
        if (piece == nullptr) return;
        Position from(x, y);
        for (const auto& [p, cell] : before)
            if (p == piece) from = cell;
        m_beforeRestorePos.push_back(GetTransPos(from.x, from.y));
        // The piece is told its final cell now and hidden, while the flight covers the way from
        // its old place; it becomes visible again when that flight completes.
        piece->RefreshPosition(x, y);
        m_restorePos.push_back(GetTransPos(x, y));
        m_restoreLogicPos.emplace_back(x, y);
        piece->StopAnim();
        piece->SetVisible(false);
    });

    for (std::size_t i = 0; i < m_restoreLogicPos.size(); ++i) {
        const Position cell = m_restoreLogicPos[i];
        GameBlock* piece = area.GetBlock(cell);
        if (piece == nullptr) {
            GameDebug::LogError("GameLogic", "EffectStateResortError:" + std::to_string(cell.x) + ":" +
                                                 std::to_string(cell.y) + " Block is null");
            continue;
        }
        AgileManager::Mode1Agile* flight = AgileManager::Mode1("ResortEffect");
        flight->MoveFromTo(m_beforeRestorePos[i], m_restorePos[i])
            ->OnAllComplete(Guarded([piece, id = piece->id] {
                // The id noted at take-off is compared on landing, so an object that carries
                // another id by then is left untouched.
                if (piece->id != id) return;
                piece->SetVisible(true);
                piece->ResetAnimation();
            }));
        flight->Play();
        // The longest flight sets how long this state lasts. With no free piece the duration stays
        // 0.
        m_effectStateDuration = std::max(m_effectStateDuration, AgileManager::GetPresetDuration("ResortEffect"));
    }
    m_effectStep = TSpecialEffectStep::WaittingToEnd;
}

// ---------------------------------------------------------------------------------------------
// What the level flow answers

bool GameLogic::IsMoveAble() const {
    // Every condition here can only forbid a move; the answer is yes once none of them does.
    // PlayIdleHelpAnimation asks it too, so a blocked board shows no hint.
    if (GameSpeed == 0.0f) return false;
    const bool booster = UsingItem != GameItem::None;
    // Outside normal play, a move is possible only at the end of reward time and only with a
    // booster in use.
    if (m_gameFlow != TGameFlow::EGameState_Playing && !(m_gameFlow == TGameFlow::EGameState_RewardTimeEnd && booster)) {
        return false;
    }
    if (timerMoveBlock.GetState() == Timer::TimerEnum::ERunning) return false;
    // Steps limit only Normal stages and the clock only TimeReward stages; other stage types pass
    // both tests.
    if (gameArea->StageType == StageData::StageType::Normal && gameArea->LeftSteps() < 1) return false;
    if (gameArea->StageType == StageData::StageType::TimeReward && TimeStageDuration <= 0.0f) return false;
    const FtueManager* ftue = FtueManager::Instance;
    return ftue == nullptr || ftue->State() != FtueManager::FtueState::Playing;
}

}  // namespace tovanest
