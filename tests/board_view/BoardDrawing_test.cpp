// The board's drawing around and over the cell views: the frame drawn into the void positions
// of the board's shape, and the per-frame placement of pieces entering the shape.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/BlockState.h"
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GridFlag.h"
#include "board/HitType.h"
#include "board/stage/DataItem.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board/BoardPicture.h"
#include "tests/board_view/BoardViewWorld.h"
#include "tests/board_view/ObstacleViewWorld.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;

// Cells of the level as a picture: 'o' a defined cell, '#' a hole.
std::string Shape(const GameArea& area, int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (x > x0) out += ' ';
            out += area.HasGridDatas(x, y, false) ? 'o' : '#';
        }
        out += '\n';
    }
    return out;
}

class BoardFrameTest : public testing::BoardViewWorld {
protected:
    // The frame as a picture: every position of the used rectangle and the ring around it takes
    // two lines, "UL UR" over "LL LR", each the number of the corner template placed in that
    // quarter ("..": none); a defined cell shows "##" in all four quarters.
    std::string Frame() {
        const int x0 = BoardGeometry::BlockXStart - 1, x1 = BoardGeometry::BlockXEnd + 1;
        const int y0 = BoardGeometry::BlockYStart - 1, y1 = BoardGeometry::BlockYEnd + 1;
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<std::string> quarters(static_cast<std::size_t>(w * h * 4), "..");
        auto at = [&](int x, int y, int q) -> std::string& {
            return quarters[static_cast<std::size_t>(((y - y0) * w + (x - x0)) * 4 + q)];
        };
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (Area().HasGridDatas(x, y, false))
                    for (int q = 0; q < 4; ++q) at(x, y, q) = "##";
        const float left = GameLogic::GetXPos(0.0f) - 55.0f, top = GameLogic::GetYPos(0.0f) - 55.0f;
        for (const auto& piece : logic->m_gridAngles) {
            const platform::Vector3 p = piece->transform().localPosition();
            const int x = static_cast<int>(std::floor((p.x - left) / 110.0f));
            const int y = static_cast<int>(std::floor((-p.y - top) / 110.0f));
            const bool right = p.x > GameLogic::GetXPos(static_cast<float>(x));
            const bool lower = -p.y > GameLogic::GetYPos(static_cast<float>(y));
            const std::string sprite = piece->getComponent<platform::SpriteRenderer>()->sprite()->name();
            std::string number = sprite.substr(std::string("angle").size());
            if (number.size() < 2) number = "0" + number;
            std::string& slot = at(x, y, (right ? 2 : 0) + (lower ? 1 : 0));
            EXPECT_EQ(slot, "..") << "two pieces in one quarter of (" << x << ", " << y << ")";
            slot = number;
        }
        std::string out;
        for (int y = y0; y <= y1; ++y) {
            for (int half = 0; half < 2; ++half) {
                for (int x = x0; x <= x1; ++x) {
                    if (x > x0) out += "  ";
                    out += at(x, y, half) + " " + at(x, y, 2 + half);
                }
                out += '\n';
            }
        }
        return out;
    }
};

