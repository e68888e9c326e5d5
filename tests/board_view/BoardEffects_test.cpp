// An obstacle's hit effect at its cell; a bomb's explosion on the board: its effect, the push it gives the pieces around the eaten
// square (stepped on the board clock) and the board's shake; the beams of a line piece.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/TGameFlow.h"
#include "board/hits/GameUitil.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "framework/app/App.h"
#include "platform/anim/Animation.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board/BoardPicture.h"
#include "tests/board_view/BoardViewWorld.h"
#include "tests/board_view/ObstacleViewWorld.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;

// The level fills all 9 columns and 11 rows, so every cell a test addresses holds a piece. Effects
// the board asks for are collected in `effects` as requests, which lets a test read name,
// position, delay and rotation without looking for scene objects.
class BoardEffectsTest : public testing::BoardViewWorld {
protected:
    void SetUp() override {
        Start(LevelBuilder().Full().Stage(6).Steps(20).Colors(4).Seed(4242).Goal(1, 1, 20).Rect(0, 0, 8, 10));
        // Set after Start, because the callback goes onto the level's `logic`. It appends and
        // never clears, so a test that plays several effects clears the list itself before it
        // counts.
        logic->OnBoardEffect = [this](const GameLogic::BoardEffect& e) { effects.push_back(e); };
        // A known, non-zero board time, so that start times can be checked as absolute values such
        // as 10.0 + 0.2 + the ring's share.
        Area().CurTime = 10.0f;
    }
    // Column first, then row, and dereferenced without a check: the cell must hold a piece.
    GameBlock& Piece(int x, int y) { return *Area().m_blocks[x][y]; }
    // The push of every piece as a picture: the speed per cell of distance ("25", "50", "1h" for
    // 100), ".." for none; the explosion's cell is "()".
    std::string Pushes(const Position& centre) {
        std::string out;
        for (int y = 0; y < GameArea::Height; ++y) {
            for (int x = 0; x < GameArea::Width; ++x) {
                if (x > 0) out += ' ';
                GameBlock& b = Piece(x, y);
                if (Position(x, y) == centre) {
                    out += "()";
                    continue;
                }
                if (!b.IsImpacting()) {
                    out += "..";
                    continue;
                }
                // The centre was skipped above, so dx and dy are never both 0 and the division
                // below has a non-zero offset to use: dx if there is one, otherwise dy. Around (4,
                // 5), the piece at (6, 5) has dx = 2, and a speed of 100 along x gives k = 50.
                const int dx = x - centre.x, dy = y - centre.y;
                // Every push points away from the centre, its size k times the offset in cells.
                const float k = std::abs(dx) > 0 ? b.ImpactSpeed().x / static_cast<float>(dx)
                                                 : b.ImpactSpeed().y / static_cast<float>(dy);
                // One of these two checks merely repeats the division that gave k. The other
                // proves the direction: with dx = 2 and dy = 1 the y speed must be exactly half
                // the x speed.
                EXPECT_FLOAT_EQ(b.ImpactSpeed().x, k * static_cast<float>(dx)) << x << ", " << y;
                EXPECT_FLOAT_EQ(b.ImpactSpeed().y, k * static_cast<float>(dy)) << x << ", " << y;
                // Every entry is two characters wide so that the columns line up, hence "1h" for
                // 100. The cast cuts off fractions, so a k of 25.5 would also show as "25".
                out += k == 100.0f ? "1h" : std::to_string(static_cast<int>(k));
            }
            out += '\n';
        }
        return out;
    }
    std::vector<GameLogic::BoardEffect> effects;
};

