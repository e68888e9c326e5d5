// The views that draw their share of a joined outline from their eight neighbours: links of a
// chain, cells of glass and cups of a group. Each case lays the obstacle out as a picture of the
// board and reads which outline parts each cell's view shows.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board_view/LayerItemCupsGroup.h"
#include "board_view/LayerItemGlassBox.h"
#include "board_view/LayerItemLink.h"
#include "board/stage/StageData.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board_view/ObstacleViewWorld.h"
#include "framework/util/AnimationExtensions.h"
#include "ui/effects/EffectBase.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {
namespace {

using testing::Marked;
using testing::SpriteName;

// Lays links, glass and cups into the data of a running board and reads back, as text, which
// outline parts a cell's view has switched on. Chain, Cups and Glass change the board first and
// call Refresh last, so views are looked up only once the data is in place. LinkBorder,
// GlassOutline and CupOutline then walk the parts in a fixed order and join the active ones with
// spaces, so a case compares a single string. A missing part comes back as a "no part" text, which
// matches no expected outline. Cases that write to a slot or group directly have to trigger the
// redraw themselves.
class JoinedCellViewsTest : public testing::ObstacleViewWorld {
protected:
    void SetUp() override { StartBoard(7); }

    // ---- links
    void Chain(const std::vector<Position>& cells) {
        StageData::LinkGroup group;
        group.links = cells;
        Area().LinkGroups.Links.push_back(group);
        // InitBlock runs on the stored group through back(), because push_back took a copy and
        // initialising the local one would leave the board's group untouched.
        Area().LinkGroups.Links.back().InitBlock(Area());
        Refresh(cells);
    }
    // The border parts the link view on the cell shows, in the view's order.
    std::string LinkBorder(const Position& p) {
        const LayerItemLink* link = ViewAt<LayerItemLink>(p, GameElements::Link);
        if (link == nullptr) return "no link view";
        std::string shown;
        for (int i = 0; i < LayerItemLink::BorderCount; ++i) {
            const platform::SceneObject* part = link->Border(i);
            if (part == nullptr) return std::string("no part ") + LayerItemLink::kBorderNames[static_cast<std::size_t>(i)];
            if (part->activeSelf()) shown += (shown.empty() ? "" : " ") + std::string(LayerItemLink::kBorderNames[static_cast<std::size_t>(i)]);
        }
        return shown;
    }

    // ---- cups
    void Cups(const std::vector<Position>& cells) {
        StageData::CupsGroup group;
        for (const Position& p : cells) group.cupsList.emplace_back(p);
        Area().CupsGroups.cupsGroups.push_back(group);
        Area().CupsGroups.cupsGroups.back().InitBlock(Area());
        Refresh(cells);
    }
    std::string CupOutline(const LayerItemCupsGroup& cup) {
        // This order is the order of names in the expected strings, so moving an entry changes
        // what the cup cases must spell out.
        static const char* const kParts[] = {"Up", "Down", "Left", "Right", "UpLeftAdd", "DownLeftAdd", "LeftDownAdd", "RightDownAdd",
                                             "Left_Up_In", "Right_Up_In", "Left_Down_In", "Left_Down_Out", "Right_Down_In",
                                             "Left_Down_ForLeftAndLeftDown", "Left_Down_ForDownAndLeftDown",
                                             "Right_Down_ForDownAndRightDown", "BgDownAdd", "BgLeftAdd"};
        std::string shown;
        for (const char* name : kParts) {
            const platform::SceneObject* part = cup.Part(name);
            if (part == nullptr) return std::string("no part ") + name;
            if (part->activeSelf()) shown += (shown.empty() ? "" : " ") + std::string(name);
        }
        return shown;
    }

