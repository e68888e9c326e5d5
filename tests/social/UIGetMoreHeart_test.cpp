// The lives window: its button layout, the refill for diamonds granted with the spend, the heart
// for an ad, and the shop when diamonds are short.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/RichLabel.h"
#include "play/LevelWindow.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "social/UIGetMoreHeart.h"
#include "shop/UIShop.h"
#include "social/PersonalMessage.h"
#include "social/PersonalMessageType.h"
#include "social/TeamManager.h"
#include "social/UIJoinTeam.h"
#include "social/UITeamLives.h"
#include "tests/play/LevelWindowsTest.h"

namespace tovanest {
namespace {

// n gifted lives waiting to be taken.
std::vector<std::shared_ptr<PersonalMessage>> Gifts(int n) {
    std::vector<std::shared_ptr<PersonalMessage>> gifts;
    for (int i = 0; i < n; ++i) {
        auto gift = std::make_shared<PersonalMessage>();
        gift->messageType(PersonalMessageType::GiveLives);
        gifts.push_back(gift);
    }
    return gifts;
}

TEST(UIGetMoreHeartButtons, TheLayoutFollowsHeartsGiftsAndAds) {
    struct Case {
        bool full;
        bool gifted;
        bool ad;
        int type;
    };
    const Case cases[] = {{true, true, true, 1},   {true, true, false, 1},  {true, false, true, 0}, {true, false, false, 0},
                          {false, true, true, 2},  {false, true, false, 3}, {false, false, true, 4}, {false, false, false, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIGetMoreHeart::GetBtnType(c.full, c.gifted, c.ad), c.type) << c.full << c.gifted << c.ad;
    }
}

class UIGetMoreHeartTest : public testing::LevelWindowsTest {
protected:
    UIGetMoreHeart* Open() {
        PopLevelWindow<UIGetMoreHeart>();
        RunFor(0.5f);
        return Shown<UIGetMoreHeart>() ? manager->Get<UIGetMoreHeart>() : nullptr;
    }
    static bool Active(UIGetMoreHeart& window, std::string_view name) {
        platform::Transform* found = UIWindow::Find(name, window.transform.get());
        return found != nullptr && found->gameObject().activeSelf();
    }
};

// Two hearts of five at 400 each missing: the refill costs 1200 and the three hearts arrive in the
// same step as the diamonds go.
TEST_F(UIGetMoreHeartTest, ARefillCostsTheMissingHeartsAndGrantsThemWithTheSpend) {
    settings.HeartPrice = 400;
    HeartManager::AddHeart(2 - HeartManager::GetHeartCount(), "Test", true);
    LocalUser::Current().Money = 1500;
    UIGetMoreHeart* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPrice, 1200);
    EXPECT_TRUE(Active(*window, "ButtonAddHeart"));
    EXPECT_FALSE(Active(*window, "ButtonPlay"));
    Click(*window, "Panel/ButtonGroup/ButtonAddHeart");
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    EXPECT_EQ(LocalUser::Current().Money, 300);
    RunFor(0.5f);
    EXPECT_FALSE(Shown<UIGetMoreHeart>());
}

// Short of diamonds: the shop opens over the window and no heart comes. An ad gives one heart.
TEST_F(UIGetMoreHeartTest, TooFewDiamondsOpenTheShopAndAnAdGivesOneHeart) {
    HeartManager::AddHeart(-HeartManager::GetHeartCount(), "Test", true);
    LocalUser::Current().Money = 100;
    ReadyAds({"AddHeart"});
    UIGetMoreHeart* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Active(*window, "ButtonAdsAddHeart")) << "no hearts, no gifts, an ad ready";
    Click(*window, "Panel/ButtonGroup/ButtonAddHeart");
    RunFor(0.5f);
    EXPECT_TRUE(Shown<UIShop>());
    EXPECT_EQ(HeartManager::GetHeartCount(), 0);
    EXPECT_EQ(GlobalVars::PurchaseSource, "NotMoreHeart");
    manager->ClosePop();
    RunFor(0.5f);
    ASSERT_TRUE(Shown<UIGetMoreHeart>());
    Click(*window, "Panel/ButtonGroup/ButtonAdsAddHeart");
    EXPECT_EQ(HeartManager::GetHeartCount(), 1);
}

