// The reward reveal in the running game: the reward manager made at start-up fills and opens the
// screen's reveal window, and closing the window ends the reveal; a reveal with nothing to show
// closes the pop-up in its way and says which one it was.

#include "player/UINewItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/MessageName.h"
#include "framework/State.h"
#include "home/UIMainLoading.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "player/GameUserItemManager.h"
#include "shop/SubscribeManager.h"
#include "shop/UIDailyReward.h"
#include "shop/UISubscription.h"
#include "tests/framework/ShellWorld.h"
#include "tests/player/PlayerTestSupport.h"

namespace tovanest {
namespace {

using Flow = GameRewardManager::RewardFlow;
using Mode = GameRewardManager::WindowMode;
using Strings = std::vector<std::string>;

class RewardReveal : public testing::ShellWorld {
protected:
    RewardReveal() {
        AnswerPings();
        Start();
        ReachStartScreen();
        EXPECT_TRUE(host.pumpUntil([] { return !UIMainLoading::instance->IsShowing(); }, 240));
    }
    static State& Screen() { return *App::Instance->CurentState(); }
    static std::string OpenPop() {
        const UIWindow* pop = Screen().UI.CurrentPop();
        return pop ? pop->Name() : "";
    }
    static bool Reported(const std::string& part) {
        const Strings texts = ErrorTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
};

TEST_F(RewardReveal, TheWindowShowsWhatWasGrantedAndClosingItEndsTheReveal) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr) << "made at start-up";
    const int coins = LocalUser::Current().Coins;
    int completions = 0;
    rewards->AppendCoins(120, "Test").AppendItem(GameItem::Item_AddOneHeart, 2, 0, "Test");
    rewards->BoxId(4).SetTitle(GameRewardManager::ETitle::VipPrivilege).OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
    host.step(10);

    ASSERT_EQ(OpenPop(), "UINewItem");
    const UINewItem* window = Screen().UI.Get<UINewItem>();
    EXPECT_EQ(window->rewardData.coins, 120);
    EXPECT_EQ(window->rewardData.items.at(static_cast<size_t>(GameItem::Item_AddOneHeart)), 2);
    EXPECT_TRUE(window->rewardData.available);
    EXPECT_EQ(window->m_boxId, 4);
    EXPECT_TRUE(window->m_isFromBox);
    EXPECT_EQ(window->m_title, GameRewardManager::ETitle::VipPrivilege);
    EXPECT_EQ(rewards->GetFlow(), Flow::PlayAnimation);
    EXPECT_EQ(LocalUser::Current().Coins, coins + 120) << "granted before it is shown";

    EventLog events({MessageName::ON_COIN_ADD, MessageName::ON_MONEY_ADD});
    Screen().UI.ClosePop();
    host.step(10);
    EXPECT_EQ(OpenPop(), "");
    EXPECT_EQ(events.Take(), (Strings{"ON_COIN_ADD(0)", "ON_MONEY_ADD(0)"})) << "the counters catch up";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards->GetFlow(), Flow::Success);
    EXPECT_FALSE(rewards->HasReward());
    EXPECT_FALSE(window->rewardData.available);

    // Opened by anyone else, the window ends no reveal when it closes.
    Screen().UI.Pop<UIDailyReward>();
    host.step(10);
    rewards->AppendCoins(5, "Test");
    Screen().UI.Pop<UINewItem>();
    host.step(10);
    Screen().UI.ClosePop();
    host.step(10);
    EXPECT_EQ(rewards->GetCoins(), 5);
    EXPECT_EQ(rewards->GetFlow(), Flow::HasSavedToLocal);
}

TEST_F(RewardReveal, NothingToShowClosesThePopUpInTheWayAndNamesIt) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    Screen().UI.Pop<UIDailyReward>();
    host.step(10);
    Screen().UI.PopSub<UISubscription>();
    host.step(10);
    ASSERT_EQ(OpenPop(), "UISubscription");

    int completions = 0;
    rewards->OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
    host.step(10);
    EXPECT_TRUE(Reported("Empty reward! CurrentPop UISubscription PopFrom UIDailyReward"));
    EXPECT_EQ(OpenPop(), "UIDailyReward") << "the pop-up in the way closed, the one below it shows again";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards->GetFlow(), Flow::Success);

    // Stacked over the current pop-up, an empty reveal leaves it open.
    rewards->Show(Mode::PopSub);
    host.step(10);
    EXPECT_TRUE(Reported("Empty reward! CurrentPop UIDailyReward PopFrom Empty"));
    EXPECT_EQ(OpenPop(), "UIDailyReward");
}

TEST_F(RewardReveal, TheIdleAnimationPlaysOnACopyOfTheRewardAndEndsTheReveal) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    platform::SceneObject& icon = host.runtime().scene().createObject("RewardIcon", &platform::Scene::find("UI")->transform());
    int completions = 0;
    rewards->AppendCoins(10, "Test").OnAllComplete([&] { ++completions; });
    rewards->ShowByIdleAnim(icon, false);
    EXPECT_EQ(rewards->GetFlow(), Flow::PlayAnimation);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(host.pumpUntil([&] { return rewards->GetFlow() == Flow::Success; }, 240)) << "the preset plays to its end";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(rewards->HasReward());
    EXPECT_FALSE(Reported("cannot play")) << "the preset is in the shipped animation data";
    EXPECT_TRUE(icon.activeSelf()) << "the copy played, not the original";
}

// The subscriber's daily gift of the shipped settings: 20 diamonds and a hammer, granted at once
// and counted for the reveal.
TEST_F(RewardReveal, TheSubscribersDailyGiftIsGrantedFromTheSettings) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    const int money = LocalUser::Current().Money;
    const int hammers = GameUserItemManager::Instance->GetItemCount(GameItem::ItemInGame_Hammer);
    SubscribeManager subscribe;
    subscribe.m_dailyRewardDue = true;
    subscribe.SendDailyReward();
    EXPECT_FALSE(subscribe.NeedSendDailyReward());
    EXPECT_EQ(LocalUser::Current().Money, money + 20);
    EXPECT_EQ(GameUserItemManager::Instance->GetItemCount(GameItem::ItemInGame_Hammer), hammers + 1);
    EXPECT_EQ(rewards->GetMoneys(), 20);
    EXPECT_EQ(rewards->GetItems()[static_cast<size_t>(GameItem::ItemInGame_Hammer)], 1);
    EXPECT_EQ(rewards->GetFlow(), Flow::HasSavedToLocal);
}

}  // namespace
}  // namespace tovanest
