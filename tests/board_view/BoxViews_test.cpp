// The views of the obstacles that cover a block of cells from their anchor: the neon box, the
// curtain, the machines, the ice box, the colour machine and the four-colour flower. They read
// the level's records as the obstacle rules leave them and are driven by the cell refresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board_view/LayerItemColorMachine.h"
#include "board_view/LayerItemCurtain.h"
#include "board_view/LayerItemFourFlower.h"
#include "board_view/LayerItemHardMachine.h"
#include "board_view/LayerItemIceBox.h"
#include "board_view/LayerItemMachine.h"
#include "board_view/LayerItemNeonBox.h"
#include "board_view/LayerParts.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "tests/board_view/ObstacleViewWorld.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::SpriteName;
using C = TBlockColor;

// Each test puts a record into the level's list, calls `InitBlock` on the stored copy, refreshes
// the anchor cell and reads the typed view found there. Later changes go straight into the record
// and show after the next refresh, which lets the tests set hit points without playing moves.
class BoxViewsTest : public testing::ObstacleViewWorld {
protected:
    void SetUp() override { StartBoard(9); }

    // Steps the game clock, its delayed actions and the motions by `seconds`.
    void Pass(float seconds) {
        // The clock has to move before `Timer::Update` looks for delayed actions that are due.
        // Timers take the whole time in one jump, while the host runs it in frames of a sixtieth
        // of a second. The extra frame makes up for the cast cutting off fractions: 1.0 gives 61
        // frames, a little over the second asked for.
        Timer::AdvanceClocks(seconds);
        Timer::Update();
        AgileManager::Update();
        host.step(static_cast<int>(seconds * 60.0f) + 1, 1.0f / 60.0f);
    }

    // ---- neon box
    StageData::NeonBox& Neon(Position anchor, std::vector<TBlockColor> colours) {
        // Unlike `Curtain`, this does not refresh, so a test can set hit points before the first
        // drawing. The result refers into the level's list; finish with it before adding another
        // box, as a growing list may move its records.
        StageData::NeonBox box;
        box.point = anchor;
        box.colorList = std::move(colours);
        Area().NeonBoxes.neonBoxs.push_back(box);
        StageData::NeonBox& added = Area().NeonBoxes.neonBoxs.back();
        added.InitBlock(Area());
        return added;
    }
    LayerItemNeonBox* NeonView(Position anchor) { return ViewAt<LayerItemNeonBox>(anchor, GameElements::NeonBox); }
    // Gives the numbers of the lit tubes in order, counted from 1, so "23456789" means that only
    // the first is out.
    static std::string LitTubes(const LayerItemNeonBox& view) {
        std::string lit;
        for (int k = 1; k <= 9; ++k) {
            if (view.Tube(k)->gameObject().activeSelf()) lit += std::to_string(k);
        }
        return lit;
    }

    // ---- curtain
    StageData::Curtain& Curtain(Position from, Position to, int pieces) {
        StageData::Curtain curtain;
        curtain.pointStart = from;
        curtain.pointEnd = to;
        curtain.collectItem.target = GameElements::Block;
        curtain.collectItem.color = C::Color2;
        curtain.collectItem.targetNum = pieces;
        // Both target counts start equal; the tests then advance `temp_currentNum` alone to stand
        // for collected pieces.
        curtain.collectItem.temp_targetNum = pieces;
        Area().Curtains.curtains.push_back(curtain);
        StageData::Curtain& added = Area().Curtains.curtains.back();
        added.InitBlock(Area());
        // The first drawing happens here, after `InitBlock` has seen the final rectangle. A test
        // that calls this gets a curtain already laid out, and its own refreshes are later ones.
        Refresh({from});
        return added;
    }
    // The parts named so in the curtain's instance.
    std::size_t CountNamed(const platform::SceneObject& root, std::string_view name) {
        // Counts the root as well as all its descendants, hidden ones included. Names must match
        // whole, so "LeftMid" does not count as "Mid".
        std::size_t n = root.name() == name ? 1 : 0;
        for (std::size_t i = 0; i < root.childCount(); ++i) n += CountNamed(root.child(i), name);
        return n;
    }
};

