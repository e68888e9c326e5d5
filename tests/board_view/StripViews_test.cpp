// The views of the obstacles that lie as a strip from their anchor: the band tape, the hard pipe
// and the vine. Each lays out a leaf per covered cell along its direction; the tape and the pipe
// shrink from their loose end, the vine grows at its tip.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/TDirection.h"
#include "board_view/LayerItemBandTape.h"
#include "board_view/LayerItemGrowGrass.h"
#include "board_view/LayerItemHardPipe.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board_view/ObstacleViewWorld.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {
namespace {

using D = TDirection;

// Puts strip obstacles straight into the game area's lists, refreshes the anchor cell and inspects
// the view that appears there. A test then changes the length in the stored record and either
// refreshes again or plays the hit animation, letting time pass between checks. The record is the
// shared state: views read it on a refresh and, for the pipe and the vine, again while an
// animation or delay is running. The length counts the steps from the anchor to the loose end, so
// a strip of length 4 ends four cells away.
class StripViewsTest : public testing::ObstacleViewWorld {
protected:
    void SetUp() override { StartBoard(9); }

    // Moves the clocks by the whole span at once and lets timers and then tweens catch up, while
    // the scene runs in frames of a sixtieth of a second. The extra frame makes up for the cut-off
    // fraction: 0.25 s gives 15 + 1 = 16 frames. The effect manager may not exist, so it is
    // updated only when it does.
    void Pass(float seconds) {
        Timer::AdvanceClocks(seconds);
        Timer::Update();
        AgileManager::Update();
        host.step(static_cast<int>(seconds * 60.0f) + 1, 1.0f / 60.0f);
        if (EffectManager::Instance != nullptr) EffectManager::Instance->Update();
    }

