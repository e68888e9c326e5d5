// The champion league's windows on the game's templates, tapped as a finger taps: the league
// window's stage, round and bar; its tier boxes (an earned one claims, any other shows what it
// pays, the points only in a free slot); its opening that pays the last tier; its play button.
// Then the tips, which stay due for the day until the league window has been opened.
#include "events/UIChampionLeague.h"

#include <gtest/gtest.h>

#include <string>

#include "events/UIChampionTips.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "platform/text/Format.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/UIStage.h"
#include "player/LocalUser.h"
#include "tests/events/ChampionLeagueWorld.h"

namespace tovanest {
namespace {

using Tiers = std::array<int, ChampionLeagueManager::kTiers>;

class ChampionLeagueWindow : public testing::ChampionLeagueWorld {
protected:
    ChampionLeagueWindow() {
        league->DetectActive();
        league->InitData();
    }

    template <class T>
    T* Open() {
        auto* window = GetOnQuarterSecondShows<T>();
        manager->Pop(window);
        Step(8);
        return window;
    }
    // `wins` league levels won.
    void Win(int wins) {
        for (int i = 0; i < wins; ++i) {
            EXPECT_TRUE(league->ResetStage());
            league->OnStageFinish();
        }
    }
    static std::string Text(UIWindow& window, const std::string& name) {
        auto* label = UIWindow::GetChildComponent<platform::Text>(name, window.transform.get());
        return label != nullptr ? label->text() : "<none>";
    }
    static std::string Sprite(UIWindow& window, const std::string& name) {
        auto* image = UIWindow::GetChildComponent<platform::UiImage>(name, window.transform.get());
        return image != nullptr && image->sprite() != nullptr ? image->sprite()->name() : "";
    }
    // The reward panel's slots: "sprite count" for each shown slot.
    static std::vector<std::string> Slots(UIChampionLeague& window) {
        std::vector<std::string> shown;
        for (int n = 1; n <= 3; ++n) {
            if (!NodeShown(window, "RewardItem" + std::to_string(n))) continue;
            shown.push_back(Sprite(window, "RewardItem" + std::to_string(n)) + " " + Text(window, "TextItemCount" + std::to_string(n)));
        }
        return shown;
    }
};

TEST_F(ChampionLeagueWindow, ItShowsTheStageTheRoundAndTheBarAndMarksTheDay) {
    Win(17);
    ASSERT_TRUE(league->NeedPopChampionTips());
    // Tiers 0 and 1 were earned on the way and taken, tier 2 was taken with them.
    league->GetPersonalRewards(2, false);
    Win(2);
    UIChampionLeague* window = Open<UIChampionLeague>();
    ASSERT_TRUE(Shows(window));
    EXPECT_EQ(Text(*window, "TextStage"), platform::format(LocalizationManager::GetLocalizationStr("UI_Champion_playbutton"), 20));
    EXPECT_EQ(Text(*window, "TextRound"), LocalizationManager::GetLocalizationStr("UI_Round") + "2") << "(20 - 1) / 15 + 1";
    EXPECT_FLOAT_EQ(window->slider->value(), 2.0f / 15.0f);
    EXPECT_FALSE(NodeShown(*window, "PanelRewardInfo"));
    EXPECT_FALSE(NodeShown(*window, "CloseTipBtn"));
    EXPECT_FALSE(league->NeedPopChampionTips()) << "the day's tips are satisfied";
}

TEST_F(ChampionLeagueWindow, ATakenBoxShowsItsRewardsAndAnEarnedBoxClaimsIt) {
    Win(9);
    league->GetPersonalRewards(1, false);  // tier 1 taken, tier 0 still earned
    ASSERT_EQ(league->HadPersonalRewards(), (Tiers{1, 2, 0}));
    UIChampionLeague* window = Open<UIChampionLeague>();
    ASSERT_TRUE(Shows(window));

    Click(*window, "Panel/Boxes/ImageRewardBox2");
    Step(4);
    EXPECT_TRUE(NodeShown(*window, "PanelRewardInfo")) << "a taken box shows its rewards";
    EXPECT_TRUE(NodeShown(*window, "CloseTipBtn"));
    EXPECT_EQ(window->m_rewardIndex, 1);
    EXPECT_EQ(window->panelRewardInfo->localPosition().y, 238.0f);
    // Three item rewards and 10 points: no slot is free, so the points are not shown.
    EXPECT_EQ(Slots(*window), (std::vector<std::string>{"c_item_gems x20", "c_item_bomb x1", "c_item_line x1"}));

    Click(*window, "Panel/CloseTipBtn");
    Step(4);
    EXPECT_FALSE(NodeShown(*window, "PanelRewardInfo"));

    const int money = LocalUser::Current().Money;
    Click(*window, "Panel/Boxes/ImageRewardBox1");
    Step(4);
    EXPECT_EQ(LocalUser::Current().Money - money, 10) << "the earned box claims its tier";
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{2, 2, 0}));
    EXPECT_EQ(reveal.opened, 2) << "its reveal (the first was tier 1's)";
    EXPECT_FALSE(NodeShown(*window, "PanelRewardInfo"));