TEST_F(BoardEffectsTest, ABombPushesTheTwoRingsOutsideItsSquareAwayFromItAndShakesTheBoard) {
    const int shakesBefore = AgileManager::PlayingCount();
    // Eaten range 1 and push range 2 around (4, 5): rings 0 and 1 are the eaten square and stay
    // still, rings 2 and 3 are pushed. The reach is 1 + 2 = 3; a piece on that last ring gets k =
    // 25 and one ring further in gets 50.
    logic->BombExplodeEffect("EatEffect_Bomb", "Audio_Bomb", {4, 5}, 1, 2, 0.2f);
    EXPECT_EQ(Pushes({4, 5}), testing::Rows({/*    0  1  2  3  4  5  6  7  8 */
                                             /* 0*/ ".. .. .. .. .. .. .. .. ..",
                                             /* 1*/ ".. .. .. .. .. .. .. .. ..",
                                             /* 2*/ ".. 25 25 25 25 25 25 25 ..",
                                             /* 3*/ ".. 25 50 50 50 50 50 25 ..",
                                             /* 4*/ ".. 25 50 .. .. .. 50 25 ..",
                                             /* 5*/ ".. 25 50 .. () .. 50 25 ..",
                                             /* 6*/ ".. 25 50 .. .. .. 50 25 ..",
                                             /* 7*/ ".. 25 50 50 50 50 50 25 ..",
                                             /* 8*/ ".. 25 25 25 25 25 25 25 ..",
                                             /* 9*/ ".. .. .. .. .. .. .. .. ..",
                                             /*10*/ ".. .. .. .. .. .. .. .. .."}));
    // Ring d starts BombEffectInterval * d after the explosion's delay (and the shove's own
    // 0.05 s wind-up).
    const float interval = MatchConfig::Instance().BombEffectInterval;
    // (6, 5) lies two columns from the bomb and (7, 5) three, so their starts differ by exactly
    // one interval.
    EXPECT_FLOAT_EQ(Piece(6, 5).ImpactStartTime(), 10.0f + 0.2f + 2.0f * interval + 0.05f);
    EXPECT_FLOAT_EQ(Piece(7, 5).ImpactStartTime(), 10.0f + 0.2f + 3.0f * interval + 0.05f);

    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].name, "EatEffect_Bomb");
    EXPECT_EQ(effects[0].sound, "Audio_Bomb");
    EXPECT_FLOAT_EQ(effects[0].delay, 0.2f);
    // Effects are placed at whole board units, so the comparison is exact. Rows count downward
    // while scene y grows upward, which is why y is negated.
    EXPECT_EQ(effects[0].position.x, std::trunc(GameLogic::GetXPos(4.0f)));
    EXPECT_EQ(effects[0].position.y, -std::trunc(GameLogic::GetYPos(5.0f)));
    // Compared with the count taken before the explosion, so animations that were already running
    // don't matter.
    EXPECT_EQ(AgileManager::PlayingCount(), shakesBefore + 1) << "the board shakes";

    // Stepped on the board clock, the piece right of the outer ring moves out and springs back.
    GameBlock& outer = Piece(7, 5);
    // The shove moves the picture node inside the view. The view's own position is set from the
    // piece's cell and its moves, so the offset has to be read here.
    platform::Transform* picture = outer.View()->transform().find("Ani/G-PIC");
    ASSERT_NE(picture, nullptr);
    std::vector<float> xs;
    // Each round sets the board clock and draws one frame, which is what advances the shove. The
    // first sample, at 10.0, lies before the start at 10.0 + 0.2 + 3 intervals + 0.05. The step
    // adds up rounding errors, so the checks use only the first, the furthest and the last sample,
    // not a fixed index.
    for (float t = 10.0f; t < 11.5f; t += 0.1f) {
        Area().CurTime = t;
        logic->DrawGraphics();
        xs.push_back(picture->localPosition().x);
    }
    EXPECT_EQ(xs.front(), 0.0f) << "not before it starts";
    float furthest = 0.0f;
    for (float x : xs) furthest = std::max(furthest, x);
    EXPECT_GT(furthest, 0.0f) << "pushed to the right, away from the bomb";
    // Exact on purpose: a finished shove must leave the picture at 0 and not just near it, or
    // pieces would drift a little with every explosion.
    EXPECT_EQ(xs.back(), 0.0f) << "back on its cell";
    EXPECT_FALSE(outer.IsImpacting());
}