    // ---- glass
    void Glass(const std::vector<Position>& cells, int hp) {
        // Writing a cell again replaces its hit points, which lets one case step the same glass
        // through several values.
        for (const Position& p : cells) Area().SetLayer(p.x, p.y, GameElements::GlassBox, hp, TBlockColor::None);
        Refresh(cells);
    }
    // The outline parts 2 to 16 the glass view on the cell shows.
    std::string GlassOutline(const Position& p) {
        const LayerItemGlassBox* glass = ViewAt<LayerItemGlassBox>(p, GameElements::GlassBox);
        if (glass == nullptr) return "no glass view";
        std::string shown;
        for (int k = 2; k <= 16; ++k) {
            if (glass->Angle(k) == nullptr) return "no part " + std::to_string(k);
            if (glass->Angle(k)->activeSelf()) shown += (shown.empty() ? "" : " ") + std::to_string(k);
        }
        return shown;
    }
};

// ---------------------------------------------------------------------------------------------
// Links

TEST_F(JoinedCellViewsTest, EachLinkDrawsTheBorderPartsItsNeighboursInTheChainCallFor) {
    // An L of four links, and a lone link of another chain.
    Chain(Marked({/*    0 1 2 3 4 5 6 7 8 */
                  /*0*/ ". . . . . . . . .",
                  /*1*/ ". X X . . . . . .",
                  /*2*/ ". X . . . . . . .",
                  /*3*/ ". X . . . . . . ."}));
    Chain({Position(5, 1)});
    struct Case {
        Position cell;
        const char* border;
    };
    // Cells are {x, y}. (2, 1) has a link to its left and another, (1, 2), diagonally below left,
    // hence the part for both; (1, 3) has one only above it and keeps the two lower corners.
    const Case cases[] = {
        {{5, 1}, "Left_Up_In Right_Up_In Left_Down_In Right_Down_In"},
        {{1, 1}, "Left_Up_In Left_Down_ForDown"},
        {{2, 1}, "Right_Up_In Right_Down_In Left_Up_ForLeft Left_Down_ForLeftAndLeftDown"},
        {{1, 2}, "Right_Down_ForDown Left_Down_ForDown"},
        {{1, 3}, "Left_Down_In Right_Down_In"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkBorder(c.cell), c.border) << c.cell.x << "," << c.cell.y;
        // And the one wave the chain chose for the cell, if any.
        const LayerItemLink* link = ViewAt<LayerItemLink>(c.cell, GameElements::Link);
        const int wave = Area().LinkGroups.GetBlock(c.cell.x, c.cell.y)->GetWaveType(c.cell);
        // The wave type counts from 1 and the parts from 0: type 2 lights Wave(1) alone, and a
        // value outside 1 to 3 lights none.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(link->Wave(i)->activeSelf(), wave == i + 1) << c.cell.x << "," << c.cell.y;
    }
}

TEST_F(JoinedCellViewsTest, ALinkBorderIsDrawnOnceAndItsFrontDrawsAboveItsBack) {
    Chain({Position(3, 2)});
    const std::string lone = LinkBorder({3, 2});
    // A link joining the chain later does not redraw the border of a view that has drawn it.
    Area().LinkGroups.Links.back().links.push_back(Position(4, 2));
    // The stored group was extended directly instead of through Chain, so the link layer on the
    // new cell is set by hand before both cells are refreshed.
    Area().SetLayer(4, 2, GameElements::Link, 5, TBlockColor::None);
    Refresh({Position(3, 2), Position(4, 2)});
    // A lone link shows four inner corners, while a chain end such as (1, 3) in the case above
    // shows two, so a border drawn afresh beside the new link would be expected to differ from the
    // saved text.
    EXPECT_EQ(LinkBorder({3, 2}), lone);

    LayerItemLink* link = ViewAt<LayerItemLink>({3, 2}, GameElements::Link);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->Front(), nullptr);
    ASSERT_NE(link->Back(), nullptr);
    link->RefreshOrder(2);
    const int depth = GameLogic::GetLayerDepth(LayerOf(GameElements::Link));
    // The back sits exactly at the layer's depth although 2 was passed in, and the front one above
    // it.
    EXPECT_EQ(link->Back()->sortingOrder(), depth);
    EXPECT_EQ(link->Front()->sortingOrder(), depth + 1);
}

