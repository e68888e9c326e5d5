// The table of obstacle kinds: every kind the game knows has a full row, and a kind that only a
// row describes plays on a board without any other code knowing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/kinds/ObstacleKind.h"
#include "board/kinds/ObstacleKinds.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Rows;

// Both ends belong to the range, and the tests walk it by number, so every element numbered
// between Box and TreasureMap must have a row. A kind numbered after TreasureMap is examined only
// once kLastKind moves to it.
constexpr int kFirstKind = static_cast<int>(E::Box);
constexpr int kLastKind = static_cast<int>(E::TreasureMap);

// What is missing from a row: the names of its unset entries and of the hooks its rules need.
std::vector<std::string> Missing(const ObstacleKind& k) {
    std::vector<std::string> missing;
    // Each check adds its name and goes on, so one failure lists every gap of a row together; a
    // full row gives an empty list.
    const auto need = [&missing](bool ok, const char* what) {
        if (!ok) missing.emplace_back(what);
    };
    need(k.name == ToString(k.element), "name");
    need(k.maxHp >= 1, "maxHp");
    need(k.layer >= 1 && k.layer <= 10, "layer");
    need(k.flyBombScore >= 1, "flyBombScore");
    need(k.reachedBy != KindStrength::Unset, "reachedBy");
    need(k.destroyedBy != KindStrength::Unset, "destroyedBy");
    need(k.hp != KindHp::Unset, "hp");
    need(k.anchor != KindAnchor::Unset, "anchor");
    need(k.target != KindTarget::Unset, "target");
    need(k.hitStart != HitRoute::Unset, "hitStart");
    need(k.hitEnd != HitRoute::Unset, "hitEnd");
    need(k.refusal != KindRefusal::Unset, "refusal");
    need(k.clear != KindClear::Unset, "clear");
    need(k.duration != KindDuration::Unset, "duration");
    need(k.footprint != KindFootprint::Unset, "footprint");
    need(k.snapshotAnchor != KindSnapshotAnchor::Unset, "snapshotAnchor");
    need(!k.view.empty(), "view");
    need(k.image != KindImage::Unset, "image");
    // Read a pair joined by "or" as "if the rule is chosen, its hook must be set": a row with any
    // image other than Own passes with ownImage null.
    need(k.image != KindImage::Own || k.ownImage != nullptr, "ownImage");
    need(!k.prefab.empty(), "prefab");
    // The hooks the named rules call.
    need(k.hp != KindHp::Board || k.boardHp != nullptr, "boardHp");
    // Two separate rules call the same hook, so the row may do without it only when neither of
    // them is set to Board.
    need((k.anchor != KindAnchor::Board && k.snapshotAnchor != KindSnapshotAnchor::Board) || k.boardAnchor != nullptr,
         "boardAnchor");
    need(k.hitStart != HitRoute::Own || k.onHitStart != nullptr, "onHitStart");
    need(k.hitEnd != HitRoute::Own || k.onHitEnd != nullptr, "onHitEnd");
    need(k.hitStart != HitRoute::Container || k.records.start != nullptr, "records.start");
    need(k.hitEnd != HitRoute::Container || k.records.end != nullptr, "records.end");
    // These four refusals share one hook, records.refuses. KindClosed is kept apart because it
    // needs records.closed instead.
    const bool recordDecides = k.refusal == KindRefusal::Record || k.refusal == KindRefusal::RecordUnlessStrong ||
                               k.refusal == KindRefusal::RecordIfThereUnlessStrong ||
                               k.refusal == KindRefusal::DoorUnlessStrong;
    need(!recordDecides || k.records.refuses != nullptr, "records.refuses");
    need(k.refusal != KindRefusal::KindClosed || k.records.closed != nullptr, "records.closed");
    need(k.clear != KindClear::SpawnerToOne || k.records.setHpToOne != nullptr, "records.setHpToOne");
    need(k.hp != KindHp::Record || k.records.hp != nullptr, "records.hp");
    // Any of three anchor rules asks for records.anchor, but a kind whose hp is Board is exempt:
    // with anchor Record and hp Board the row passes without this hook, while with anchor Record
    // and hp Record it must have it.
    need((k.anchor != KindAnchor::Record && k.anchor != KindAnchor::RecordUnlessLogic &&
          k.snapshotAnchor != KindSnapshotAnchor::Record) ||
             k.records.anchor != nullptr || k.hp == KindHp::Board,
         "records.anchor");
    return missing;
}