// ---------------------------------------------------------------------------------------------
// Neon box

TEST_F(BoxViewsTest, ANeonBoxPutsOutATubePerHitAndDarkensAsTheyGo) {
    StageData::NeonBox& box = Neon({3, 2}, {C::Color3, C::Color5});
    struct Case {
        int hp;
        const char* lit;
        const char* shadow;  // "" hidden
    };
    // With h hit points left, 9 - h tubes are out, starting from the first, and the shadow carries
    // that same number. One hit point means eight lost: only tube 9 burns, under neonbox_shadow8.
    // An undamaged box has no shadow.
    for (const Case& c : {Case{9, "123456789", ""}, Case{8, "23456789", "neonbox_shadow1"}, Case{1, "9", "neonbox_shadow8"}}) {
        box.hp = c.hp;
        Refresh({Position(3, 2)});
        const LayerItemNeonBox* view = NeonView({3, 2});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(LitTubes(*view), c.lit) << c.hp;
        // A hidden shadow may still hold a sprite, so its visibility is asked before its name.
        EXPECT_EQ(view->Shadow()->gameObject().activeSelf() ? SpriteName(view->Shadow()) : "", c.shadow) << c.hp;
    }
}

TEST_F(BoxViewsTest, ANeonBoxDrawsItsTubesInTheCurrentColourOnTheMiddleCell) {
    Neon({3, 2}, {C::Color3, C::Color5});
    Refresh({Position(3, 2)});
    const LayerItemNeonBox* view = NeonView({3, 2});
    ASSERT_NE(view, nullptr);
    // The first number in the sprite name is the colour, here Color3 at the start of the cycle;
    // the second tells the parts apart.
    EXPECT_EQ(SpriteName(view->Tube(1)), "neonbox_3_4");
    EXPECT_EQ(SpriteName(view->Tube(9)), "neonbox_3_8");
    EXPECT_EQ(SpriteName(view->Bg()), "neonbox_3_0");
    // The index starts at 0, so the previous one wraps round to the last of the two colours,
    // Color5.
    EXPECT_EQ(SpriteName(view->SubTube(1)), "neonbox_5_4") << "the previous colour wraps to the last of the cycle";
    EXPECT_FALSE(view->SubIcon()->activeSelf()) << "the first drawing does not fade";
    EXPECT_FALSE(view->SubBg()->gameObject().activeSelf());
    // The box covers three by three cells from its anchor (3, 2), which puts its middle on (4, 3).
    EXPECT_EQ(view->item->transform().localPosition(), testing::CellCentre(4, 3));
}