TEST_F(JoinedCellViewsTest, ALinkShowsItsHitPointsWithAGlowAtTheLastAndNoIconWhileWhole) {
    EffectsOn();
    Chain({Position(2, 2)});
    LayerItemLink* link = ViewAt<LayerItemLink>({2, 2}, GameElements::Link);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->Icon(), nullptr);
    // This has to be a reference: the hit points set below must land in the board's own slot, or
    // the redraw would still see the old ones.
    auto& slot = Area().GridDatas[2][2]->Grids[static_cast<std::size_t>(LayerOf(GameElements::Link))];
    struct Case {
        int hp;
        const char* icon;  // "" hidden
        std::size_t glows;
    };
    // The glow figures are running totals over the whole loop, not counts per row. The repeated 1
    // hit point row therefore expects 2: the second refresh adds another glow although nothing
    // changed.
    for (const Case& c : {Case{5, "", 0}, Case{3, "link3", 0}, Case{1, "link1", 1}, Case{1, "link1", 2}}) {
        slot.hp = c.hp;
        logic->ProcessGridSprites(2, 2);
        // A hidden icon is read as the empty string whatever sprite it still holds, which is how
        // the row with 5 hit points states that no icon shows.
        EXPECT_EQ(link->Icon()->gameObject().activeSelf() ? SpriteName(link->Icon()) : "", c.icon) << c.hp;
        EXPECT_EQ(Effects("Effect_LinkGlow"), c.glows) << "a glow at every refresh at 1 hit point";
    }
    if (const platform::SortingGroup* front = link->Front()) {
        // More than BorderCount + 1 means at least BorderCount + 2 children, which leaves room for
        // the two glows counted by the last row.
        EXPECT_GT(front->gameObject().childCount(), LayerItemLink::BorderCount + 1u) << "the glows play on the front";
    }
}

// ---------------------------------------------------------------------------------------------
// Glass

TEST_F(JoinedCellViewsTest, GlassDrawsItsOutlineFromTheGlassAroundIt) {
    Glass(Marked({/*    0 1 2 3 4 5 6 7 8 */
                  /*0*/ ". . . . . . . . .",
                  /*1*/ ". . X X . . . . .",
                  /*2*/ ". . . . . . . . .",
                  /*3*/ ". . . . . . . . .",
                  /*4*/ ". . . . . . X . ."}),
          3);
    // Drawn again now that all of it is there.
    for (const Position p : {Position(2, 1), Position(3, 1), Position(6, 4)}) {
        ViewAt<LayerItemGlassBox>(p, GameElements::GlassBox)->SetActive(true);
    }
    // Compared with the lone glass, the left of a pair keeps 2 and 4 and shows 6 and 8 in place of
    // 3 and 5, while the right one just drops 2 and 4. The joining parts thus come from the left
    // cell only.
    EXPECT_EQ(GlassOutline({6, 4}), "2 3 4 5") << "alone: the four outer corners";
    EXPECT_EQ(GlassOutline({2, 1}), "2 4 6 8") << "the left of a pair";
    EXPECT_EQ(GlassOutline({3, 1}), "3 5") << "the right of a pair";
}

TEST_F(JoinedCellViewsTest, HidingAGlassViewRedrawsTheGlassAroundIt) {
    Glass({Position(2, 1), Position(3, 1)}, 2);
    for (const Position p : {Position(2, 1), Position(3, 1)}) ViewAt<LayerItemGlassBox>(p, GameElements::GlassBox)->SetActive(true);
    // Checked first because the final outline equals that of a lone glass: without this step, a
    // view that had never joined its neighbour would pass as well.
    ASSERT_EQ(GlassOutline({2, 1}), "2 4 6 8");
    // The right glass is broken: its slot empties and its view hides.
    LayerItemGlassBox* right = ViewAt<LayerItemGlassBox>({3, 1}, GameElements::GlassBox);
    // The slot is emptied before the view hides, since the redraw set off by hiding reads the
    // glass still on the board. In the other order the left cell would still find a neighbour.
    // GridDatas is indexed by column, then row.
    Area().GridDatas[3][1]->Grids[static_cast<std::size_t>(LayerOf(GameElements::GlassBox))].element = GameElements::None;
    right->SetActive(false);
    // Nothing was called on the left view in between, so its return to the four lone corners can
    // only come from hiding the right one.
    EXPECT_EQ(GlassOutline({2, 1}), "2 3 4 5");
}