    // Now taken, the same box shows what it paid: two rewards and the points in the free slot.
    Click(*window, "Panel/Boxes/ImageRewardBox1");
    Step(4);
    EXPECT_EQ(Slots(*window), (std::vector<std::string>{"c_item_gems x10", "c_item_hammer x1", "points x5"}));
    EXPECT_FALSE(NodeShown(*window, "ImageAdd1"));
    EXPECT_TRUE(NodeShown(*window, "ImageAdd3"));
}

TEST_F(ChampionLeagueWindow, OpeningWithTheLastTierEarnedPaysEveryEarnedTierInOneReveal) {
    Win(15);
    ASSERT_EQ(league->HadPersonalRewards(), (Tiers{1, 1, 1}));
    const int money = LocalUser::Current().Money;
    UIChampionLeague* window = Open<UIChampionLeague>();
    Step(16);
    ASSERT_TRUE(Shows(window)) << "input unlocked after the boxes' opening";
    EXPECT_EQ(LocalUser::Current().Money - money, 70);
    EXPECT_EQ(reveal.opened, 1);
    EXPECT_EQ(league->PersonalRoundStage(), 0);
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    EXPECT_FLOAT_EQ(window->slider->value(), 0.0f);
}

TEST_F(ChampionLeagueWindow, PlayLoadsTheDrawnLevelAndOpensItsStartWindow) {
    UIChampionLeague* window = Open<UIChampionLeague>();
    const int before = UIStage::PopStageInfoCount;
    Click(*window, "Panel/ButtonPlay");
    Step(4);
    EXPECT_EQ(UIStage::PopStageInfoCount, before + 1);
    EXPECT_FALSE(UIStage::LastPopWasRetry);
    ASSERT_NE(GlobalVars::CurStageData, nullptr);
    EXPECT_EQ(GlobalVars::CurStageData->StageNum, league->CurRealStageNum());
    EXPECT_EQ(GlobalVars::CurStageNum, 1);

    // No playable level left: the league closes and no start window opens.
    league->SetCurRealStageNum(0);
    GlobalVars::CurStageData.reset();
    timeReward = {11, 12, 13};
    window = Open<UIChampionLeague>();
    Click(*window, "Panel/ButtonPlay");
    Step(8);
    EXPECT_EQ(UIStage::PopStageInfoCount, before + 1);
    EXPECT_FALSE(league->IsActive());
    EXPECT_NE(window->GetState(), UIWindowManager::UIWindowState::Show);
}

// The tips stay due for the day until the league window has been opened: closing them leaves
// them for the next home visit; their play button opens the league window in their place.
TEST_F(ChampionLeagueWindow, ClosingTheTipsLeavesThemDueAndTheirPlayOpensTheLeague) {
    ASSERT_TRUE(league->NeedPopChampionTips());
    UIChampionTips* tips = Open<UIChampionTips>();
    ASSERT_TRUE(Shows(tips));
    EXPECT_FALSE(NodeShown(*tips, "Effect_UIChamp"));
    Click(*tips, "Panel/ButtonClose");
    Step(8);
    EXPECT_NE(tips->GetState(), UIWindowManager::UIWindowState::Show);
    EXPECT_TRUE(league->NeedPopChampionTips()) << "due again at the next visit today";

    tips = Open<UIChampionTips>();
    Click(*tips, "Panel/ButtonPlay");
    Step(8);
    auto* window = manager->Get<UIChampionLeague>(UIWindowManager::GetWindowName<UIChampionLeague>());
    EXPECT_TRUE(Shows(window));
    EXPECT_NE(tips->GetState(), UIWindowManager::UIWindowState::Show);
    EXPECT_FALSE(league->NeedPopChampionTips());
}

}  // namespace
}  // namespace tovanest
