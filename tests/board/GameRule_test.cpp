/*
 * Holds the board's per-element rules to tables of expected answers, so a changed rule shows up as
 * a named element in a failing row. Most rules depend on the element alone and some on its hit
 * points as well. The layer questions also take a level's layer table, which DefaultLayers fills
 * from the built-in layers, and judge an element against the layer Block has in that table. Values
 * outside the enumeration are passed in too, since several rules must answer for them. The last
 * tests cover the designers' tags and the editor's element lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "board/GameElementsTag.h"
#include "board/GameRule.h"
#include "board/StageEditorUitil.h"

namespace tovanest {
namespace {

using E = GameElements;

// The layer table a level gets when its file gives no layers of its own.
std::array<int, GameElementsCount> DefaultLayers() {
    std::array<int, GameElementsCount> layers{};
    // The index is the element's numeric value, so the table must keep the enumeration's order.
    for (int i = 0; i < GameElementsCount; ++i) layers[i] = GameRule::GetElementLayer(static_cast<E>(i));
    return layers;
}

// An element with no value of its own in a column gets that column's fallback: 1 hit point, layer
// 5, score 10. The columns fall back separately: Curtain has its own layer 10 but the fallback in
// the other two. Max, 200 and -1 get all three fallbacks instead of failing.
TEST(GameRuleTest, NumericColumnsWithTheirFallbacks) {
    struct Case {
        E element;
        int maxHp;
        int layer;
        int flyBombScore;
    };
    const Case cases[] = {
        {E::None, 1, 5, 10},          {E::Block, 1, 5, 10},          {E::Rainbow, 1, 5, 10},
        {E::Box, 4, 6, 15},           {E::Ice, 2, 4, 4},             {E::JuiceBox, 10, 7, 80},
        {E::Hat, 1, 6, 4},            {E::Cake, 3, 5, 10},           {E::HardMachine, 5, 7, 150},
        {E::HardIce, 2, 4, 10},       {E::Curtain, 1, 10, 10},       {E::UnderCream, 1, 4, 4},
        {E::NeonBox, 9, 7, 200},      {E::BowlingBox, 7, 7, 150},    {E::BowTieBox, 2, 5, 10},
        {E::HardTiles, 1, 8, 10},     {E::GameAreaSeed, 2, 4, 4},    {E::Emitter, 1, 6, 4},
        {E::Duckling, 4, 5, 10},      {E::MoleBox, 4, 7, 10},        {E::TreasureBottle, 2, 5, 10},
        {E::TreasureMap, 1, 5, 10},   {E::Max, 1, 5, 10},
        {static_cast<E>(200), 1, 5, 10}, {static_cast<E>(-1), 1, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element));
        EXPECT_EQ(GameRule::GetElementMaxHp(c.element), c.maxHp);
        EXPECT_EQ(GameRule::GetElementLayer(c.element), c.layer);
        EXPECT_EQ(GameRule::FlyBombScroe(c.element), c.flyBombScore);
    }
    EXPECT_EQ(GameRule::MAX_HP, 99999);
}

// The predicates are independent of each other: IceCage takes part in matches without being a
// block or a bomb, while the specials slide diagonally but do not match. Box does none of these.
TEST(GameRuleTest, KindPredicates) {
    struct Case {
        E element;
        bool isBlock, isBomb, slantDrop, match;
    };
    const Case cases[] = {
        {E::None, false, false, false, false},         {E::Block, true, false, true, true},
        {E::LineHorizontal, false, true, true, false}, {E::LineVertical, false, true, true, false},
        {E::Bomb, false, true, true, false},           {E::Rainbow, false, true, true, false},
        {E::FlyBomb, false, true, true, false},        {E::Box, false, false, false, false},
        {E::IceCage, false, false, false, true},       {E::Max, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element));
        EXPECT_EQ(GameRule::IsBlock(c.element), c.isBlock);
        EXPECT_EQ(GameRule::IsBomb(c.element), c.isBomb);
        // Clicking has no column of its own, because the clickable kinds here are exactly the
        // bombs.
        EXPECT_EQ(GameRule::ClickAble(c.element), c.isBomb);
        EXPECT_EQ(GameRule::SlantDropAble(c.element), c.slantDrop);
        EXPECT_EQ(GameRule::IsMatchElement(c.element), c.match);
    }
}

// Both line directions share one hit type, and kinds that are not specials answer None.
TEST(GameRuleTest, HitsOfSpecialsAndPowerfulHits) {
    EXPECT_EQ(GameRule::GetHitType(E::LineHorizontal), HitType::LineBomb);
    EXPECT_EQ(GameRule::GetHitType(E::LineVertical), HitType::LineBomb);
    EXPECT_EQ(GameRule::GetHitType(E::Bomb), HitType::Bomb);
    EXPECT_EQ(GameRule::GetHitType(E::Rainbow), HitType::Rainbow);
    EXPECT_EQ(GameRule::GetHitType(E::FlyBomb), HitType::FlyBomb);
    EXPECT_EQ(GameRule::GetHitType(E::Block), HitType::None);
    EXPECT_EQ(GameRule::GetHitType(E::Box), HitType::None);

    // A plain Rainbow hit is not powerful, though DoubleRainbow is.
    const std::set<HitType> powerful{HitType::LineBomb, HitType::Bomb, HitType::Item, HitType::FlyBomb,
                                     HitType::DoubleRainbow};
    // Walks every value from 0 to CreationPumpkin, so a hit type added in between counts as not
    // powerful here until it joins the set.
    for (int h = 0; h <= static_cast<int>(HitType::CreationPumpkin); ++h) {
        const auto hit = static_cast<HitType>(h);
        SCOPED_TRACE(ToString(hit));
        EXPECT_EQ(GameRule::IsPowerfulHitType(hit), powerful.count(hit) == 1);
    }
}

// Kinds without a priority of their own give 0. FlyBomb ranks lowest of the specials with 2, well
// below the 11 of the lines.
TEST(GameRuleTest, HintPriorities) {
    const std::pair<E, int> cases[] = {{E::Block, 0},     {E::LineHorizontal, 11}, {E::LineVertical, 11},
                                       {E::Bomb, 18},     {E::Rainbow, 28},        {E::FlyBomb, 2},
                                       {E::Box, 0},       {E::IceCage, 0},         {E::Max, 0}};
    for (const auto& [element, priority] : cases) EXPECT_EQ(GameRule::GetHelpPriority(element), priority) << ToString(element);
}

// Hit points can decide the answer, and not as a simple threshold: BowTieBox is invincible at
// exactly 2, but not at 1 or 3. Crystal needs a bomb at 2 and no longer at 1. Fruit stays
// invincible even at 0.
TEST(GameRuleTest, InvincibleAndBombOnlyKindsDependOnHp) {
    struct Case {
        E element;
        int hp;
        bool invincible;
        bool onlyByBomb;
    };
    const Case cases[] = {
        {E::Fruit, 0, true, false},     {E::Fruit, 1, true, false},     {E::Chess, 5, true, false},
        {E::BowTieBox, 2, true, false}, {E::BowTieBox, 1, false, false}, {E::BowTieBox, 3, false, false},
        {E::Crystal, 2, false, true},   {E::Crystal, 1, false, false},  {E::Statue, 1, false, true},
        {E::Nut, 3, false, true},       {E::Piggy, 1, false, true},     {E::Box, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element) + " hp " + std::to_string(c.hp));
        EXPECT_EQ(GameRule::InvincibleBlock(c.element, c.hp), c.invincible);
        EXPECT_EQ(GameRule::OnlyHitByBomb(c.element, c.hp), c.onlyByBomb);
    }
}

TEST(GameRuleTest, SideMatchAndUndergroundLists) {
    const std::set<E> noSideMatch{E::Ice,     E::HardMachine, E::Fruit,      E::HardIce, E::Statue, E::Curtain,
                                  E::IceCage, E::Nut,         E::Cage,       E::UnderCream, E::Piggy, E::Rocket,
                                  E::Chess,   E::HardPipe,    E::HardTiles,  E::Emitter};
    const std::set<E> noUnderground{E::Egg,   E::Vase,    E::Cake,      E::Fruit,     E::IceCage,    E::Nut,
                                    E::UnderCreamCan, E::Piggy, E::Crystal, E::Chess, E::BowTieBox,  E::Pumpkin,
                                    E::Fukubukuro, E::Lantern, E::GameAreaSeed, E::Duckling};
    // Starts at -1, which is no element, so the answers for unknown values are fixed as well.
    for (int i = -1; i <= 64; ++i) {
        const auto e = static_cast<E>(i);
        SCOPED_TRACE(ToString(e));
        // Side matching is a numeric range with exceptions, so the order of the enumeration
        // matters: a kind inserted between Box and MoleBox becomes side-matchable unless it is
        // listed above.
        const bool inSideRange = i >= static_cast<int>(E::Box) && i <= static_cast<int>(E::MoleBox);
        EXPECT_EQ(GameRule::SideMatchAble(e), inSideRange && noSideMatch.count(e) == 0);
        // No range applies here: whatever is not listed is allowed, -1 included.
        EXPECT_EQ(GameRule::IsEnableUnderGround(e), noUnderground.count(e) == 0);
    }
}

TEST(GameRuleTest, FurtherPredicates) {
    EXPECT_TRUE(GameRule::IsFixedColor(E::Box));
    EXPECT_TRUE(GameRule::IsFixedColor(E::GlassBox));
    EXPECT_FALSE(GameRule::IsFixedColor(E::Block));
    for (E e : {E::Ice, E::Foam, E::UnderCream, E::GameAreaSeed}) EXPECT_TRUE(GameRule::CanZeroCollectTargetElement(e));
    // HardIce shares layer 4 with Ice but not this permission, so the layer does not decide it.
    EXPECT_FALSE(GameRule::CanZeroCollectTargetElement(E::HardIce));
    EXPECT_FALSE(GameRule::OnlyHitBySameColor(E::Block));
    EXPECT_TRUE(GameRule::PreSettingColorBlocks(E::Block));
    EXPECT_TRUE(GameRule::PreSettingColorBlocks(E::IceCage));
    EXPECT_FALSE(GameRule::PreSettingColorBlocks(E::Box));
}

TEST(GameRuleTest, ElementListsInTheirOrder) {
    // Compared as a sequence, so reordering the list fails just as a missing entry does.
    EXPECT_EQ(std::vector<E>(GameRule::UnEliminateElement.begin(), GameRule::UnEliminateElement.end()),
              (std::vector<E>{E::BlueBasket, E::Hat, E::DogFood, E::Crucible, E::SeedBox, E::Emitter, E::TreasureMap}));
    // Positions carry the priority, so a few are pinned: an entry inserted near the front would
    // shift BowTieBox from 10 and Reward from 14.
    const auto& drops = GameRule::SpecialDropPrioritylevel;
    EXPECT_EQ(drops.front(), E::Cake);
    EXPECT_EQ(drops[10], E::BowTieBox);
    EXPECT_EQ(drops[14], E::Reward);
    EXPECT_EQ(drops.back(), E::Block);
    // A set drops duplicates, so equal sizes mean that no element is listed twice.
    EXPECT_EQ(std::set<E>(drops.begin(), drops.end()).size(), drops.size());
}

// The layer questions compare against the running level's layer of Block.
TEST(GameRuleTest, LayerQuestionsFollowTheRunningLevel) {
    struct Case {
        E element;
        bool grid, exchange, resort, fixedGrid;
    };
    const auto defaults = DefaultLayers();
    // Block is on layer 5 here, so an element on another layer belongs to the grid. Sharing the
    // layer is not enough to be exchanged, as IceCage shows, and Egg can be exchanged but not
    // resorted. Nor is a higher layer enough to be fixed: Box on 6 and Curtain on 10 are,
    // HardTiles on 8 is not.
    const Case withDefaults[] = {
        {E::Block, false, true, true, false},   {E::Bomb, false, true, true, false},
        {E::Egg, false, true, false, false},    {E::IceCage, false, false, false, false},
        {E::Box, true, false, false, true},     {E::Ice, true, false, false, false},
        {E::Foam, true, false, false, false},   {E::HardTiles, true, false, false, false},
        {E::Curtain, true, false, false, true},
    };
    for (const Case& c : withDefaults) {
        SCOPED_TRACE(ToString(c.element));
        EXPECT_EQ(GameRule::IsGridElement(c.element, defaults), c.grid);
        EXPECT_EQ(GameRule::ExchangeAble(c.element, defaults), c.exchange);
        EXPECT_EQ(GameRule::CanResort(c.element, defaults), c.resort);
        EXPECT_EQ(GameRule::IsFixedGrid(c.element, defaults), c.fixedGrid);
    }

    // A level that lifts Block (and the bomb) to layer 6, the layer of Box.
    auto lifted = defaults;
    lifted[static_cast<int>(E::Block)] = 6;
    // Each kind is looked up by itself, so the bomb has to be lifted along with Block to stay
    // exchangeable. Rainbow is left on 5 to show the opposite.
    lifted[static_cast<int>(E::Bomb)] = 6;
    // The same elements change sides once Block is on 6: Box now shares its layer, so it leaves
    // the grid and can be exchanged, while Egg, still on 5, becomes a grid element. JuiceBox on 7
    // differs from Block either way.
    const Case withLifted[] = {
        {E::Block, false, true, true, false}, {E::Bomb, false, true, true, false},
        {E::Box, false, true, false, false},  {E::Egg, true, false, false, false},
        {E::Rainbow, true, false, false, false}, {E::JuiceBox, true, false, false, true},
    };
    for (const Case& c : withLifted) {
        SCOPED_TRACE("lifted " + ToString(c.element));
        EXPECT_EQ(GameRule::IsGridElement(c.element, lifted), c.grid);
        EXPECT_EQ(GameRule::ExchangeAble(c.element, lifted), c.exchange);
        EXPECT_EQ(GameRule::CanResort(c.element, lifted), c.resort);
        EXPECT_EQ(GameRule::IsFixedGrid(c.element, lifted), c.fixedGrid);
    }

    // Kinds the table does not cover are taken at their default layer.
    const std::vector<int> shortTable{0, 5};
    // Box falls back to its default 6, which differs from Block's 5; Egg falls back to 5 and
    // matches it.
    EXPECT_TRUE(GameRule::IsGridElement(E::Box, shortTable));
    EXPECT_FALSE(GameRule::IsGridElement(E::Egg, shortTable));
    // With an empty table Block is compared with its own default layer, so it can never be a grid
    // element.
    EXPECT_FALSE(GameRule::IsGridElement(E::Block, {}));
}

TEST(GameRuleTest, DesignerTags) {
    struct Case {
        E element;
        const char* name;
        bool inCsv;
    };
    // Names are not unique: Cake and Susliks carry the same one and differ in the inCsv flag, so a
    // name alone cannot identify an element.
    const Case cases[] = {
        {E::None, "None", false},      {E::Block, "普通块", false},     {E::FlyBomb, "飞机", false},
        {E::Box, "箱子", true},        {E::Cake, "贝壳", true},         {E::Susliks, "贝壳", false},
        {E::Machine, "洗衣机", false}, {E::FruitBox, "花坛", true},     {E::TreasureMap, "藏宝图", true},
        {E::Max, "Max", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element));
        const GameElementsTag* tag = GameElementsTag::GetTag(c.element);
        // Stops the test on null, since the next lines read through the pointer.
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->name, c.name);
        EXPECT_EQ(tag->inCsv, c.inCsv);
    }
    // A value without a tag gives null, so callers have to check before using the result.
    EXPECT_EQ(GameElementsTag::GetTag(static_cast<E>(63)), nullptr);
    EXPECT_EQ(GameElementsTag::GetTag(static_cast<E>(-1)), nullptr);
}

TEST(GameRuleTest, EditorLists) {
    // The count is fixed, so adding or removing a droppable element means updating this number
    // too.
    EXPECT_EQ(StageEditorUitil::DropElements.size(), 21u);
    for (E e : {E::Block, E::Bomb, E::LineVertical, E::Fruit, E::UnderCreamCan, E::Duckling})
        EXPECT_TRUE(StageEditorUitil::CanDropElement(e)) << ToString(e);
    // Pumpkin and TreasureBottle are refused as well as Box, so being a special kind does not make
    // an element droppable.
    for (E e : {E::None, E::Box, E::Pumpkin, E::TreasureBottle}) EXPECT_FALSE(StageEditorUitil::CanDropElement(e)) << ToString(e);
    for (E e : {E::Hat, E::Statue, E::Susliks, E::DogFood, E::Emitter})
        EXPECT_TRUE(StageEditorUitil::IsNeverGenBlockElement(e)) << ToString(e);
    EXPECT_FALSE(StageEditorUitil::IsNeverGenBlockElement(E::Block));
    // Special here does not mean bomb: IceCage qualifies although IsBomb denies it.
    EXPECT_TRUE(StageEditorUitil::IsSpecialBlock(E::IceCage));
    EXPECT_FALSE(StageEditorUitil::IsSpecialBlock(E::Block));
}

}  // namespace
}  // namespace tovanest