// The strength depends on how far inside the reach (eatRange + impactRange) a piece stands: 25 on
// the last ring, 50 one ring in, 100 two rings in. The eaten square itself is never pushed.
TEST_F(BoardEffectsTest, TheFullPushReachesOnlyPiecesThreeRingsInsideTheReachAndARunningPushIsKept) {
    struct Case {
        int eatRange, impactRange;
        Position cell;
        float k;  // 0: not pushed
    };
    // With 1 + 3 the reach is 4, so columns 6, 7 and 8, at distances 2, 3 and 4 from column 4, get
    // 100, 50 and 25. With 0 + 1 the only pushed ring is also the last one, so it gets 25. With 2
    // + 0 the cell at distance 2 belongs to the eaten square and no ring is left to push.
    const Case cases[] = {
        {1, 3, {6, 5}, 100.0f}, {1, 3, {7, 5}, 50.0f}, {1, 3, {8, 5}, 25.0f},
        {0, 1, {5, 5}, 25.0f},  {2, 0, {6, 5}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eatRange) + " + " + std::to_string(c.impactRange) + " at " + std::to_string(c.cell.x));
        // A running push is kept, so without this jump a case would read what an earlier one left
        // behind: (6, 5), pushed by the 1 + 3 explosions, would still be moving in the 2 + 0 case,
        // which expects no push.
        Area().CurTime += 1000.0f;
        logic->DrawGraphics();  // every earlier shove ends
        logic->BombExplodeEffect("", "", {4, 5}, c.eatRange, c.impactRange, 0.0f);
        EXPECT_EQ(Piece(c.cell.x, c.cell.y).IsImpacting(), c.k > 0.0f);
        if (c.k > 0.0f) {
            // The cases all lie in row 5, right of the bomb in column 4, so the x speed alone
            // carries the push: (7, 5) with k = 50 gives 50 * 3 = 150.
            EXPECT_FLOAT_EQ(Piece(c.cell.x, c.cell.y).ImpactSpeed().x, c.k * static_cast<float>(c.cell.x - 4));
        }
    }
    // The list is not cleared in the loop, so this covers all the explosions above.
    EXPECT_TRUE(effects.empty()) << "no effect name: pieces are pushed, nothing is shown";

    // A second explosion reaching a piece that is still shoved leaves its push as it is.
    logic->BombExplodeEffect("", "", {4, 5}, 0, 1, 0.0f);
    ASSERT_FLOAT_EQ(Piece(5, 5).ImpactSpeed().x, 25.0f);
    // From (8, 5) with reach 3, the piece at (5, 5) stands on the last ring, three columns to the
    // left. A new push would give it 25 * -3 = -75, so an unchanged +25 shows that the first push
    // was kept.
    logic->BombExplodeEffect("", "", {8, 5}, 0, 3, 0.0f);
    EXPECT_FLOAT_EQ(Piece(5, 5).ImpactSpeed().x, 25.0f);
}

TEST_F(BoardEffectsTest, OnlyTheTwoBombEffectsShakeTheBoard) {
    struct Case {
        const char* effect;
        int shakes;
    };
    for (const Case& c : {Case{"Effect_DoubleBomb", 1}, Case{"EatEffect_Bomb", 1}, Case{"", 0}, Case{"Effect_FlyBomb", 0}}) {
        SCOPED_TRACE(c.effect);
        // After the clear, the count is just what this explosion starts. Shoved pieces do not add
        // to it: they are stepped on the board clock and not by AgileManager.
        AgileManager::Clear();
        logic->BombExplodeEffect(c.effect, "", {4, 5}, 1, 1, 0.0f);
        EXPECT_EQ(AgileManager::PlayingCount(), c.shakes);
    }
}

TEST_F(BoardEffectsTest, ALinePieceTurnsBothBeamsAlongItsLine) {
    struct Case {
        GameElements element;
        float rotation;
    };
    for (const Case& c : {Case{GameElements::LineVertical, 90.0f}, Case{GameElements::LineHorizontal, 180.0f}}) {
        effects.clear();
        // One call asks for two effects with the same turn and delay: a particle beam and an
        // animated one. Only the first carries the sound, so the line is heard once.
        logic->LineBombEffect(c.element, "Audio_Line", {2, 3}, 0.4f);
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_EQ(effects[0].name, "EatEffect_LineBomb");
        EXPECT_EQ(effects[0].sound, "Audio_Line");
        EXPECT_FALSE(effects[0].animation);
        EXPECT_EQ(effects[1].name, "EatEffect_LineWhole");
        EXPECT_EQ(effects[1].sound, "");
        EXPECT_TRUE(effects[1].animation);
        for (const auto& e : effects) {
            EXPECT_EQ(e.rotation.z, c.rotation);
            EXPECT_FLOAT_EQ(e.delay, 0.4f);
        }
    }
}