TEST_F(BoxViewsTest, ANeonBoxFadesFromThePreviousColourWhenItsColourMovesOn) {
    // Three colours are needed to tell the previous one from the next: at index 1 the previous is
    // Color3 and the next is Color1, while with two colours both would be the same.
    StageData::NeonBox& box = Neon({3, 2}, {C::Color3, C::Color5, C::Color1});
    Refresh({Position(3, 2)});
    const LayerItemNeonBox* view = NeonView({3, 2});
    ASSERT_NE(view, nullptr);
    // Setting the index in the record stands for the colour moving on; the refresh notices the
    // change and starts the fade with the old colour on the sub parts.
    box.ColorIndex = 1;
    Refresh({Position(3, 2)});
    EXPECT_EQ(SpriteName(view->Tube(1)), "neonbox_5_4");
    EXPECT_EQ(SpriteName(view->SubTube(1)), "neonbox_3_4");
    EXPECT_EQ(SpriteName(view->SubBg()), "neonbox_3_0");
    EXPECT_TRUE(view->SubIcon()->activeSelf());
    EXPECT_TRUE(view->SubBg()->gameObject().activeSelf());
    Pass(1.0f);
    EXPECT_FALSE(view->SubIcon()->activeSelf()) << "the fade over, the previous colour goes";
    EXPECT_FALSE(view->SubBg()->gameObject().activeSelf());
    // A refresh without a change does not fade again.
    Refresh({Position(3, 2)});
    EXPECT_FALSE(view->SubIcon()->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Curtain

TEST_F(BoxViewsTest, ACurtainCopiesItsMiddleRowAndColumnToCoverItsRectangle) {
    // Middle columns are the width less two and middle rows the height less two, and `midMids` is
    // their product: 5 x 4 gives 3, 2 and 6. In a 2 x 2 curtain nothing is left for the middle,
    // but the template's own parts stay in place, hidden, so the counts remain 1.
    struct Case {
        Position to;  // from (1, 1)
        std::size_t mids, leftMids, midMids;
        bool middleShown;
    };
    // 5 x 4: two more columns and one more row; every middle column carries both rows.
    // 3 x 3: the template as it is. 2 x 2: no middle at all.
    const Case cases[] = {{{5, 4}, 3, 2, 6, true}, {{3, 3}, 1, 1, 1, true}, {{2, 2}, 1, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        // A curtain is laid out just once, so the previous one has to go before a new size can be
        // tested. Dropping the record and emptying the anchor's layer makes the refresh remove the
        // old view; otherwise the next case would measure the old layout.
        Area().Curtains.curtains.clear();
        Area().GridDatas[1][1]->Grids[static_cast<std::size_t>(LayerOf(GameElements::Curtain))].element = GameElements::None;
        Refresh({Position(1, 1)});
        Curtain({1, 1}, c.to, 6);
        const LayerItemCurtain* view = ViewAt<LayerItemCurtain>({1, 1}, GameElements::Curtain);
        ASSERT_NE(view, nullptr);
        const platform::SceneObject& root = *view->item;
        EXPECT_EQ(CountNamed(root, "Mid"), c.mids);
        EXPECT_EQ(CountNamed(root, "LeftMid"), c.leftMids);
        EXPECT_EQ(CountNamed(root, "MidMid"), c.midMids);
        EXPECT_EQ(CountNamed(root, "RightMid"), c.leftMids);
        const platform::SceneObject* middle = testing::FindPart(root, "Mid");
        ASSERT_NE(middle, nullptr);
        EXPECT_EQ(middle->activeSelf(), c.middleShown);
        EXPECT_EQ(testing::FindPart(root, "LeftMid")->activeSelf(), c.middleShown);
        EXPECT_EQ(testing::FindPart(root, "CurtainBarMid")->activeSelf(), c.middleShown);
        EXPECT_FALSE(testing::FindPart(root, "Perview")->activeSelf());
        // The rectangle includes both corners and starts at 1, so its width is to - 1 + 1: from 1
        // to 5 makes five columns.
        const float w = static_cast<float>(c.to.x - 1 + 1), h = static_cast<float>(c.to.y - 1 + 1);
        // Cells are 1.1 apart, and an edge lies one step less than the size away from the anchor:
        // 4.4 to the right for five columns, 3.3 down for four rows.
        EXPECT_FLOAT_EQ(testing::FindPart(root, "Right")->transform().localPosition().x, (w - 1.0f) * 1.1f);
        EXPECT_FLOAT_EQ(testing::FindPart(root, "LeftBot")->transform().localPosition().y, -(h - 1.0f) * 1.1f);
        // The collect display sits at half those distances, for 5 x 4 at 2.2 and -1.65, hence the
        // factor 0.55.
        const platform::Vector3 centre = testing::FindPart(root, "Collect")->transform().localPosition();
        EXPECT_FLOAT_EQ(centre.x, (w - 1.0f) * 0.55f);
        EXPECT_FLOAT_EQ(centre.y, -(h - 1.0f) * 0.55f);
        // The object itself stands on the anchor cell and not on the middle of the curtain; the
        // parts above are offset from there.
        EXPECT_EQ(view->item->transform().localPosition(), testing::CellCentre(1, 1));
    }
}

TEST_F(BoxViewsTest, ACurtainCountsDownItsPiecesToFinishedAndBumpsOnEachButTheLayout) {
    StageData::Curtain& curtain = Curtain({1, 1}, {5, 4}, 6);
    const LayerItemCurtain* view = ViewAt<LayerItemCurtain>({1, 1}, GameElements::Curtain);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Count(), nullptr);
    EXPECT_EQ(view->Count()->text(), "X6");
    EXPECT_TRUE(view->Count()->gameObject().activeSelf());
    EXPECT_FALSE(view->Finished()->gameObject().activeSelf());
    EXPECT_FALSE(view->Bump()->isPlaying()) << "the layout does not bump";

    curtain.collectItem.temp_currentNum = 1;
    // The flag tells the view that there is progress to show, and the view clears it once it has
    // done so. Set the count first and the flag with it, then refresh.
    curtain.needProcessCollect = true;
    Refresh({Position(1, 1)});
    // One of six pieces is collected, so the label shows the five still missing.
    EXPECT_EQ(view->Count()->text(), "X5");
    EXPECT_TRUE(view->Bump()->isPlaying());
    EXPECT_FALSE(curtain.needProcessCollect) << "shown";

    // With all six collected nothing is missing, and the finished mark takes the place of the
    // label rather than a count of zero.
    curtain.collectItem.temp_currentNum = 6;
    curtain.needProcessCollect = true;
    Refresh({Position(1, 1)});
    EXPECT_FALSE(view->Count()->gameObject().activeSelf());
    EXPECT_TRUE(view->Finished()->gameObject().activeSelf());
    // A refresh with nothing new to show changes nothing.
    Refresh({Position(1, 1)});
    EXPECT_TRUE(view->Finished()->gameObject().activeSelf());
    // A width of five gives three middle columns. Had a later refresh copied the template again,
    // there would be more.
    EXPECT_EQ(CountNamed(*view->item, "Mid"), 3u) << "laid out once";
}

// ---------------------------------------------------------------------------------------------
// Machines and the ice box

TEST_F(BoxViewsTest, AMachineLightsALightPerLostHitAndTurnsItsDrumOnce) {
    RecordSounds();
    StageData::Machine machine;
    machine.point = Position(2, 2);
    // Four hit points are a whole machine, and the three lights show the lost ones: 2 left lights
    // two, 1 left lights all three.
    machine.hp = 4;
    Area().Machines.machines.push_back(machine);
    Area().Machines.machines.back().InitBlock(Area());
    Refresh({Position(2, 2)});
    LayerItemMachine* view = ViewAt<LayerItemMachine>({2, 2}, GameElements::Machine);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->item->transform().localPosition(), testing::SquareCentre(2, 2));
    auto lights = [&] {
        std::string lit;
        for (int i = 0; i < 3; ++i) lit += view->Light(i)->activeSelf() ? 'o' : '.';
        return lit;
    };
    EXPECT_EQ(lights(), "...");
    EXPECT_FALSE(view->IsAnimaPlaying()) << "a whole machine plays nothing";
    EXPECT_TRUE(sounds.empty());

    // Two hit points go between two refreshes. The view catches up in one step, with both lights
    // but a single turn and a single sound, and the second refresh at the same value adds nothing.
    Area().Machines.machines.back().hp = 2;
    Refresh({Position(2, 2)});
    EXPECT_EQ(lights(), "oo.");
    EXPECT_TRUE(view->Player()->isPlaying("Machine2"));
    Refresh({Position(2, 2)});
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_machinerotate"})) << "once per lost hit";

    Area().Machines.machines.back().hp = 1;
    Refresh({Position(2, 2)});
    EXPECT_EQ(lights(), "ooo");
    EXPECT_TRUE(view->Player()->isPlaying("Machine3"));
    // The wait is taken from the clip's own length plus a small margin, so the test keeps working
    // if the animation is retimed.
    Pass(LayerParts::ClipLength(view->Player(), "Machine3") + 0.1f);
    EXPECT_TRUE(view->Player()->isPlaying("Machine3Idle")) << "the last turn goes on idling";
}

TEST_F(BoxViewsTest, AHardMachineShowsAMarkPerHitLeftAndDoesNotRestartItsShake) {
    StageData::HardMachine machine;
    machine.point = Position(5, 1);
    machine.hp = 5;
    Area().HardMachines.hardMachines.push_back(machine);
    Area().HardMachines.hardMachines.back().InitBlock(Area());
    struct Case {
        int hp;
        const char* marks;
    };
    // Marks count what is left, the other way round from the lights of the machine above: mark i
    // shows while i is not greater than the hit points, so 2 gives "oo...".
    for (const Case& c : {Case{5, "ooooo"}, Case{2, "oo..."}}) {
        Area().HardMachines.hardMachines.back().hp = c.hp;
        Refresh({Position(5, 1)});
        const LayerItemHardMachine* view = ViewAt<LayerItemHardMachine>({5, 1}, GameElements::HardMachine);
        ASSERT_NE(view, nullptr);
        std::string marks;
        for (int i = 1; i <= 5; ++i) marks += view->Mark(i)->activeSelf() ? 'o' : '.';
        EXPECT_EQ(marks, c.marks) << c.hp;
    }
    LayerItemHardMachine* view = ViewAt<LayerItemHardMachine>({5, 1}, GameElements::HardMachine);
    int finished = 0;
    // The returned length is how long the clip will run. A second call during that time returns 0
    // and its callback is dropped, which is why `finished` ends at 1 and not 2. A caller that
    // waits for its callback must check for the 0.
    const float length = view->PlayAnimation("Ani_HardMachine3", [&] { ++finished; });
    EXPECT_GT(length, 0.0f);
    EXPECT_FLOAT_EQ(view->PlayAnimation("Ani_HardMachine3", [&] { ++finished; }), 0.0f) << "already shaking";
    Pass(length + 0.1f);
    EXPECT_EQ(finished, 1);
}

TEST_F(BoxViewsTest, AnIceBoxPlaysASoundABurstAndAMotionPerLostHitAndCutsAMotionStillRunning) {
    // Bursts are counted below, so effects have to be on before the first hit is drawn.
    EffectsOn();
    RecordSounds();
    StageData::IceBox box;
    box.point = Position(4, 4);
    box.hp = 5;
    Area().IceBoxes.IceBoxs.push_back(box);
    Area().IceBoxes.IceBoxs.back().InitBlock(Area());
    StageData::IceBox& record = Area().IceBoxes.IceBoxs.back();
    Refresh({Position(4, 4)});
    LayerItemIceBox* view = ViewAt<LayerItemIceBox>({4, 4}, GameElements::IceBox);
    ASSERT_NE(view, nullptr);
    // The first drawing only sets the pose for the current hit points; motion, burst and sound
    // belong to a later drop.
    EXPECT_FALSE(view->PlayingAgile());
    EXPECT_TRUE(sounds.empty());

    // The burst is numbered by the hit points before the hit: going from 5 to 4 plays
    // Effect_IceBox5, and from 4 to 3 Effect_IceBox4.
    record.hp = 4;
    Refresh({Position(4, 4)});
    EXPECT_TRUE(view->PlayingAgile());
    EXPECT_EQ(Effects("Effect_IceBox5"), 1u);
    // A second hit before the motion ends cuts it and starts the next one.
    record.hp = 3;
    Refresh({Position(4, 4)});
    EXPECT_TRUE(view->PlayingAgile());
    EXPECT_EQ(Effects("Effect_IceBox4"), 1u);
    Pass(1.0f);
    EXPECT_FALSE(view->PlayingAgile());
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_chocolateline_eat", "sound_chocolateline_eat"})) << "a sound per lost hit";

    // Going down to the last hit point has a sound of its own and no burst. The list is cleared
    // first so that just this sound is compared.
    record.hp = 1;
    sounds.clear();
    Refresh({Position(4, 4)});
    Pass(1.0f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_icebox_hpdown1"}));
    EXPECT_EQ(Effects("Effect_IceBox2"), 0u) << "no burst for the last hit point";
    // Posed on the opening frame of one hit point: every layer of ice gone.
    for (const char* layer : {"hp1", "hp2", "hp3", "hp4"}) EXPECT_FALSE(testing::FindPart(*view->item, layer)->activeSelf()) << layer;
}

// A cell that names an obstacle its list does not hold (a stale view after a retry, a list
// that lost the record): the view says so and shows nothing.
TEST_F(BoxViewsTest, AViewWithoutItsRecordLogsAndShowsNothing) {
    const GameElements kinds[] = {GameElements::Machine,   GameElements::HardMachine, GameElements::IceBox,
                                  GameElements::NeonBox,   GameElements::Curtain,     GameElements::FourFlower,
                                  GameElements::ColorMachine, GameElements::CupsGroup, GameElements::BandTape,
                                  GameElements::HardPipe};
    for (const GameElements kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Emptied for each kind, so that an error logged by an earlier one cannot satisfy the
        // check below.
        platform::Log::clear();
        // The cell names the obstacle with two hit points, but no record is added to the list of
        // that kind, so the view is made and then finds nothing to read.
        Area().SetLayer(4, 4, kind, 2, C::None);
        Refresh({Position(4, 4)});
        LayerItem* view = Holder(4, 4).View(LayerOf(kind));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->item);
        // The cell refresh finds no hit points without the record and hides the view; a caller
        // that asks the view itself gets nothing drawn either.
        EXPECT_FALSE(view->item->activeSelf());
        // The cell refresh has already hidden the object, so it is switched on again; only then
        // does the next check prove that the view hides itself.
        view->SetActive(true);
        view->RefreshGraphics(kind, C::None, 2);
        EXPECT_FALSE(view->item->activeSelf());
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "view at (4, 4): the level holds no"));
        // The slot is emptied and refreshed so that the next kind starts on the cell without this
        // one's view.
        Area().GridDatas[4][4]->Grids[static_cast<std::size_t>(LayerOf(kind))].element = GameElements::None;
        Refresh({Position(4, 4)});
    }
}