TEST(ObstacleKindsTable, EveryKindFromBoxToTreasureMapHasAFullRowAndThePiecesHaveNone) {
    for (int n = kFirstKind; n <= kLastKind; ++n) {
        const auto element = static_cast<E>(n);
        // An assertion, since Of hands back the plain row for an element without one, and the
        // checks below would then examine the wrong row.
        ASSERT_TRUE(ObstacleKinds::Has(element)) << ToString(element);
        const ObstacleKind& kind = ObstacleKinds::Of(element);
        EXPECT_EQ(kind.element, element);
        EXPECT_EQ(Missing(kind), std::vector<std::string>{}) << ToString(element);
    }
    // Every element of the range has just been found, so an equal count also proves that no row
    // exists outside it. A row left registered by another test would upset this.
    EXPECT_EQ(ObstacleKinds::All().size(), static_cast<std::size_t>(kLastKind - kFirstKind + 1));
    for (E element : {E::None, E::Block, E::LineHorizontal, E::LineVertical, E::Bomb, E::Rainbow, E::FlyBomb, E::Max}) {
        EXPECT_FALSE(ObstacleKinds::Has(element)) << ToString(element);
        // The addresses are compared, not the contents: the elements without a row share the
        // single plain row.
        EXPECT_EQ(&ObstacleKinds::Of(element), &ObstacleKinds::Plain()) << ToString(element);
    }
    // The plain row stands in for every element without its own, so it has to be as complete as
    // the others.
    EXPECT_EQ(Missing(ObstacleKinds::Plain()), std::vector<std::string>{});
    EXPECT_EQ(ObstacleKinds::Plain().view, kNoViewYet) << "the plain row draws nothing of its own";
}

TEST(ObstacleKindsTable, TheRulesReadTheRows) {
    struct Case {
        E element;
        int maxHp, layer, flyBombScore;
        const char* view;
    };
    // Block and Max have no row and show the plain row's numbers: 1 hp, layer 5, score 10. An
    // empty view here is the answer of GetElementStr, not the row's entry, which Missing requires
    // to be non-empty.
    const Case cases[] = {
        {E::Box, 4, 6, 15, "package"},       {E::Ice, 2, 4, 4, "icecube"},      {E::JuiceBox, 10, 7, 80, "juicebox"},
        {E::NeonBox, 9, 7, 200, "neonbox"},  {E::MoleBox, 4, 7, 10, "molebox"}, {E::TreasureMap, 1, 5, 10, ""},
        {E::Block, 1, 5, 10, "item"},        {E::Max, 1, 5, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element));
        EXPECT_EQ(GameRule::GetElementMaxHp(c.element), c.maxHp);
        EXPECT_EQ(GameRule::GetElementLayer(c.element), c.layer);
        EXPECT_EQ(GameRule::FlyBombScroe(c.element), c.flyBombScore);
        EXPECT_EQ(GameUitil::GetElementStr(c.element), c.view);
    }
    EXPECT_EQ(GameRule::GetElementLayer(static_cast<E>(-3)), 5) << "a number outside the table reads the plain row";
}

TEST(ObstacleKindsTable, ARowForAPieceOrOutsideTheTableIsRefusedAndLogged) {
    testing::EditorLogCapture capture;
    ObstacleKind piece{.element = E::Block, .name = "Block", .layerView = UseLayerType::Default, .view = "item", .prefab = "Block"};
    // Capacity is one past the last number the table takes; the crate below uses Capacity - 1, the
    // highest that fits.
    ObstacleKind outside{.element = static_cast<E>(ObstacleKinds::Capacity), .name = "Outside", .layerView = UseLayerType::Default, .view = "x", .prefab = "x"};
    // A refusal shows in three ways, each checked: a null result, a table left as it was, and an
    // error naming the element's number, which is 1 for Block.
    EXPECT_EQ(ObstacleKinds::Register(piece), nullptr);
    EXPECT_EQ(ObstacleKinds::Register(outside), nullptr);
    EXPECT_EQ(&ObstacleKinds::Of(E::Block), &ObstacleKinds::Plain());
    EXPECT_FALSE(ObstacleKinds::Has(outside.element));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no kind row can take element 1"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error,
                                        "no kind row can take element " + std::to_string(ObstacleKinds::Capacity)));
}

