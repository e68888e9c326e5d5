// The piggy bank: its fill by won levels, when it can be bought, its purchase on the billing
// stand-in (the diamonds, the next level, the reveal), its tips and its settings.

#include "shop/PiggyBankManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads_analytics/GA.h"
#include "play/LevelListeners.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

class PiggyBankTest : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        Load();
        piggy = std::make_unique<PiggyBankManager>();
    }
    void TearDown() override {
        // Members of the fixture are destroyed only after TearDown returns, so without this reset
        // the bank would still be alive while the base class takes its world down.
        piggy.reset();
        PurchaseWorld::TearDown();
    }
    // Writes the fill straight to the user instead of winning stages, so it also works while the
    // bank is inactive.
    void At(int level, int wins) {
        LocalUser::Current().PiggyLevel = level;
        LocalUser::Current().PiggyPassStage = wins;
    }

    std::unique_ptr<PiggyBankManager> piggy;
};

TEST_F(PiggyBankTest, WinsFillTheLevelsShareUpToItsMost) {
    struct Case {
        int level, wins;
        int add, diamonds;
        float progress;
        bool canBuy, full;
    };
    // The share is wins times the level's amount, cut at the level's most: at level 0, 11 wins
    // give 550 of 1000, too little to buy, 12 give 600 or 0.6, which is enough, and 40 stay at
    // 1000 rather than reaching 2000. Level 3 has no share and yields zeros and no sale.
    const Case cases[] = {
        {0, 0, 50, 0, 0.0f, false, false},       {0, 11, 50, 550, 0.55f, false, false}, {0, 12, 50, 600, 0.6f, true, false},
        {0, 25, 50, 1000, 1.0f, true, true},     {0, 40, 50, 1000, 1.0f, true, true},   {1, 15, 80, 1200, 0.6f, true, false},
        {2, 24, 150, 3600, 0.6f, true, false},   {3, 10, 0, 0, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.wins));
        At(c.level, c.wins);
        EXPECT_EQ(piggy->CurAddCount(), c.add);
        EXPECT_EQ(piggy->CurDiamondCount(), c.diamonds);
        EXPECT_FLOAT_EQ(piggy->CurProgress(), c.progress);
        EXPECT_EQ(piggy->CanBuy(), c.canBuy);
        EXPECT_EQ(piggy->Full(), c.full);
    }
}

TEST_F(PiggyBankTest, AWonLevelCountsWhileTheBankRunsAndMarksTheHomesAnimation) {
    At(0, 24);
    LevelListeners::PiggyStageWon();
    EXPECT_EQ(LocalUser::Current().PiggyPassStage, 24) << "inactive: nothing counted";
    piggy->m_isActive = true;
    LevelListeners::PiggyStageWon();
    EXPECT_EQ(DB::GetInt("PiggyPassStage", 0), 25);
    EXPECT_TRUE(piggy->needPlayFullEffectWhenHudShow);
    EXPECT_FALSE(piggy->needPlayAddAnimWhenHudShow);
    // Goes back to 3 wins because the 25th left the bank full, and a full bank marks the full
    // effect in place of the add animation.
    At(0, 3);
    LevelListeners::PiggyStageWon();
    EXPECT_TRUE(piggy->needPlayAddAnimWhenHudShow);
}

TEST_F(PiggyBankTest, TheOfferFollowsTheLevelAndTheGroup) {
    struct Case {
        int level;
        int group;
        int shopItemId;
    };
    // The group alters level 1 alone, offer 16 becoming 10. One bank serves all the cases, so the
    // group has to be looked up on the call and not kept from construction.
    for (const Case& c : {Case{0, 0, 15}, Case{1, 0, 16}, Case{2, 0, 17}, Case{0, 1, 15}, Case{1, 1, 10}, Case{2, 1, 17}}) {
        flags->ints["PiggyBankLV2ABTest"] = c.group;
        At(c.level, 0);
        ASSERT_NE(piggy->CurShopItem(), nullptr);
        EXPECT_EQ(piggy->CurShopItem()->shopItemId, c.shopItemId) << c.level << " " << c.group;
    }
}

TEST_F(PiggyBankTest, BelowTheBuyFillNoOrderStarts) {
    // Eleven wins are 0.55 of level 0, one win short of a sale.
    At(0, 11);
    piggy->BuyPiggyBank();
    EXPECT_TRUE(Billing().purchases.empty());
    EXPECT_EQ(PurchaseManager::GetPurchaseState(), PurchaseInterface::PurchaseState::None);
}