// ---------------------------------------------------------------------------------------------
// Colour slots

TEST_F(BoxViewsTest, AHitColourPlaysItsFeedbackOnceHoweverOftenTheCellIsRefreshed) {
    RecordSounds();
    StageData::FourFlower flower;
    flower.point = Position(6, 6);
    Area().FourFlowers.fourFlowers.push_back(flower);
    Area().FourFlowers.fourFlowers.back().InitBlock(Area());
    StageData::FourFlower& record = Area().FourFlowers.fourFlowers.back();
    // `InitBlock` fills the colours, one per petal. Their order is not fixed here, which is why
    // the expected sprite name below is built from the record.
    ASSERT_EQ(record.hitColors.size(), 4u) << "a level of four colours draws them";
    Refresh({Position(6, 6)});
    const LayerItemFourFlower* view = ViewAt<LayerItemFourFlower>({6, 6}, GameElements::FourFlower);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SpriteName(view->Petal(2)), "flower" + std::to_string(static_cast<int>(record.hitColors[2].first)));
    EXPECT_TRUE(sounds.empty());

    // In each pair `first` is the colour and `second` tells whether it was hit. Petals use the
    // same index as the pairs, so petal 2 disappears and petal 1 stays.
    record.hitColors[2].second = true;
    Refresh({Position(6, 6)});
    // The flag stays set in the record, so the view itself has to remember which hits it has
    // already shown; without that the second refresh would play the sound again.
    Refresh({Position(6, 6)});
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_palette"}));
    EXPECT_FALSE(view->Petal(2)->gameObject().activeSelf());
    EXPECT_TRUE(view->Petal(1)->gameObject().activeSelf());
    EXPECT_TRUE(view->Anim()->isPlaying("Labihe_fankui"));

    StageData::ColorMachine machine;
    machine.point = Position(1, 6);
    Area().ColorMachines.colorMachines.push_back(machine);
    Area().ColorMachines.colorMachines.back().InitBlock(Area());
    StageData::ColorMachine& slots = Area().ColorMachines.colorMachines.back();
    Refresh({Position(1, 6)});
    const LayerItemColorMachine* colours = ViewAt<LayerItemColorMachine>({1, 6}, GameElements::ColorMachine);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->item->transform().localPosition(), testing::SquareCentre(1, 6));
    // Drops the flower's sound, so that the list below holds only those of the colour machine.
    sounds.clear();
    // The colour machine keeps its hits in a list of flags, and flag 0 belongs to slot 0. The same
    // rule holds as for the flower: two refreshes, one sound, and the slot that was hit is hidden.
    slots.hits[0] = true;
    Refresh({Position(1, 6)});
    Refresh({Position(1, 6)});
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_colormachinehpdown"}));
    EXPECT_FALSE(colours->Slot(0)->gameObject().activeSelf());
}

}  // namespace
}  // namespace tovanest