TEST_F(BoardFrameTest, EveryVoidQuarterTakesItsCornerFromTheNeighboursAndASecondDrawingKeepsEveryObject) {
    Start(LevelBuilder().Full().Stage(3).Steps(20).Colors(4).Seed(77).Goal(1, 1, 20).Rect(0, 0, 2, 2));
    // A ring: the middle cell is a hole.
    Area().GridDatas[1][1].reset();
    logic->ReleaseAll();
    logic->DrawGridImg();
    EXPECT_EQ(Shape(Area(), -1, -1, 3, 3), testing::Rows({/*   -1 0 1 2 3 */
                                                          /*-1*/ "# # # # #",
                                                          /* 0*/ "# o o o #",
                                                          /* 1*/ "# o # o #",
                                                          /* 2*/ "# o o o #",
                                                          /* 3*/ "# # # # #"}));
    EXPECT_EQ(Frame(), testing::Rows({/*          -1        0        1        2        3 */
                                      /*-1*/ ".. ..  .. ..  .. ..  .. ..  .. ..",
                                      /*  */ ".. 01  02 03  02 03  02 03  04 ..",
                                      /* 0*/ ".. 11  ## ##  ## ##  ## ##  05 ..",
                                      /*  */ ".. 12  ## ##  ## ##  ## ##  06 ..",
                                      /* 1*/ ".. 11  ## ##  13 14  ## ##  05 ..",
                                      /*  */ ".. 12  ## ##  16 15  ## ##  06 ..",
                                      /* 2*/ ".. 11  ## ##  ## ##  ## ##  05 ..",
                                      /*  */ ".. 12  ## ##  ## ##  ## ##  06 ..",
                                      /* 3*/ ".. 10  09 08  09 08  09 08  07 ..",
                                      /*  */ ".. ..  .. ..  .. ..  .. ..  .. .."}));

    // The quarter pieces sit half a quarter from the position's centre: 27.5 units for the
    // 22-pixel corner sprites at the piece scale.
    const platform::Vector3 corner = logic->m_gridAngles.front()->transform().localPosition();
    EXPECT_FLOAT_EQ(corner.x, GameLogic::GetXPos(-1.0f) + 27.5f);
    EXPECT_FLOAT_EQ(corner.y, -GameLogic::GetYPos(-1.0f) - 27.5f);

    std::set<const platform::SceneObject*> before;
    for (const auto& piece : logic->m_gridAngles) before.insert(piece.get());
    const platform::SceneObject* anchor = Holder(0, 0).trans.get();
    const platform::SpriteRenderer* tile = Holder(0, 0).gridImg.get();
    logic->DrawGridImg();
    std::set<const platform::SceneObject*> after;
    for (const auto& piece : logic->m_gridAngles) after.insert(piece.get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Holder(0, 0).trans.get(), anchor);
    EXPECT_EQ(Holder(0, 0).gridImg.get(), tile);

    // The level's end hands the frame back to the pool, hidden.
    std::vector<platform::SceneObject*> pieces;
    for (const auto& piece : logic->m_gridAngles) pieces.push_back(piece.get());
    logic->ReleaseAngles();
    EXPECT_TRUE(logic->m_gridAngles.empty());
    for (platform::SceneObject* piece : pieces) EXPECT_FALSE(piece->activeSelf());
}

TEST_F(BoardFrameTest, AFullBoardIsClosedAllRoundWithNothingInside) {
    Start(LevelBuilder().Full().Stage(3).Steps(20).Colors(4).Seed(77).Goal(1, 1, 20).Rect(0, 0, 8, 10));
    // Ring positions only: 4 corners with one piece each, 2 x 9 + 2 x 11 edges with two.
    EXPECT_EQ(logic->m_gridAngles.size(), 4u + 2u * (2u * 9u + 2u * 11u));
    for (const auto& piece : logic->m_gridAngles) {
        const platform::Vector3 p = piece->transform().localPosition();
        const bool outside = p.x < GameLogic::GetXPos(0.0f) - 55.0f || p.x > GameLogic::GetXPos(8.0f) + 55.0f ||
                             -p.y < GameLogic::GetYPos(0.0f) - 55.0f || -p.y > GameLogic::GetYPos(10.0f) + 55.0f;
        EXPECT_TRUE(outside) << p.x << ", " << p.y;
    }
}

// ---------------------------------------------------------------------------------------------
// The per-frame pass

class DrawGraphicsTest : public testing::BoardViewWorld {
protected:
    // Rows 0 and 1 are void: pieces fall into the board at row 2.
    void SetUp() override {
        Start(LevelBuilder().Full().Stage(5).Steps(20).Colors(4).Seed(99).Goal(1, 1, 20).Rect(0, 2, 8, 6));
        piece = Area().m_blocks[4][2];
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->View(), nullptr);
    }
    platform::Vector3 ViewPos() const { return piece->View()->transform().localPosition(); }
    GameBlock* piece = nullptr;
};

