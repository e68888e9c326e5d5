/*
 * Checks how the drop generator picks the rule for each new piece and what it remembers between
 * picks. Each test fills the rule list, draws through GetNormalDropConfig and then looks at the
 * rules chosen or at their drop counters. The counters live in the rules themselves, so the
 * outcome of a draw depends on the draws before it. A fresh copy starts those counters again from
 * zero.
 */
#include "board/stage/DropData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameElements.h"

namespace tovanest::stage {
namespace {

using E = GameElements;

// What GetNormalDropConfig hands out for `pieces` new pieces: the element and the rule's index in
// the generator's list, e.g. "Vase#1"; "-" for none.
std::vector<std::string> Drops(DropData& drop, int pieces) {
    std::vector<std::string> out;
    for (int i = 0; i < pieces; ++i) {
        // The returned pointer points into specialDropConfigs, so subtracting data() gives the
        // rule's index. That tells apart two rules of one element, and holds as long as the list
        // is not resized between draws.
        const DropConfig* rule = drop.GetNormalDropConfig();
        if (rule == nullptr) {
            // Drawing goes on after an empty result, so the output has one entry for each piece
            // asked for.
            out.emplace_back("-");
            continue;
        }
        const auto index = rule - drop.specialDropConfigs.data();
        out.push_back(std::string(ToString(rule->element)) + "#" + std::to_string(index));
    }
    return out;
}

TEST(DropDataTest, CountedModeTakesTheHighestPrioritySpecialWithAllowanceLeft) {
    struct Case {
        const char* what;
        std::vector<DropConfig> rules;
        int pieces;
        std::vector<std::string> expected;
    };
    // In the first case Vase outranks Egg although it is listed later: its allowance of 2 covers
    // pieces one and two, Egg's 1 covers the third, and the plain Block rule supplies the last
    // two.
    const Case cases[] = {
        {"priority, not list order, decides between elements",
         {{1, E::Egg, 1}, {2, E::Vase, 1}, {0, E::Block, 1}},
         5,
         {"Vase#1", "Vase#1", "Egg#0", "Block#2", "Block#2"}},
        {"rules of one element are used up in list order",
         {{1, E::Vase, 1}, {2, E::Vase, 3}},
         4,
         {"Vase#0", "Vase#1", "Vase#1", "-"}},
        {"no Block rule and every allowance spent: nothing",
         {{1, E::Egg, 1}},
         2,
         {"Egg#0", "-"}},
        {"an element outside the priority list never drops",
         {{5, E::Box, 1}, {0, E::Block, 1}},
         2,
         {"Block#1", "Block#1"}},
        {"count 0 never drops, except for Block",
         {{0, E::Cake, 1}, {0, E::Block, 1}},
         2,
         {"Block#1", "Block#1"}},
        {"the first Block rule is the plain one",
         {{0, E::Block, 1}, {0, E::Block, 2}},
         1,
         {"Block#0"}},
    };
    for (const Case& c : cases) {
        // A new generator for each case, since counters left from an earlier case would use up the
        // allowances.
        DropData drop;
        drop.specialDropConfigs = c.rules;
        EXPECT_EQ(Drops(drop, c.pieces), c.expected) << c.what;
    }
}

// Four draws give Egg, Egg, Block, Block. Egg reaches its count of 2 and is finished; Block stays
// at 0, so it can never run out.
TEST(DropDataTest, BlockRulesAreNeverCountedAndSpecialRulesCountTheirDrops) {
    DropData drop;
    drop.specialDropConfigs = {{2, E::Egg, 1}, {0, E::Block, 1}};
    Drops(drop, 4);
    EXPECT_EQ(drop.specialDropConfigs[0].dropCount, 2);
    EXPECT_TRUE(drop.specialDropConfigs[0].DropFinished());
    EXPECT_EQ(drop.specialDropConfigs[1].dropCount, 0);
}

TEST(DropDataTest, GetDropConfigFindsTheFirstRuleOfTheElement) {
    DropData drop;
    drop.specialDropConfigs = {{1, E::Vase, 1}, {2, E::Egg, 1}, {3, E::Vase, 2}};
    // Comparing addresses shows that the first Vase rule is returned, and the rule itself, not a
    // copy.
    EXPECT_EQ(drop.GetDropConfig(E::Vase), &drop.specialDropConfigs[0]);
    EXPECT_EQ(drop.GetDropConfig(E::Egg), &drop.specialDropConfigs[1]);
    EXPECT_EQ(drop.GetDropConfig(E::Cake), nullptr);
    EXPECT_FALSE(drop.HasCustomColorWeight());
    drop.colorWeight = {2};
    EXPECT_TRUE(drop.HasCustomColorWeight());
}

TEST(DropDataTest, AFreshCopyKeepsTheRulesAndForgetsTheDrops) {
    DropData drop;
    drop.specialDropConfigs = {{1, E::Vase, 2}, {0, E::Block, 1}};
    drop.colorWeight = {1, 3};
    drop.normalPercent = 40;
    Drops(drop, 2);
    // Makes sure there is a drop to forget; without it the zero expected in the copy would prove
    // nothing.
    ASSERT_EQ(drop.specialDropConfigs[0].dropCount, 1);

    const DropData copy = drop.FreshCopy();
    ASSERT_EQ(copy.specialDropConfigs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.specialDropConfigs[i].element, drop.specialDropConfigs[i].element);
        EXPECT_EQ(copy.specialDropConfigs[i].hp, drop.specialDropConfigs[i].hp);
        EXPECT_EQ(copy.specialDropConfigs[i].count, drop.specialDropConfigs[i].count);
        EXPECT_EQ(copy.specialDropConfigs[i].dropCount, 0);
    }
    EXPECT_EQ(copy.colorWeight, drop.colorWeight);
    EXPECT_EQ(copy.normalPercent, 40);
}

}  // namespace
}  // namespace tovanest::stage