// Seven gifted lives wait and no heart is held: five are accepted, the waiting count goes down from
// 7 to 2 as the hearts fly in and the held count up from 0 to 5; the window closes 0.5 s after the
// last flight. With hearts already full none is accepted and the window stays.
TEST_F(UIGetMoreHeartTest, GiftedLivesAreAcceptedUpToAFullSetAndFlyIn) {
    StartLevel();
    TeamManager teams;
    teams.receiveLivesMessages = Gifts(7);
    const auto lastTwo = std::vector(teams.receiveLivesMessages.end() - 2, teams.receiveLivesMessages.end());
    HeartManager::AddHeart(-HeartManager::GetHeartCount(), "Test", true);
    UIGetMoreHeart* window = Open();
    ASSERT_NE(window, nullptr);
    window->AcceptGiftedLives();
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    EXPECT_EQ(teams.receiveLivesMessages, lastTwo) << "the first five were taken";
    auto text = [&](std::string_view name) {
        return UIWindow::Find(name, window->transform.get())->gameObject().getComponent<platform::RichLabel>()->text();
    };
    EXPECT_EQ(text("HeartCountInGame"), "7");
    EXPECT_EQ(text("CurHeart"), "0");
    std::vector<std::string> waiting;
    for (int i = 0; i < 180 && Shown<UIGetMoreHeart>(); ++i) {
        Frame();
        if (waiting.empty() || waiting.back() != text("HeartCountInGame")) waiting.push_back(text("HeartCountInGame"));
    }
    EXPECT_EQ(waiting.back(), "2");
    EXPECT_EQ(text("CurHeart"), "5");
    EXPECT_FALSE(Shown<UIGetMoreHeart>()) << "closed after the flights";

    teams.receiveLivesMessages = Gifts(1);
    const auto waiting1 = teams.receiveLivesMessages;
    window = Open();
    ASSERT_NE(window, nullptr);
    window->AcceptGiftedLives();
    RunFor(1.0f);
    EXPECT_EQ(teams.receiveLivesMessages, waiting1) << "hearts full: refused";
    EXPECT_TRUE(Shown<UIGetMoreHeart>());
}

// On the home screen the team button leaves the lives where they are: a player in a team gets the
// team's lives window, one without a team the join-team window, told that the lives window sent him.
TEST_F(UIGetMoreHeartTest, OnTheHomeScreenTheTeamButtonOpensTheTeamsWindows) {
    TeamManager teams;
    teams.receiveLivesMessages = Gifts(2);
    HeartManager::AddHeart(-HeartManager::GetHeartCount(), "Test", true);
    struct Case {
        const char* team;
        bool teamLives;
    };
    for (const Case c : {Case{"team-7", true}, Case{"", false}}) {
        SCOPED_TRACE(c.team);
        LocalUser::Current().SetTeamId(c.team);
        teams.JoinTeamSource = TeamManager::ESource::UNKNOW;
        UIGetMoreHeart* window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Active(*window, "ButtonTeamHeart")) << "gifts wait";
        Click(*window, "Panel/ButtonGroup/ButtonTeamHeart");
        RunFor(0.5f);
        EXPECT_EQ(Shown<UITeamLives>(), c.teamLives);
        EXPECT_EQ(Shown<UIJoinTeam>(), !c.teamLives);
        EXPECT_EQ(teams.JoinTeamSource, c.teamLives ? TeamManager::ESource::UNKNOW : TeamManager::ESource::HELP);
        EXPECT_EQ(teams.receiveLivesMessages.size(), 2u) << "nothing accepted outside a level";
        EXPECT_EQ(HeartManager::GetHeartCount(), 0);
        manager->ClosePop();
        RunFor(0.5f);
    }
    LocalUser::Current().SetTeamId("");
}

}  // namespace
}  // namespace tovanest