TEST_F(DrawGraphicsTest, APieceFallingIntoTheBoardIsHiddenThenMaskedAndSqueezedUntilItIsInside) {
    EXPECT_EQ(Shape(Area(), 3, 0, 5, 3), testing::Rows({/*    3 4 5 */
                                                        /*0*/ "# # #",
                                                        /*1*/ "# # #",
                                                        /*2*/ "o o o",
                                                        /*3*/ "o o o"}));
    struct Step {
        int yMove;
        float scaleX;  // 0: not shown yet
        bool masked;
    };
    // 1.5 cells up nothing of it is inside; then 0.7 of its width up to a quarter cell in, growing
    // from 0.55 past that; once on its cell it is whole and drawn everywhere again.
    const Step steps[] = {
        {-165, 0.0f, false}, {-110, 70.0f, true}, {-83, 70.0f, true}, {-55, 71.566f, true},
        {-27, 88.366f, true}, {0, 100.0f, false},
    };
    piece->curState(BlockState::Moving);
    piece->targetY = -1;
    for (const Step& s : steps) {
        piece->y_move = s.yMove;
        logic->DrawGraphics();
        SCOPED_TRACE("y_move " + std::to_string(s.yMove));
        EXPECT_NEAR(piece->Scale().x, s.scaleX, 0.01f);
        EXPECT_FLOAT_EQ(piece->Scale().y, s.scaleX == 0.0f ? 0.0f : 100.0f);
        EXPECT_EQ(piece->IsMasked(), s.masked);
        EXPECT_FLOAT_EQ(ViewPos().x, GameLogic::GetXPos(4.0f));
        EXPECT_FLOAT_EQ(ViewPos().y, -(GameLogic::GetYPos(2.0f) + static_cast<float>(s.yMove)));
    }
}

TEST_F(DrawGraphicsTest, ARefillPieceStaysHiddenAboveItsTargetRowAndOnlyTheFallingCasesAreSqueezed) {
    // Held invisible until it overlaps its target row; the first frame there resets the target.
    piece->curState(BlockState::Moving);
    piece->targetY = 1;
    piece->y_move = -165;
    logic->DrawGraphics();
    EXPECT_EQ(piece->Scale().x, 0.0f);
    EXPECT_EQ(piece->targetY, 1);
    piece->y_move = -100;
    logic->DrawGraphics();
    EXPECT_EQ(piece->targetY, -1);
    EXPECT_FLOAT_EQ(piece->Scale().x, 70.0f);
    EXPECT_TRUE(piece->IsMasked());

    // Sliding sideways from a void position is never masked.
    piece->y_move = -55;
    piece->x_move = 30;
    logic->DrawGraphics();
    EXPECT_FALSE(piece->IsMasked());
    EXPECT_FLOAT_EQ(piece->Scale().x, 100.0f);
    EXPECT_FLOAT_EQ(ViewPos().x, GameLogic::GetXPos(4.0f) + 30.0f);
}

TEST_F(DrawGraphicsTest, OnlyPiecesTheBoardStillShowsAreMoved) {
    struct Case {
        const char* what;
        BlockState state;
        HitType hitBy;
        bool moved;
    };
    const Case cases[] = {
        {"eaten by a rainbow", BlockState::Eating, HitType::Rainbow, true},
        {"eaten by a bomb", BlockState::Eating, HitType::Bomb, false},
        {"merging", BlockState::Merging, HitType::None, false},
        {"destroyed", BlockState::Destory, HitType::None, false},
        {"landed", BlockState::MovingEnd, HitType::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        piece->SetTransPosition({0.0f, 0.0f, 0.0f});
        piece->curState(c.state);
        piece->hitBy = c.hitBy;
        piece->y_move = 20;
        logic->DrawGraphics();
        EXPECT_EQ(ViewPos().y == -(GameLogic::GetYPos(2.0f) + 20.0f), c.moved);
    }
    piece->curState(BlockState::Normal);
    piece->hitBy = HitType::None;
}

TEST_F(DrawGraphicsTest, AMirrorIsHiddenWhileThePieceIsOnTheBoardAndDestroyedOnceItLands) {
    piece->curState(BlockState::Moving);
    piece->CreateMirror();
    ASSERT_NE(piece->Mirror(), nullptr);
    piece->y_move = 10;
    logic->DrawGraphics();
    ASSERT_NE(piece->Mirror(), nullptr);
    EXPECT_FLOAT_EQ(piece->Mirror()->transform().localScale().x, 0.0f);
    piece->curState(BlockState::MovingEnd);
    logic->DrawGraphics();
    EXPECT_EQ(piece->Mirror(), nullptr);
}

TEST_F(DrawGraphicsTest, OnADropPathLevelAPieceIsMaskedWhileItOverlapsAVoidNextToTheBoard) {
    Area().UsePathDrop = true;
    piece->curState(BlockState::Moving);
    struct Step {
        int xMove, yMove;
        bool masked;
    };
    // From the void above (4, 2) down into it; then across from (5, 2), which is on the board.
    const Step steps[] = {{0, -55, true}, {0, -20, true}, {0, 0, false}, {55, 0, false}, {-55, 0, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.xMove) + ", " + std::to_string(s.yMove));
        piece->x_move = s.xMove;
        piece->y_move = s.yMove;
        logic->DrawGraphics();
        EXPECT_EQ(piece->IsMasked(), s.masked);
        EXPECT_FLOAT_EQ(piece->Scale().x, 100.0f) << "a path piece is never squeezed";
        EXPECT_FLOAT_EQ(ViewPos().x, GameLogic::GetXPos(4.0f) + static_cast<float>(s.xMove));
    }
}