// The remaining ice glows from time to time while the level is quiet and nearly done with it.
TEST_F(BoardEffectsTest, TheLastIceGlowsOnAQuietBoardEveryIntervalWhileFewerThanSixAreLeft) {
    // The ice is written straight into the ice layer of two cells. These two cells give the
    // expected count of 2 glows, while the goals set below only decide whether there is a glow at
    // all.
    const int iceLayer = Area().GetElementLayerIndex(GameElements::Ice);
    for (const Position p : {Position(1, 2), Position(6, 8)}) {
        Area().GridDatas[p.x][p.y]->Grids[static_cast<std::size_t>(iceLayer)] = {GameElements::Ice, TBlockColor::None, 1};
    }
    // Writes a collect goal directly. What is left of it is targetNum - currentNum, so 10 and 5
    // mean five left.
    auto goal = [&](int slot, GameElements target, int targetNum, int currentNum) {
        StageData::CollectItem item;
        item.target = target;
        item.targetNum = targetNum;
        item.currentNum = currentNum;
        Area().CollectTargets[static_cast<std::size_t>(slot)] = item;
    };
    logic->m_gameFlow = TGameFlow::EGameState_Playing;
    const float interval = MatchConfig::Instance().IceEffectInterval;
    // Draws one frame and counts the glows asked for in that frame alone. The name is checked so
    // that other effects of the frame are not counted.
    auto glows = [&] {
        effects.clear();
        logic->DrawGraphics();
        int n = 0;
        for (const auto& e : effects) n += e.name == "Effect_IcecubeGlow" ? 1 : 0;
        return n;
    };
    struct Case {
        const char* what;
        int left, boxLeft;
        int glows;
    };
    // Five left is the highest number that still glows, and both ice cells do. Six is too many. In
    // the last case a single ice is left, but an unfinished ice box goal holds the glow back.
    const Case cases[] = {
        {"five left", 5, 0, 2},
        {"six left", 6, 0, 0},
        {"an ice box goal still open", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goal(0, GameElements::Ice, 10, 10 - c.left);
        goal(1, GameElements::IceBox, 3, 3 - c.boxLeft);
        // Puts the last glow more than one interval into the past, so the waiting time can't be
        // what blocks a case and only the goals decide.
        logic->m_lastIceEffectTime = 0.0f;
        Timer::s_currentGameTime = interval + 1.0f;
        EXPECT_EQ(glows(), c.glows);
    }
    // Once it glowed, not again until the interval has passed.
    goal(1, GameElements::IceBox, 3, 3);
    // The ice goal still has one left from the last case and the ice box goal is now met, so from
    // here on only the clock decides. At exactly one interval after the glow nothing plays yet;
    // 0.1 s later it does.
    Timer::s_currentGameTime = 100.0f;
    EXPECT_EQ(glows(), 2);
    Timer::s_currentGameTime = 100.0f + interval;
    EXPECT_EQ(glows(), 0);
    Timer::s_currentGameTime = 100.0f + interval + 0.1f;
    EXPECT_EQ(glows(), 2);
    // The ice at (1, 2) comes before the one at (6, 8) in the order of requests.
    EXPECT_EQ(effects[0].position.x, std::trunc(GameLogic::GetXPos(1.0f)));
}

// The rainbow's beam: one cell long per 100 of its local y scale, its local y turned toward the
// target; the glow on the target lasts until the target is eaten.
TEST_F(BoardEffectsTest, TheRainbowBeamReachesFromItsCellToTheTarget) {
    struct Case {
        Position from, to;
        float length;
    };
    const Case cases[] = {
        {{3, 2}, {3, 4}, 2.0f},  // two rows down
        {{3, 4}, {3, 2}, 2.0f},  // two rows up
        {{1, 5}, {4, 5}, 3.0f},  // three columns right
        {{0, 0}, {3, 4}, 5.0f},  // a diagonal
    };
    const MatchConfig& config = MatchConfig::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        effects.clear();
        // The piece is not turned into a special here, so the returned turn length is 0. The last
        // two arguments are the delay before the beam, 0.5, and a time that goes into the glow's
        // end, 0.2.
        EXPECT_EQ(logic->PlayRainbowLineEffect(c.from, c.to, false, 0.5f, 0.2f), 0.0f) << "nothing turns";
        ASSERT_EQ(effects.size(), 2u);
        const GameLogic::BoardEffect& beam = effects[0];
        EXPECT_EQ(beam.name, "Effect_Rainbow_Line");
        EXPECT_EQ(beam.position.x, std::trunc(GameLogic::GetXPos(c.from)));
        EXPECT_EQ(beam.position.y, -std::trunc(GameLogic::GetYPos(c.from)));
        EXPECT_FLOAT_EQ(beam.scale.x, 100.0f);
        // The diagonal covers 3 columns and 4 rows, so 5 cells and a y scale of 500. The x scale
        // stays at 100: the beam gets longer, not wider.
        EXPECT_NEAR(beam.scale.y, 100.0f * c.length, 1e-3f);
        EXPECT_FLOAT_EQ(beam.delay, 0.5f);
        // The local y axis (0, 1) turned by the beam's angle points at the target.
        const float a = beam.rotation.z * 3.14159265f / 180.0f;
        const float dx = GameLogic::GetXPos(c.to) - GameLogic::GetXPos(c.from);
        // The operands are swapped against dx because rows count downward and scene y upward. For
        // a target two rows down dy is negative, so the beam must be turned by half a circle.
        const float dy = GameLogic::GetYPos(c.from) - GameLogic::GetYPos(c.to);
        const float along = std::hypot(dx, dy);
        // Turning (0, 1) by a gives (-sin a, cos a). Comparing these instead of the angle accepts
        // equal turns such as -90 and 270, the one that points right.
        EXPECT_NEAR(-std::sin(a), dx / along, 1e-3f);
        EXPECT_NEAR(std::cos(a), dy / along, 1e-3f);

        const GameLogic::BoardEffect& glow = effects[1];
        EXPECT_EQ(glow.name, "Effect_Rainbow_Blocks");
        EXPECT_EQ(glow.position.x, std::trunc(GameLogic::GetXPos(c.to)));
        EXPECT_FLOAT_EQ(glow.scale.y, 100.0f);
        EXPECT_FLOAT_EQ(glow.delay, 0.5f);
        // The glow begins with the beam at 0.5 and ends at RainbowEatDelayTime + 0.2, both counted
        // from the call, so its duration is the difference.
        EXPECT_FLOAT_EQ(glow.duration, config.RainbowEatDelayTime + 0.2f - 0.5f);
    }
}