TEST_F(JoinedCellViewsTest, GlassShowsALayerPerHitPointAndItsItemByHitPoints) {
    // Cells are kept as x + 9 * y, so (4, 2) is 22. Being in this set is what gives the glass an
    // item; (6, 2), which is not in it, shows none at the end.
    Area().GlassBoxes.insert(4 + 9 * 2);
    struct Case {
        int hp;
        const char* layers;
        bool item, itemAtOne;
    };
    // Layer k shows while k is no more than the hit points: 3 gives layers 2 and 3, and 1 gives
    // none. The item shows above 1 hit point and the separate ItemAtOne takes over at exactly 1.
    for (const Case& c : {Case{5, "2 3 4 5", true, false}, Case{3, "2 3", true, false}, Case{1, "", false, true}}) {
        Glass({Position(4, 2)}, c.hp);
        const LayerItemGlassBox* glass = ViewAt<LayerItemGlassBox>({4, 2}, GameElements::GlassBox);
        ASSERT_NE(glass, nullptr);
        std::string layers;
        for (int k = 2; k <= 5; ++k) {
            if (glass->Layer(k)->activeSelf()) layers += (layers.empty() ? "" : " ") + std::to_string(k);
        }
        EXPECT_EQ(layers, c.layers) << c.hp;
        EXPECT_EQ(glass->Item()->activeSelf(), c.item) << c.hp;
        EXPECT_EQ(glass->ItemAtOne()->activeSelf(), c.itemAtOne) << c.hp;
    }
    // Glass without an item shows none.
    Glass({Position(6, 2)}, 2);
    EXPECT_FALSE(ViewAt<LayerItemGlassBox>({6, 2}, GameElements::GlassBox)->Item()->activeSelf());
}

TEST_F(JoinedCellViewsTest, GlassOrdersGrowWithRowAndColumnSoNeighboursOverlapInOrder) {
    Glass({Position(2, 1), Position(3, 1), Position(2, 2)}, 2);
    const int depth = GameLogic::GetLayerDepth(LayerOf(GameElements::GlassBox));
    auto order = [&](int x, int y) { return ViewAt<LayerItemGlassBox>({x, y}, GameElements::GlassBox)->item->getComponent<platform::SortingGroup>()->sortingOrder(); };
    // The order is depth + row + 2 * column: 5 above the depth for (2, 1), 7 for (3, 1) and 6 for
    // (2, 2). A step to the right therefore counts twice as much as a step down.
    EXPECT_EQ(order(2, 1), depth + 1 + 4);
    EXPECT_EQ(order(3, 1), depth + 1 + 6);
    EXPECT_EQ(order(2, 2), depth + 2 + 4);
}

// ---------------------------------------------------------------------------------------------
// Cups

TEST_F(JoinedCellViewsTest, ALoneCupShowsItsFourEdgesAndFourInnerCornersOnly) {
    Cups({Position(4, 3)});
    const LayerItemCupsGroup* cup = ViewAt<LayerItemCupsGroup>({4, 3}, GameElements::CupsGroup);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(CupOutline(*cup), "Up Down Left Right Left_Up_In Right_Up_In Left_Down_In Right_Down_In");
}