// ---------------------------------------------------------------------------------------------
// Portals

class PortalDrawingTest : public DrawGraphicsTest {
protected:
    static int Index(int x, int y) { return x + GameArea::Width * y; }
    // A portal record on cell c; unavailable ends are left out.
    void Portal(Position c, Position from, Position to, int flag = 1) {
        StageData::Portal record;
        record.from = from;
        record.to = to;
        record.flag = flag;
        Area().PortalMap[Index(c.x, c.y)] = record;
    }
    void Path(Position c, Position to, Position from) {
        auto path = std::make_shared<stage::PathData>();
        path->toGrid = GameArea::CheckPosAvailable(to) ? Index(to.x, to.y) : -1;
        path->fromGrids = {GameArea::CheckPosAvailable(from) ? Index(from.x, from.y) : -1, -1, -1, -1};
        Area().GridDatas[c.x][c.y]->Path = path;
    }
    static float Turn(const platform::SceneObject& marker) {
        float z = std::fmod(marker.transform().localEulerAngles().z, 360.0f);  // -180 .. 180
        if (z > 180.0f) z -= 360.0f;
        if (z <= -180.0f) z += 360.0f;
        return z;
    }
    std::vector<GameLogic::BoardEffect> effects;
};

TEST_F(PortalDrawingTest, MarkersStandOnThePortalCellAndTurnTowardItsOpeningOnPathLevels) {
    struct Case {
        const char* what;
        bool pathDrop;
        Position cell, pathTo, pathFrom;
        float exit, entrance;
    };
    const Case cases[] = {
        // (4, 2) has one void side, the one above: it decides.
        {"no drop paths", false, {4, 2}, {4, 3}, {5, 2}, 0.0f, 0.0f},
        {"one void side above", true, {4, 2}, {5, 2}, {3, 2}, 0.0f, 180.0f},
        // (0, 2) and (8, 6) have two void sides: the drop path decides.
        {"path down, fed from the right", true, {0, 2}, {0, 3}, {1, 2}, 0.0f, -90.0f},
        {"path left, fed from above", true, {8, 6}, {7, 6}, {8, 5}, -90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Area().PortalMap.clear();
        Area().UsePathDrop = c.pathDrop;
        Path(c.cell, c.pathTo, c.pathFrom);
        Portal(c.cell, {2, 6}, {6, 6});
        logic->RefreshPortal();
        ASSERT_EQ(logic->portalFromList.size(), 1u);
        ASSERT_EQ(logic->portalToList.size(), 1u);
        platform::SceneObject& exit = *logic->portalFromList.at({2, 6});
        platform::SceneObject& entrance = *logic->portalToList.at({6, 6});
        for (platform::SceneObject* marker : {&exit, &entrance}) {
            EXPECT_FLOAT_EQ(marker->transform().localPosition().x, GameLogic::GetXPos(c.cell));
            EXPECT_FLOAT_EQ(marker->transform().localPosition().y, -GameLogic::GetYPos(c.cell));
        }
        EXPECT_NEAR(Turn(exit), c.exit, 0.01f);
        EXPECT_NEAR(Turn(entrance), c.entrance, 0.01f);
        EXPECT_FALSE(exit.transform().find("Ani/Icon/PortalDown")->gameObject().activeSelf());
        EXPECT_TRUE(exit.transform().find("Ani/Icon/PortalUp")->gameObject().activeSelf());
        EXPECT_FALSE(entrance.transform().find("Ani/Icon/PortalUp")->gameObject().activeSelf());
    }
    // A record with flag 0 draws nothing; the old markers are gone.
    Area().PortalMap.clear();
    Portal({4, 2}, {2, 6}, {6, 6}, 0);
    logic->RefreshPortal();
    EXPECT_TRUE(logic->portalFromList.empty());
    EXPECT_TRUE(logic->portalToList.empty());

    // Fruit exits: cells off the board are left out.
    Area().UsePathDrop = false;
    Area().FruitExitMap = {Index(3, 6), 200};
    logic->RefreshFruitExit();
    ASSERT_EQ(logic->fruitExitList.size(), 1u);
    EXPECT_FLOAT_EQ(logic->fruitExitList.at({3, 6})->transform().localPosition().x, GameLogic::GetXPos(3.0f));
}

TEST_F(PortalDrawingTest, APieceComingOutOfAPortalShowsItsMirrorSinkingIntoTheEntrance) {
    logic->OnBoardEffect = [this](const GameLogic::BoardEffect& e) { effects.push_back(e); };
    // Pieces leaving (2, 6) at the bottom come out on (4, 2) under the void.
    Portal({4, 2}, {2, 6}, Position::UnAvailablePos);
    Area().GridSettings.resize(static_cast<std::size_t>(GameArea::Width * GameArea::Height));
    Area().GridSettings[static_cast<std::size_t>(Index(4, 2))] = std::vector<int>{0, 0, 1};
    logic->RefreshPortal();
    piece->curState(BlockState::Moving);
    piece->targetY = -1;
    piece->CreateMirror();
    piece->y_move = -55;
    logic->DrawGraphics();
    platform::SceneObject* mirror = piece->Mirror();
    ASSERT_NE(mirror, nullptr);
    EXPECT_TRUE(mirror->activeSelf());
    // Half a cell (t = 0.501) below the entrance, squeezed as the piece is.
    EXPECT_NEAR(mirror->transform().localPosition().x, GameLogic::GetXPos(2.0f), 1e-3f);
    EXPECT_NEAR(mirror->transform().localPosition().y, -GameLogic::GetYPos(6.0f) - (0.1f + 0.501f * 110.0f), 1e-2f);
    EXPECT_NEAR(mirror->transform().localScale().x, 71.566f, 0.01f);
    EXPECT_NEAR(piece->Scale().x, 71.566f, 0.01f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].name, "Effect_PortalUpMove");
    // While the exit marker's clip plays, its effect is not started again.
    piece->y_move = -30;
    logic->DrawGraphics();
    EXPECT_EQ(effects.size(), 1u);
    // On its cell the piece has come through: the mirror goes.
    piece->y_move = 0;
    piece->curState(BlockState::Normal);
    logic->DrawGraphics();
    EXPECT_EQ(piece->Mirror(), nullptr);
}