TEST_F(PiggyBankTest, APurchasePaysTheDiamondsAndMovesToTheNextLevelEmpty) {
    struct Case {
        int level, wins;
        const char* product;
        int paid;
        int nextLevel;
        const char* event;
    };
    // The payment is the fill at the time of sale: 15 wins at 80 pay 1200 from a bank that is not
    // full, and 40 at 150 pay exactly 6000. After level 2 the level stays at 2.
    const Case cases[] = {{0, 25, "tn.piggy", 1000, 1, "piggybank:buy:0:full"},
                          {1, 15, "tn.piggy.2", 1200, 2, "piggybank:buy:1:notfull"},
                          {2, 40, "tn.piggy.3", 6000, 2, "piggybank:buy:2:full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        At(c.level, c.wins);
        LocalUser::Current().Money = 0;
        reveal.opened = 0;
        piggy->BuyPiggyBank();
        ASSERT_FALSE(Billing().purchases.empty());
        EXPECT_EQ(Billing().purchases.back().first, c.product);
        Billing().ReportPaid(c.product);
        EXPECT_EQ(LocalUser::Current().Money, c.paid);
        EXPECT_EQ(LocalUser::Current().PiggyLevel, c.nextLevel);
        EXPECT_EQ(DB::GetInt("PiggyLevel", -1), c.nextLevel);
        EXPECT_EQ(LocalUser::Current().PiggyPassStage, 0);
        EXPECT_EQ(piggy->lastLevel, c.level);
        EXPECT_EQ(reveal.opened, 1);
        reveal.Close();
        const auto& events = QuilloraPlugin::GA()->Events();
        // Events of earlier cases stay in the list; the level inside the name keeps them from
        // matching here.
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const GA::Event& e) { return e.name == c.event; }));
        EXPECT_EQ(DB::GetString("LastPurchaseItem", ""), c.product);
    }
}

TEST_F(PiggyBankTest, ACancelledOrFailedPurchaseLeavesTheBankAsItWas) {
    for (bool cancel : {true, false}) {
        At(0, 25);
        piggy->BuyPiggyBank();
        if (cancel) Billing().ReportCancelled("tn.piggy");
        else Billing().ReportFailed("tn.piggy", BillingService::PurchaseFailureReason::PaymentDeclined);
        EXPECT_EQ(LocalUser::Current().PiggyLevel, 0);
        EXPECT_EQ(LocalUser::Current().PiggyPassStage, 25);
        EXPECT_EQ(LocalUser::Current().Money, 50);
    }
}

TEST_F(PiggyBankTest, TheTipsPopOnceAfterOpeningAndOnceForEachFullPiggy) {
    At(0, 3);
    EXPECT_FALSE(piggy->NeedPopTipWindow()) << "inactive";
    piggy->m_isActive = true;
    EXPECT_TRUE(piggy->NeedPopTipWindow());
    // One call serves both tips: on a bank that is not full it marks the opening tip as shown, and
    // on a full one, further down, the tip for the full bank.
    piggy->OnPopTipWindow();
    EXPECT_FALSE(piggy->NeedPopTipWindow());
    EXPECT_EQ(DB::GetInt("PiggyBank_PopTip", 0), 1);
    EXPECT_FALSE(piggy->NeedPopFullTipWindow());
    At(0, 25);
    EXPECT_TRUE(piggy->NeedPopFullTipWindow());
    piggy->OnPopTipWindow();
    EXPECT_FALSE(piggy->NeedPopFullTipWindow());
    At(1, 0);  // bought: empty again
    EXPECT_FALSE(piggy->NeedPopFullTipWindow());
    // The default of 1 tells a mark written back to 0 from one that is missing.
    EXPECT_EQ(DB::GetInt("PiggyBank_PopFullTip", 1), 0) << "cleared for the next fill";
    EXPECT_FALSE(piggy->NeedPopTipWindow()) << "the opening tip stays shown";
}

TEST_F(PiggyBankTest, TheSettingsComeFromTheRemoteFlagWhenItReads) {
    struct Case {
        const char* flag;
        int openLevel;
        bool logged;
    };
    const Case cases[] = {{"", 30, false}, {R"({"openLevel":12,"maxReward":[500],"needLevel":[5]})", 12, false}, {"{bad", 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Settings are kept once read, so they are dropped here to make the next Instance call
        // read the flag again.
        PiggyBankConfig::Reset();
        platform::Log::clear();
        flags->strings["PiggyBankConfig"] = c.flag;
        EXPECT_EQ(PiggyBankConfig::Instance().openLevel, c.openLevel);
        EXPECT_EQ(LoggedError("远程配置错误"), c.logged);
    }
}

TEST_F(PiggyBankTest, ASecondBankIsRefused) {
    // The fixture's own bank is still alive, so the constructor has to throw before FAIL is
    // reached.
    try {
        PiggyBankManager second;
        FAIL() << "a second bank was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "重复的单例：PiggyBankManager");
    }
}

}  // namespace
}  // namespace tovanest::shoptest