// A target that turns into a special shows the special's own view once the turn starts; a piece
// that has taken its cell by then is left alone.
TEST_F(BoardEffectsTest, ATargetTurnedIntoASpecialTakesItsViewWhenTheTurnStarts) {
    const MatchConfig& config = MatchConfig::Instance();
    AgileManager::Clear();
    // The turn runs on the game timer through AgileManager::Update, not on the board clock that
    // the shoves use.
    Timer::s_currentGameTime = 20.0f;
    GameBlock& target = Piece(3, 4);
    target.SetElement(GameElements::LineVertical, false);
    const platform::SceneObject* plain = target.View();
    const float turn = logic->PlayRainbowLineEffect({3, 2}, {3, 4}, true, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(turn, AgileManager::GetPresetDuration("RainbowGenSpecial")) << "the turn's own length";

    // The turn is due at 20 + RainbowLineFireDelay + 0.5. The two samples lie 0.1 s before and
    // after it.
    Timer::s_currentGameTime = 20.0f + config.RainbowLineFireDelay + 0.4f;
    AgileManager::Update();
    EXPECT_EQ(target.View(), plain) << "before the turn starts";
    Timer::s_currentGameTime = 20.0f + config.RainbowLineFireDelay + 0.6f;
    AgileManager::Update();
    ASSERT_NE(target.View(), nullptr);
    EXPECT_NE(target.View(), plain);
    // rfind with start 0 is a prefix test: the view's name must begin with the special's prefab
    // name and may go on after it.
    EXPECT_EQ(target.View()->name().rfind(GameUitil::GetElementPrefabName(GameElements::LineVertical), 0), 0u)
        << target.View()->name();
    // The new view has to be put on the piece's cell again, since it replaces the one that stood
    // there.
    EXPECT_EQ(target.View()->transform().localPosition().x, GameLogic::GetXPos(3.0f));

    // The second target's piece is freed and another takes its cell before the turn.
    GameBlock& gone = Piece(5, 4);
    gone.SetElement(GameElements::Bomb, false);
    logic->PlayRainbowLineEffect({3, 2}, {5, 4}, true, 0.0f, 0.0f);
    // The turn for (5, 4) is already scheduled when its piece goes. From here on `gone` must not
    // be used; the cell is read afresh once the new piece exists.
    Area().MakeBlockFree(5, 4);
    ASSERT_TRUE(Area().CreateBlock(5, 4, 5, 4, false, true));
    GameBlock& next = Piece(5, 4);
    next.SetElement(GameElements::Block, true);
    const platform::SceneObject* nextView = next.View();
    // With a delay of 0 the turn is due after RainbowLineFireDelay, so one second more makes sure
    // it has come up. The checks below then show that it changed neither the new piece's view nor
    // its element.
    Timer::s_currentGameTime += config.RainbowLineFireDelay + 1.0f;
    AgileManager::Update();
    EXPECT_EQ(next.View(), nextView);
    EXPECT_EQ(next.Element(), GameElements::Block);
}

// Wind puffs run along the designer drop paths while the level is in play: the first wave at once,
// then one every 5 s plus 0.08 s per cell of the longest path.
TEST_F(BoardEffectsTest, WindPuffsRunAlongTheDropPathsInWavesWhileTheLevelIsInPlay) {
    auto puffs = [&] {
        effects.clear();
        logic->PlayPathEffect();
        int n = 0;
        for (const auto& e : effects) n += e.name == "Effect_Windsmoke" ? 1 : 0;
        return n;
    };
    logic->m_gameFlow = TGameFlow::EGameState_Playing;
    // The last wave is at 0 and the clock at 50, so a wave is already due. The two zero counts
    // below therefore come from the missing paths and from the game state, not from waiting, and
    // neither uses up the wave.
    logic->m_lastPathEffectTime = 0.0f;
    Timer::s_currentGameTime = 50.0f;
    EXPECT_EQ(puffs(), 0) << "a level without drop paths";

    Area().UsePathDrop = true;
    const platform::Vector3 a{1.0f, 2.0f, 0.0f}, b{1.0f, -108.0f, 0.0f}, c{111.0f, -108.0f, 0.0f};
    // Two paths, three points and two points long. They are filled in by hand, so maxPathLength
    // must be set to match the longer one.
    Area().m_pathEffectData = {{0, {a, b, c}}, {4, {c, b}}};
    Area().maxPathLength = 3;
    logic->m_gameFlow = TGameFlow::EGameState_UnStart;
    EXPECT_EQ(puffs(), 0) << "not before the level is in play";
    logic->m_gameFlow = TGameFlow::EGameState_Playing;
    EXPECT_EQ(puffs(), 2) << "one puff per path";
    EXPECT_FALSE(effects[0].local) << "a path's points are world positions";
    EXPECT_EQ(effects[0].position.y, a.y);
    // The second path starts at c, and its puff starts at the path's first point.
    EXPECT_EQ(effects[1].position.x, c.x);

    // The longest path counts, not each path's own length: 3 cells add 0.24 s to the interval. The
    // wave is checked 0.01 s before and after it is due.
    const float wave = logic->m_pathEffectInterval + 3.0f * 0.08f;
    Timer::s_currentGameTime = 50.0f + wave - 0.01f;
    EXPECT_EQ(puffs(), 0);
    Timer::s_currentGameTime = 50.0f + wave + 0.01f;
    EXPECT_EQ(puffs(), 2);
}

// A hat's credit flies its bird from the board's own pool, flapping its wings on the way.
TEST_F(BoardEffectsTest, AHatsCreditFliesTheBirdFlappingItsWings) {
    // The hat goal is what the credit counts toward, so it has to exist before AddHatCollect is
    // called.
    StageData::CollectItem hats;
    hats.target = GameElements::Hat;
    hats.targetNum = 2;
    Area().CollectTargets[1] = hats;
    AgileManager::Clear();
    Timer::s_currentGameTime = 30.0f;
    EXPECT_TRUE(logic->AddHatCollect(3, 3));
    for (const float t : {30.1f, 30.2f}) {  // the flight starts, then shows its carrier
        Timer::s_currentGameTime = t;
        AgileManager::Update();
    }
    const platform::Animation* wings = nullptr;
    // The animation sits on a child of the carrier, so the carrier is recognised by the name of
    // the parent node.
    for (const platform::Animation* clips : platform::Scene::findObjectsOfType<platform::Animation>(true)) {
        const platform::Transform* parent = clips->transform().parent();
        if (parent != nullptr && parent->gameObject().name().rfind("HatBird", 0) == 0) wings = clips;
    }
    ASSERT_NE(wings, nullptr) << "the carrier comes from the board's views";
    EXPECT_TRUE(wings->isPlaying("HatBirdFly"));
}

// ---- an obstacle's hit ----

class EatEffectTest : public testing::ObstacleViewWorld {
protected:
    // A hit can be seen in three places here: the request in `effects`, the object held by
    // EffectManager and the name in `sounds`. The callback is set after StartBoard because it
    // belongs to that board's logic.
    void SetUp() override {
        App::m_useSFX = true;
        StartBoard(9);
        EffectsOn();
        RecordSounds();
        logic->OnBoardEffect = [this](const GameLogic::BoardEffect& e) { effects.push_back(e); };
    }
    std::vector<GameLogic::BoardEffect> effects;
};

TEST_F(EatEffectTest, AHitPlaysItsNamedEffectOnTheCellAndFoamBurstsAsAClipOverItsOwnLayer) {
    struct Case {
        const char* what;
        GameElements element;
        int hp;
        TBlockColor color;
        const char* effect;  // none: nothing is played or sounded
        bool clip;
        const char* sound;
    };
    // The number at the end of the name comes from the hit itself: foam with 2 hp plays
    // "Effect_BubbleEat2", a piece of Color3 plays "Effect_BlockOut3". Each effect name appears in
    // one case only, which the count of 1 below relies on.
    const Case cases[] = {
        {"foam", GameElements::Foam, 2, TBlockColor::None, "Effect_BubbleEat2", true, "sound_bubble"},
        {"ice", GameElements::Ice, 1, TBlockColor::None, "Effect_Icecube", false, "sound_icecube"},
        {"a plain piece", GameElements::Block, 1, TBlockColor::Color3, "Effect_BlockOut3", false, "sound_eatblock"},
        {"nothing left to hit", GameElements::Foam, 0, TBlockColor::None, nullptr, false, nullptr},
        {"a cake's first layers", GameElements::Cake, 2, TBlockColor::None, nullptr, false, nullptr},
        {"a piece of no colour", GameElements::Block, 1, TBlockColor::None, nullptr, false, nullptr},
        {"a kind without a hit effect", GameElements::Palette, 1, TBlockColor::None, nullptr, false, nullptr},
    };
    const Position cell(5, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effects.clear();
        sounds.clear();
        // Effects of earlier cases may still be held, so a silent hit is shown by an unchanged
        // count and not by an empty manager.
        const std::size_t before = EffectManager::Instance->CurrentEffects().size();
        logic->PlayEatEffect(c.element, cell.x, cell.y, c.hp, c.color);
        if (c.effect == nullptr) {
            EXPECT_TRUE(effects.empty());
            EXPECT_EQ(EffectManager::Instance->CurrentEffects().size(), before);
            EXPECT_TRUE(sounds.empty());
            continue;
        }
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].name, c.effect);
        EXPECT_EQ(effects[0].animation, c.clip);
        EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
        ASSERT_EQ(Effects(c.effect), 1u);
        // On the particle node at the cell's centre in whole board units, at the piece scale.
        const platform::SceneObject* object = nullptr;
        for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects())
            if (effect && effect->EffectObj() != nullptr && effect->EffectObj()->name().starts_with(c.effect)) object = effect->EffectObj();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->transform().parent(), logic->m_particleNode.get());
        EXPECT_FLOAT_EQ(object->transform().localPosition().x, std::trunc(GameLogic::GetXPos(5.0f)));
        EXPECT_FLOAT_EQ(object->transform().localPosition().y, -std::trunc(GameLogic::GetYPos(7.0f)));
        EXPECT_FLOAT_EQ(object->transform().localScale().x, 100.0f);
        if (c.clip) {
            const platform::SortingGroup* group = object->getComponent<platform::SortingGroup>();
            ASSERT_NE(group, nullptr);
            // 7 is the cell's row, added to the depth of the foam layer. Foam is the only case
            // played as a clip; another one would need its own layer here.
            EXPECT_EQ(group->sortingOrder(), 7 + GameLogic::GetLayerDepth(Area().GetElementLayerIndex(GameElements::Foam)))
                << "the row over the foam layer's depth";
        }
    }
}

}  // namespace
}  // namespace tovanest