// A piece passing a portal in the board's fall

class PortalTransferTest : public testing::ObstacleViewWorld {
protected:
    static int Index(int x, int y) { return x + GameArea::Width * y; }
    // Five full rows; pieces leaving (2, 4) at the bottom come out on (4, 0) at the top. The
    // portal's exit holds the record with the entrance, and the entrance the one with the exit.
    void SetUp() override {
        StartBoard(5);
        EffectsOn();
        StageData::Portal exit;
        exit.from = Position(2, 4);
        exit.flag = 1;
        StageData::Portal entrance;
        entrance.to = Position(4, 0);
        entrance.flag = 1;
        Area().PortalMap = {{Index(4, 0), exit}, {Index(2, 4), entrance}};
        std::vector<int> flags(static_cast<std::size_t>(GridFlag::Max), 0);
        flags[static_cast<std::size_t>(GridFlag::Portal)] = 1;
        Area().GridSettings.assign(static_cast<std::size_t>(GameArea::Width * GameArea::Height), std::nullopt);
        Area().GridSettings[static_cast<std::size_t>(Index(4, 0))] = flags;
        logic->RefreshPortal();
        ASSERT_EQ(logic->portalToList.count({4, 0}), 1u);
        marker = logic->portalToList.at({4, 0}).get();
        ani = marker->transform().find("Ani")->gameObject().getComponent<platform::Animation>();
        ASSERT_NE(ani, nullptr);
    }
    // The swirls started on the marker: followers beside it, where it stands.
    std::vector<const platform::SceneObject*> Swirls() const {
        std::vector<const platform::SceneObject*> out;
        for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects()) {
            const platform::SceneObject* object = effect ? effect->EffectObj() : nullptr;
            if (object != nullptr && object->name().starts_with("Effect_PortalDownMove")) out.push_back(object);
        }
        return out;
    }
    platform::SceneObject* marker = nullptr;
    platform::Animation* ani = nullptr;
};