    // Fills in any of the three record types, which share these field names. InitBlock comes last
    // because it works from the anchor, direction and length set above it.
    template <class Record>
    Record Strip(Position anchor, D direction, int length) {
        Record strip;
        strip.point = anchor;
        strip.growDir = direction;
        strip.coverLength = length;
        strip.InitBlock(Area());
        return strip;
    }
    // The record must be in the list before the refresh, since the view lays itself out from it.
    // It goes in by value at the end, so tests reach the strip they added last through back().
    LayerItemBandTape* Tape(Position anchor, D direction, int length) {
        Area().BandTapes.bandTypes.push_back(Strip<StageData::BandTape>(anchor, direction, length));
        Refresh({anchor});
        return ViewAt<LayerItemBandTape>(anchor, GameElements::BandTape);
    }
    LayerItemHardPipe* Pipe(Position anchor, D direction, int length) {
        Area().HardPipes.hardPipes.push_back(Strip<StageData::HardPipe>(anchor, direction, length));
        Refresh({anchor});
        return ViewAt<LayerItemHardPipe>(anchor, GameElements::HardPipe);
    }
    LayerItemGrowGrass* Vine(Position anchor, D direction, int length) {
        Area().GrowGrasses.growGrasses.push_back(Strip<StageData::GrowGrass>(anchor, direction, length));
        Refresh({anchor});
        return ViewAt<LayerItemGrowGrass>(anchor, GameElements::GrowGrass);
    }
    // 'o' a shown leaf, '.' a hidden one, '-' a slot without a leaf.
    template <class View>
    static std::string Leaves(const View& view, int slots) {
        // Asking for more slots than a view has filled is intended: "oo.--" means two leaves
        // shown, one built but hidden, and two slots never filled.
        std::string out;
        for (int k = 0; k < slots; ++k) {
            const platform::SceneObject* leaf = view.Leaf(k);
            out += leaf == nullptr ? '-' : leaf->activeSelf() ? 'o' : '.';
        }
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Band tape

TEST_F(StripViewsTest, ATapeShowsALeafPerCellButItsLastAndLosesOnePerHit) {
    LayerItemBandTape* tape = Tape({1, 1}, D::EDir_Right, 4);
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(Leaves(*tape, 5), "ooo--");
    // The leaves fill the cells 1 to 3 back from the loose end on cell 4.
    EXPECT_FLOAT_EQ(tape->LeafGroup()->transform().localPosition().x, 4 * 1.1f);
    // Leaves hang from the loose end and count back towards the anchor. The group stands at 4.4,
    // so leaf 0 lies at 4.4 - 1.1 = 3.3 and leaf 2 at 4.4 - 3.3 = 1.1, one cell from the anchor.
    EXPECT_FLOAT_EQ(tape->Leaf(0)->transform().localPosition().x, -1.1f);
    EXPECT_FLOAT_EQ(tape->Leaf(2)->transform().localPosition().x, -3 * 1.1f);

    // A tape shows one leaf fewer than its length, so length 3 leaves two and length 1 none. The
    // highest index goes first, because that leaf lies nearest the anchor and the others move back
    // with the loose end. Hidden leaves are kept, which is why the slot reads '.' and not '-'.
    Area().BandTapes.bandTypes.back().coverLength = 3;
    Refresh({Position(1, 1)});
    EXPECT_EQ(Leaves(*tape, 5), "oo.--");
    Area().BandTapes.bandTypes.back().coverLength = 1;
    Refresh({Position(1, 1)});
    EXPECT_EQ(Leaves(*tape, 5), "...--");
}

TEST_F(StripViewsTest, ATapeSlidesItsLooseEndBackWithTheClipOfItsAxis) {
    EffectsOn();
    struct Case {
        Position anchor;
        D direction;
        const char* clip;
    };
    // The clip follows the axis, not the direction: up and down share one, left and right the
    // other. What differs between the two ways of an axis is where the loose end stops.
    const Case cases[] = {{{1, 6}, D::EDir_Up, "AniBandTape_Down"},
                          {{2, 1}, D::EDir_Down, "AniBandTape_Down"},
                          {{7, 2}, D::EDir_Left, "AniBandTape_Left"},
                          {{1, 8}, D::EDir_Right, "AniBandTape_Left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        LayerItemBandTape* tape = Tape(c.anchor, c.direction, 3);
        ASSERT_NE(tape, nullptr);
        // The text is the length before the hit, here 3; the pipe is told its length in the same
        // way.
        const float slide = tape->PlayAnimation("3", nullptr);
        EXPECT_GT(slide, 0.0f) << "answers the slide's length";
        EXPECT_TRUE(tape->Player()->isPlaying(c.clip));
        EXPECT_EQ(Effects("Effect_BandTape"), 1u) << "the last one is over by now";
        Pass(slide + 0.1f);
        // The loose end stands on the cell before the one it left.
        const Position to = BoardGeometry::GoTo(c.anchor.x, c.anchor.y, c.direction, 2);
        // Taken in world space, so one comparison with the board's cell positions serves all four
        // directions.
        const platform::Vector3 end = tape->LeafGroup()->transform().position();
        EXPECT_NEAR(end.x, logic->GetTransPos(to.x, to.y).x, 0.01f);
        EXPECT_NEAR(end.y, logic->GetTransPos(to.x, to.y).y, 0.01f);
    }
}

// ---------------------------------------------------------------------------------------------
// Hard pipe

TEST_F(StripViewsTest, APipeAlternatesItsStarsAndCastsShadowsOnlyLyingDown) {
    struct Case {
        Position anchor;
        D direction;
        bool shadows;
    };
    for (const Case& c : {Case{{1, 1}, D::EDir_Right, true}, Case{{7, 7}, D::EDir_Up, false}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        LayerItemHardPipe* pipe = Pipe(c.anchor, c.direction, 4);
        ASSERT_NE(pipe, nullptr);
        ASSERT_NE(pipe->HeadShadow(), nullptr);
        EXPECT_EQ(pipe->HeadShadow()->activeSelf(), c.shadows);
        // Length 4 gives three segments, as the cell of the loose end has none; slot 3 is
        // therefore empty.
        for (int k = 0; k < 3; ++k) {
            const LayerItemHardPipe::HardPipeLeaf* segment = pipe->Segment(k);
            ASSERT_NE(segment, nullptr) << k;
            EXPECT_TRUE(segment->m_trans->activeSelf()) << "the first refresh shows it";
            // Even segments show the A stars and odd ones the B stars: A, B, A for the three here.
            EXPECT_EQ(segment->m_starA[0]->activeSelf(), k % 2 == 0) << k;
            EXPECT_EQ(segment->m_starB[1]->activeSelf(), k % 2 == 1) << k;
            EXPECT_EQ(segment->m_shadow->activeSelf(), c.shadows) << k;
        }
        EXPECT_EQ(pipe->Segment(3), nullptr);
        // The mask is one unit long per segment, so its scale is the length less one.
        EXPECT_FLOAT_EQ(pipe->MaskScale()->transform().localScale().x, 3.0f);
    }
}

TEST_F(StripViewsTest, APipeHitHidesItsLastSegmentMidSlideAndFitsItsMaskToWhatIsLeft) {
    LayerItemHardPipe* pipe = Pipe({1, 2}, D::EDir_Right, 4);
    ASSERT_NE(pipe, nullptr);
    // Fixes the slide at 0.6 s, so that the waits below fall on known sides of its steps.
    AgileManager::SetPresetDuration("HardPipe_Move", 0.6f);
    const float slide = pipe->PlayAnimation("4", nullptr);
    EXPECT_FLOAT_EQ(slide, 0.6f);
    // The rules shorten the pipe while it slides.
    Area().HardPipes.hardPipes.back().coverLength = 3;
    Pass(0.3f);
    EXPECT_TRUE(pipe->Segment(2)->m_trans->activeSelf());
    // The waits add up: at 0.3 s the last segment is still there, at 0.5 s it is past the 0.4 s
    // mark and hidden, and after the next 0.3 s the slide of 0.6 s is over.
    Pass(0.2f);
    EXPECT_FALSE(pipe->Segment(2)->m_trans->activeSelf()) << "gone at 0.4 s of the slide";
    EXPECT_TRUE(pipe->Segment(1)->m_trans->activeSelf());
    Pass(0.3f);
    // The mask is fitted to the record as it stands at the end of the slide: length 3 gives scale
    // 3 - 1 = 2. Its position is half a cell less three cells, 0.55 - 3.3 = -2.75.
    EXPECT_FLOAT_EQ(pipe->MaskScale()->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(pipe->MaskScale()->transform().localPosition().x, 0.55f - 3 * 1.1f);
}

// ---------------------------------------------------------------------------------------------
// Vine

TEST_F(StripViewsTest, AVineGrowsItsTipInWithAnEffectUnlessItIsCutFirst) {
    EffectsOn();
    LayerItemGrowGrass* vine = Vine({4, 8}, D::EDir_Up, 3);
    ASSERT_NE(vine, nullptr);
    EXPECT_EQ(Leaves(*vine, 5), "oo...") << "the tip waits for its effect";
    EXPECT_EQ(Effects("Effect_VineGrow"), 1u);
    EXPECT_FALSE(vine->Root()->gameObject().activeSelf());
    Pass(LayerItemGrowGrass::kTipDelay + 0.05f);
    EXPECT_EQ(Leaves(*vine, 5), "ooo..");

    // It grows once more, and is cut back before the new tip shows.
    Area().GrowGrasses.growGrasses.back().coverLength = 4;
    Refresh({Position(4, 8)});
    // The record is cut without a refresh, so the view can learn of it only when the tip's delay
    // runs out. The length has to be read again at that moment; one remembered from the start
    // would show a leaf on a vine that is gone.
    Area().GrowGrasses.growGrasses.back().coverLength = 0;
    Pass(LayerItemGrowGrass::kTipDelay + 0.05f);
    EXPECT_FALSE(vine->Leaf(3)->activeSelf()) << "cut: the tip never shows";
    Refresh({Position(4, 8)});
    EXPECT_EQ(Leaves(*vine, 5), ".....");
    EXPECT_TRUE(vine->Root()->gameObject().activeSelf()) << "only the bare root";
}

// A cut vine leaves the slots of its far cells behind; a view on such a cell has no vine to show.
TEST_F(StripViewsTest, AVineSlotThatNoVineReachesShowsNothingQuietly) {
    // Marks the cell as vine without adding a record, so the view finds no strip that covers it.
    Area().SetLayer(6, 6, GameElements::GrowGrass, 1, TBlockColor::None);
    Refresh({Position(6, 6)});
    LayerItem* view = Holder(6, 6).View(LayerOf(GameElements::GrowGrass));
    ASSERT_NE(view, nullptr);
    // Emptied so that an error logged during set-up cannot count against the refresh below.
    platform::Log::clear();
    view->SetActive(true);
    view->RefreshGraphics(GameElements::GrowGrass, TBlockColor::None, 1);
    EXPECT_FALSE(view->item->activeSelf());
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, ""));
}

TEST_F(StripViewsTest, AVineTurnsItsLeavesToItsDirectionAndHasFourteenAtMost) {
    struct Case {
        D direction;
        float degrees;
    };
    int column = 0;
    for (const Case& c : {Case{D::EDir_Up, 0.0f}, Case{D::EDir_Right, -90.0f}, Case{D::EDir_Down, 180.0f}, Case{D::EDir_Left, 90.0f}}) {
        // Each vine gets a column of its own, because the earlier ones stay on the board.
        LayerItemGrowGrass* vine = Vine({column++, 4}, c.direction, 1);
        ASSERT_NE(vine, nullptr);
        const platform::Vector3 turn = vine->LeafGroup()->transform().localEulerAngles();
        // Both angles are brought into 0 to 360 first, so a turn of -90 and a reading of 270 count
        // as equal.
        EXPECT_NEAR(std::fmod(turn.z + 360.0f, 360.0f), std::fmod(c.degrees + 360.0f, 360.0f), 0.01f) << static_cast<int>(c.direction);
    }
    // A length of 20 is more than the view has slots for: all fourteen are shown and the rest of
    // the length is ignored.
    LayerItemGrowGrass* longest = Vine({8, 0}, D::EDir_Down, 20);
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(Leaves(*longest, LayerItemGrowGrass::LeafSlots), std::string(LayerItemGrowGrass::LeafSlots, 'o'));
}

}  // namespace
}  // namespace tovanest