// A kind that only its row describes: a crate on layer 6 with two hit points, hit through its
// slot, credited to its goal on its last point.
constexpr auto kCrate = static_cast<E>(ObstacleKinds::Capacity - 1);
// Hp and both hit routes are Slot and the refusal is None, so no rule here calls a hook, and the
// row can leave all of them unset. Designated initialisers must keep the order in which
// ObstacleKind declares its fields.
constexpr ObstacleKind kCrateKind{
    .element = kCrate,
    .name = "63",
    .maxHp = 2,
    .layer = 6,
    .sideMatch = true,
    .underGround = true,
    .neverGenBlock = false,
    .fixedColour = false,
    .neverFixed = false,
    .reachedBy = KindStrength::AnyHit,
    .destroyedBy = KindStrength::AnyHit,
    .hp = KindHp::Slot,
    .anchor = KindAnchor::Cell,
    .target = KindTarget::WhileHpLeft,
    .hitStart = HitRoute::Slot,
    .hitEnd = HitRoute::Slot,
    .refusal = KindRefusal::None,
    .clear = KindClear::Ordinary,
    .duration = KindDuration::Piece,
    .flyBombScore = 12,
    .footprint = KindFootprint::Cell,
    .snapshotAnchor = KindSnapshotAnchor::None,
    .collect = CollectEffectType::IdleEffect,
    .canBeGoal = true,
    .abandoned = false,
    .zeroCountGoal = false,
    .layerView = UseLayerType::Default,
    .view = "crate",
    .image = KindImage::ViewAndHpWhileHit,
    .prefab = kPrefabByLayer,
};

// The table is shared by all tests of the process, so the crate's row is put in before each test
// of this fixture and taken out after it.
class TestOnlyKindTest : public testing::ObstacleHitTest {
protected:
    void SetUp() override {
        ObstacleHitTest::SetUp();
        m_previous = ObstacleKinds::Register(kCrateKind);
    }
    void TearDown() override {
        ObstacleKinds::Unregister(kCrate, m_previous);
        ObstacleHitTest::TearDown();
    }
    // Holds what Register returned, for Unregister to receive in TearDown.
    const ObstacleKind* m_previous = nullptr;
};

TEST_F(TestOnlyKindTest, ARegisteredRowIsHitLosesItsPointsClearsAndCountsForItsGoal) {
    EXPECT_EQ(Missing(kCrateKind), std::vector<std::string>{});
    Board({". . . .", ". . . .", ". . . ."}, StageData{});
    // The level's layer table names the new kind at its row's layer.
    area->ElementLayerIndex.resize(ObstacleKinds::Capacity, 0);
    // The index is valid only after the resize: kCrate is Capacity - 1, the last entry of a table
    // of Capacity. The layer read from the row is 6.
    area->ElementLayerIndex[static_cast<std::size_t>(kCrate)] = GameRule::GetElementLayer(kCrate);
    area->SetLayer(1, 1, kCrate, 2, TBlockColor::None);
    area->SetLayer(2, 1, kCrate, 2, TBlockColor::None);
    // The goal counts crates, not hit points: two crates with two points each hold four points but
    // give two credits.
    Goal(0, kCrate, 2);
    EXPECT_EQ(Slots(kCrate, 3, 4), Rows({". . . .", ". 2 2 .", ". . . ."}));
    EXPECT_EQ(area->GetGridElementHp(1, 1, kCrate, true), 2);

    // The match lies on the cell to the left, which reaches the crate through its sideMatch. It
    // takes one point, 2 to 1, and earns no credit while a point is left.
    Hit({1, 1}, {0, 1}, HitType::Match);
    Settle();
    EXPECT_EQ(Slots(kCrate, 3, 4), Rows({". . . .", ". 1 2 .", ". . . ."}));
    EXPECT_EQ(Credited(), 0);

    // Both hits are made before the board settles, and each must change only its own crate: the
    // first goes from 1 to 0 and is credited, the second from 2 to 1.
    Hit({1, 1}, {0, 1}, HitType::Match);
    Hit({2, 1}, {2, 0}, HitType::Bomb);
    Settle();
    EXPECT_EQ(Slots(kCrate, 3, 4), Rows({". . . .", ". . 1 .", ". . . ."})) << "the first crate cleared";
    EXPECT_EQ(Credited(), 1);

    // The second crate's last point brings the credits to 2 of 2, which finishes the goal.
    Hit({2, 1}, {2, 0}, HitType::Bomb);
    Settle();
    EXPECT_EQ(Slots(kCrate, 3, 4), Rows({". . . .", ". . . .", ". . . ."}));
    EXPECT_EQ(Credited(), 2);
    EXPECT_TRUE(area->CollectTargets[0]->IsFinished());
}

}  // namespace
}  // namespace tovanest