TEST_F(PortalTransferTest, APiecePassingStirsTheExitMarkerOnceAndComesOutWithItsMirror) {
    Area().MakeBlockFree(4, 0);  // the exit is free: the R at the entrance (2, 4) passes
    GameBlock* passing = Area().m_blocks[2][4];
    ASSERT_NE(passing, nullptr);
    EXPECT_EQ(testing::Picture(Area(), 5), testing::Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                          /*0*/ "Y Y R Y . Y R Y Y",
                                                          /*1*/ "R R G B G Y Y R R",
                                                          /*2*/ "B R Y Y R G Y G B",
                                                          /*3*/ "R Y R R Y Y B R Y",
                                                          /*4*/ "Y Y R G B B G R Y"}));
    EXPECT_FALSE(ani->isPlaying());

    ASSERT_TRUE(Area().DropDownPortal(4));
    EXPECT_EQ(testing::Picture(Area(), 5), testing::Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                          /*0*/ "Y Y R Y R Y R Y Y",
                                                          /*1*/ "R R G B G Y Y R R",
                                                          /*2*/ "B R Y Y R G Y G B",
                                                          /*3*/ "R Y R R Y Y B R Y",
                                                          /*4*/ "Y Y . G B B G R Y"}));
    EXPECT_EQ(Area().m_blocks[4][0], passing);
    EXPECT_EQ(passing->curState(), BlockState::Moving);
    EXPECT_EQ(passing->droppingFrom, Position(4, -1)) << "it drops one row into the exit";
    ASSERT_NE(passing->Mirror(), nullptr) << "its copy sinks into the entrance";
    EXPECT_EQ(passing->MirrorCount(), 1);

    EXPECT_TRUE(ani->isPlaying());
    std::vector<const platform::SceneObject*> swirls = Swirls();
    ASSERT_EQ(swirls.size(), 1u);
    // Beside the marker, not its child, standing where it stands, at the piece scale.
    EXPECT_EQ(swirls[0]->transform().parent(), marker->transform().parent());
    EXPECT_FLOAT_EQ(swirls[0]->transform().localPosition().x, marker->transform().localPosition().x);
    EXPECT_FLOAT_EQ(swirls[0]->transform().localPosition().y, marker->transform().localPosition().y);
    EXPECT_FLOAT_EQ(swirls[0]->transform().localScale().x, 100.0f);
    EXPECT_FLOAT_EQ(swirls[0]->transform().localScale().y, 100.0f);
    EXPECT_FLOAT_EQ(swirls[0]->transform().localScale().z, 1.0f);

    // The next piece at the entrance passes while the marker's clip still plays: no new swirl.
    Area().MakeBlockFree(4, 0);
    Area().m_blocks[2][4] = Area().m_blocks[2][3];
    Area().m_blocks[2][3] = nullptr;
    GameBlock* next = Area().m_blocks[2][4];
    ASSERT_TRUE(Area().DropDownPortal(4));
    EXPECT_EQ(Area().m_blocks[4][0], next);
    EXPECT_NE(next->Mirror(), nullptr);
    EXPECT_TRUE(ani->isPlaying());
    EXPECT_EQ(Swirls().size(), 1u);
}

}  // namespace
}  // namespace tovanest
