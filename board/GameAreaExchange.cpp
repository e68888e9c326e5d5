// A swap the board accepted: the pieces change places, their combination or the one special fires
// or the matches are made, and the move is spent.

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/BoardHooks.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/GameTopBar.h"
#include "board/MatchConfig.h"
#include "board/StageStandard.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"

namespace tovanest {

namespace {

constexpr float kDoubleBombStartDelay = 1.5f;
constexpr int kDoubleBombReach = 4;
constexpr int kDoubleBombImpactReach = 8;
constexpr float kBombLineDelay = 0.58f;

bool IsLine(GameElements element) {
    return element == GameElements::LineHorizontal || element == GameElements::LineVertical;
}

// The running level's logic when this board is its board.
BoardHost* LogicOf(const GameArea& area) {
    // Null for a board no level runs, so callers test the result before they touch effects,
    // statistics or fly bombs; the hits themselves go ahead without it.
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr && logic->HostedArea() == &area ? logic : nullptr;
}

void Hide(GameBlock* piece) {
    if (piece != nullptr) piece->SetVisible(false);
}

// Without a running level nothing is shown. rotationZ turns the effect about the z axis only.
void PlayEffect(BoardHost* logic, std::string name, const platform::Vector3& position, std::string sound,
                bool animation, float rotationZ = 0.0f) {
    if (logic == nullptr) return;
    BoardEffect effect;
    effect.name = std::move(name);
    effect.position = position;
    effect.local = false;
    effect.rotation = {0.0f, 0.0f, rotationZ};
    effect.sound = std::move(sound);
    effect.animation = animation;
    logic->PlayBoardEffect(effect);
}

}  // namespace

// Works in a fixed order: the pieces change places, the hits are queued, the move is spent, the
// drop flags are released, and OnExchangeSuccess comes last, when the board and the step count
// already show the move. A refused swap leaves everything untouched.
void GameArea::ProcessExchange(const ExchangeReslut& er) {
    if (!er.result) return;
    // Taken from the swap's record, not from the board: ProcessCombination turns both pieces into
    // plain blocks, and the tests after it still need the old elements.
    const GameElements e1 = er.p1Element;
    const GameElements e2 = er.p2Element;
    // OnDropEnd reads this once the board settles: it runs the once-a-move work, such as the grass
    // growth, and clears the flag while the game is playing.
    m_stepChange = true;
    TryExchange(er.p1, er.p2);

    // A rainbow counts with whatever partner it has; other specials count only as a pair. A bomb
    // swapped with a plain block is therefore a single swap.
    const bool combination = e1 == GameElements::Rainbow || e2 == GameElements::Rainbow ||
                             (GameRule::IsBomb(e1) && GameRule::IsBomb(e2));
    if (combination) {
        ProcessCombination(er);
    } else {
        ProcessSingleSwap(er);
    }

    // The move is spent; the level's first move starts a fresh statistics record.
    BoardHost* logic = LogicOf(*this);
    if (logic != nullptr && LeftSteps() == TotalStep) logic->HostedStandard() = StageStandard{};
    // Spent with or without a running level, unlike the statistics and the top bar.
    LeftSteps(LeftSteps() - 1);
    if (combination && logic != nullptr) {
        if (GameTopBar* top = logic->TopBar()) top->PlayStepEffect();
    }
    // Either flag keeps Update and DropDown from refilling. ProcessCombination raises StopDropping
    // while it fires, so the release has to come after it.
    StartWithoutDrop = false;
    StopDropping = false;
    // With an empty side, both cells get the fruit check that ProcessBlockMoveEnd makes for a
    // landing piece.
    if (e1 == GameElements::None || e2 == GameElements::None) {
        HitCommandBoard& services = GridEatingCommand::Services();
        services.TryEatFruit(er.p1.x, er.p1.y);
        services.TryEatFruit(er.p2.x, er.p2.y);
    }
    OnExchangeSuccess();
}

// Expects the exchange to be done and both cells to lie on the board, as they index m_blocks
// unchecked. The rainbow and fly bomb cases return early; what is left is pairs of lines and
// bombs.
void GameArea::ProcessCombination(const ExchangeReslut& er) {
    const Position p1 = er.p1;
    const Position p2 = er.p2;
    // After the exchange the piece of p1Element stands on p2 and the piece of p2Element on p1.
    const GameElements e1 = er.p1Element;
    const GameElements e2 = er.p2Element;
    GameBlock* onP1 = m_blocks[p1.x][p1.y];
    GameBlock* onP2 = m_blocks[p2.x][p2.y];
    BoardHost* logic = LogicOf(*this);
    const MatchConfig& config = MatchConfig::Instance();

    StopDropping = true;
    // Their removal must not fire them again: the combination does the firing.
    if (onP1 != nullptr) onP1->SetElement(GameElements::Block, false);
    if (onP2 != nullptr) onP2->SetElement(GameElements::Block, false);

    // The pieces themselves now say Block, so the branches from here on judge by e1 and e2.
    if (e1 == GameElements::Rainbow || e2 == GameElements::Rainbow) {
        if (logic != nullptr) ++logic->HostedStandard().RainbowToSpecialCount;
        // Holds for two rainbows: p1 gets its own hit in that branch, and the shared code at the
        // end hits p2.
        Position rainbowCell = p2;
        TBlockColor color = TBlockColor::None;
        if (e1 == GameElements::Rainbow && e2 == GameElements::Rainbow) {
            Hide(onP1);
            Hide(onP2);
            CreateEatCommand(p1, p1, GameElements::None)
                ->SetHitBy(HitType::DoubleRainbow)
                ->StartDelay(config.RainbowEatDelayTime)
                ->Start();
            DoubleRainbowEat(p2, p1, false);
        } else {
            // The rainbow has changed cells. Dragged from p1 (3,4) to p2 (4,4), it now stands on
            // (4,4) and its partner, of element e2, on (3,4).
            rainbowCell = e1 == GameElements::Rainbow ? p2 : p1;
            const Position partnerCell = e1 == GameElements::Rainbow ? p1 : p2;
            const GameElements partner = e1 == GameElements::Rainbow ? e2 : e1;
            GameBlock* partnerPiece = m_blocks[partnerCell.x][partnerCell.y];
            if (GameRule::IsBomb(partner)) {
                // A special partner does not choose the colour: GetMaxColor does, and the partner
                // is painted with it before RainbowEat runs.
                color = GetMaxColor();
                if (partnerPiece != nullptr) partnerPiece->color = color;
                RainbowEat(color, rainbowCell, partner, 0.0f);
            } else {
                // A plain partner gives its own colour; with no piece there the colour stays None.
                color = partnerPiece != nullptr ? partnerPiece->color : TBlockColor::None;
                RainbowEat(color, rainbowCell, GameElements::None, 0.0f);
            }
        }
        GameBlock* rainbow = m_blocks[rainbowCell.x][rainbowCell.y];
        Hide(rainbow);
        if (rainbow != nullptr) rainbow->color = color;
        // The rainbow is hidden at once, but its own hit waits RainbowEatDelayTime.
        CreateEatCommand(rainbowCell, rainbowCell, GameElements::None)
            ->SetHitBy(HitType::Rainbow)
            ->StartDelay(config.RainbowEatDelayTime)
            ->Start();
        return;
    }

    // Two specials without a rainbow.
    CreateEatCommand(p1, p1, GameElements::None)->SetHitBy(GameRule::GetHitType(e2))->Start();
    // Cells and elements are crossed here: e1's piece is on p2, e2's on p1.
    CreateEatCommand(p2, p1, GameElements::None)->SetHitBy(GameRule::GetHitType(e1))->Start();
    Hide(onP1);
    Hide(onP2);

    // A fly bomb with a fly bomb, a bomb or a line piece.
    if (e1 == GameElements::FlyBomb || e2 == GameElements::FlyBomb) {
        const bool both = e1 == GameElements::FlyBomb && e2 == GameElements::FlyBomb;
        // The fly bomb takes the other special along: with a LineVertical, carried is
        // LineVertical; two fly bombs carry FlyBomb.
        const GameElements carried = both ? GameElements::FlyBomb : (e1 == GameElements::FlyBomb ? e2 : e1);
        if (logic != nullptr && logic->HostedFlyBombs()) logic->HostedFlyBombs()->StartFlyBombs(p2, 0.0f, true, carried);
        BoardHooks::CollectImmediate(p2.x, p2.y, both ? 3 : 1, GameElements::FlyBomb, TBlockColor::None, 0.0f);
        return;
    }

    // The swap's direction only picks the look of the bomb and line effect; the cells hit do not
    // depend on it.
    const TDirection dir = BoardGeometry::GetDirFromPos(p1, p2);
    const bool vertical = dir == TDirection::EDir_Up || dir == TDirection::EDir_Down;
    const platform::Vector3 pos = logic != nullptr ? logic->GetTransPos(p2.x, p2.y) : platform::Vector3{};
    // The lines' own directions do not matter: two horizontal ones make the cross at p2 as well.
    if (IsLine(e1) && IsLine(e2)) {
        LineCross1(p2, 0.0f);
    } else if (e1 == GameElements::Bomb && e2 == GameElements::Bomb) {
        PlayEffect(logic, "Effect_DoubleBomb_Ani", pos, "sound_bombbomb", true);
        const float last = BombSquare("Effect_DoubleBomb", p2, p2, kDoubleBombReach, kDoubleBombImpactReach,
                                      kDoubleBombStartDelay, 0.0f, true, true);
        // Only ever lengthens the delay, so a longer one already set is kept.
        m_bowTieDelayTime = std::max(m_bowTieDelayTime, last);
    } else {
        // A bomb and a line.
        std::string name;
        // The name lists e1's piece first. A LineVertical swapped upwards onto a Bomb gives
        // "Effect_attack_BombLineVAndBomb_V".
        if (e2 == GameElements::Bomb) {
            name = e1 == GameElements::LineVertical ? "Effect_attack_BombLineVAndBomb" : "Effect_attack_BombLineHAndBomb";
        } else {
            name = e2 == GameElements::LineVertical ? "Effect_attack_BombAndBombLineV" : "Effect_attack_BombAndBombLineH";
        }
        if (vertical) name += "_V";
        PlayEffect(logic, name, pos, "sound_bombline", true);
        PlayEffect(logic, "Effect_BombAndBombLine_Exchange", pos, "", false, vertical ? 90.0f : 0.0f);
        EatALLDirLine(p2, kBombLineDelay);
    }
}

// Gets at most one special and no rainbow. The pieces have already changed places, so a match at
// p1 is made with e2's piece.
void GameArea::ProcessSingleSwap(const ExchangeReslut& er) {
    const Position p1 = er.p1;
    const Position p2 = er.p2;
    const GameElements e1 = er.p1Element;
    const GameElements e2 = er.p2Element;
    if (e1 == GameElements::Block && e2 == GameElements::Block) {
        Match3(p1.x, p1.y);
        Match3(p2.x, p2.y);
    } else if (GameRule::IsBomb(e2)) {
        // The special now on p1 fires when its hit removes it.
        CreateEatCommand(p1, p1, GameElements::None)->SetHitBy(GameRule::GetHitType(e2))->Start();
        // Only the plain piece's cell is checked for a match; the special's cell already has its
        // hit.
        Match3(p2.x, p2.y);
    } else if (GameRule::IsBomb(e1)) {
        CreateEatCommand(p2, p1, GameElements::None)->SetHitBy(GameRule::GetHitType(e1))->Start();
        Match3(p1.x, p1.y);
    } else {
        // Reached when neither is a special and at least one is not a plain block, such as None.
        Match3(p1.x, p1.y);
        Match3(p2.x, p2.y);
    }
}

}  // namespace tovanest