TEST_F(JoinedCellViewsTest, CupsJoinTheirNeighboursAndOrderByColumnAndRow) {
    Cups(Marked({/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ ". . . . . . . . .",
                 /*1*/ ". X X . . . . . .",
                 /*2*/ ". X X . . . . . ."}));
    // This is the upper right cup of a two by two block. Its free sides, top and right, get plain
    // edges and an inner corner, and the sides it shares, left and below, get the Add parts.
    EXPECT_EQ(CupOutline(*ViewAt<LayerItemCupsGroup>({2, 1}, GameElements::CupsGroup)),
              "Up Right UpLeftAdd RightDownAdd Right_Up_In BgDownAdd BgLeftAdd");
    // The lower left cup has neighbours only above and to the right, and draws no Add parts
    // towards them; those gaps are closed from the other side.
    EXPECT_EQ(CupOutline(*ViewAt<LayerItemCupsGroup>({1, 2}, GameElements::CupsGroup)), "Down Left Left_Down_In");
    // The strip closing the gap to the left reaches down into the corner a full block leaves.
    const platform::SceneObject* strip = ViewAt<LayerItemCupsGroup>({2, 1}, GameElements::CupsGroup)->Part("BgLeftAdd");
    // For a sprite one unit tall and centred, height 1.1 at -0.05 runs from 0.5 down to -0.6. The
    // top edge stays where the plain strip has it and the extra 0.1 all goes downward.
    EXPECT_EQ(strip->transform().localPosition(), (platform::Vector3{-0.55f, -0.05f, 0.0f}));
    EXPECT_EQ(strip->transform().localScale(), (platform::Vector3{0.1f, 1.1f, 0.0f}));
    // (2, 2) also has a cup to its left but none below it, so its strip keeps the plain height of
    // 1, from 0.5 to -0.5.
    const platform::SceneObject* plain = ViewAt<LayerItemCupsGroup>({2, 2}, GameElements::CupsGroup)->Part("BgLeftAdd");
    EXPECT_EQ(plain->transform().localPosition(), (platform::Vector3{-0.55f, 0.0f, 0.0f}));
    EXPECT_EQ(plain->transform().localScale(), (platform::Vector3{0.1f, 1.0f, 0.0f}));
    const int depth = GameLogic::GetLayerDepth(LayerOf(GameElements::CupsGroup));
    const auto* view = ViewAt<LayerItemCupsGroup>({2, 2}, GameElements::CupsGroup);
    // One of the two terms is subtracted, giving depth - 2, whereas for glass both row and column
    // raise the order.
    EXPECT_EQ(view->item->getComponent<platform::SortingGroup>()->sortingOrder(), depth + 2 - 4);
}

TEST_F(JoinedCellViewsTest, AHitCupHidesAndTakesNoPartInTheRipple) {
    Cups({Position(1, 1), Position(2, 1)});
    StageData::CupsGroup& group = Area().CupsGroups.cupsGroups.back();
    // Cups keeps the order of the cells it is given, so entry 0 is (1, 1). The flag is set through
    // a reference to the stored group and reaches the view only with the Refresh that follows.
    group.cupsList[0].hited = true;
    Refresh({Position(1, 1)});
    auto* hit = ViewAt<LayerItemCupsGroup>({1, 1}, GameElements::CupsGroup);
    auto* other = ViewAt<LayerItemCupsGroup>({2, 1}, GameElements::CupsGroup);
    EXPECT_FALSE(hit->Cup()->activeSelf());
    EXPECT_TRUE(other->Cup()->activeSelf());
    EXPECT_FLOAT_EQ(hit->PlayAnimation(0.0f, "Ani_Plate"), 0.0f);
    // Both calls return 0, so the return value cannot tell a cup that joins the ripple from one
    // that does not; the registrations below do.
    EXPECT_FLOAT_EQ(other->PlayAnimation(0.05f, "Ani_Plate"), 0.0f);
    // The animation is registered under the object that holds the cup, not the cup itself, so the
    // lookup goes through the parent's instance id.
    const platform::SceneObject* hitAni = &hit->Cup()->transform().parent()->gameObject();
    const platform::SceneObject* otherAni = &other->Cup()->transform().parent()->gameObject();
    EXPECT_EQ(AnimationExtensions::Registered(hitAni->instanceId()), nullptr);
    const auto ripple = AnimationExtensions::Registered(otherAni->instanceId());
    ASSERT_NE(ripple, nullptr);
    // No time passes in this case after the delay of 0.05 is given, so the ripple is registered
    // but has not begun.
    EXPECT_FALSE(ripple->IsPlaying()) << "it waits for its delay";
}

}  // namespace
}  // namespace tovanest
