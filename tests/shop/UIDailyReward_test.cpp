// The daily video reward on its own template, with the ad network's stand-in scripted: when the
// home offers it (from stage 5, again only more than 5 stages after the last showing, not after a
// collect, and all again after the day's reset), the booster drawn anew at every showing, and the
// watched video paying 50 diamonds, a heart and that booster once, with the reveal.
#include "shop/UIDailyReward.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/data/DB.h"
#include "home/MapDailyResets.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/ui/UiImage.h"
#include "player/GameItemImages.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using Format = QLPlugin::AdMediationKit::Format;

// Monday 28 December 2026, 09:00.
const DateTime kMonday(2026, 12, 28, 9, 0, 0);

// Each test starts with one rewarded video ready under the window's placement and held open once
// shown, so the test itself decides how it ends. The booster draw is scripted through rolls and
// recorded in draws, and the clock stands at kMonday. The tests then set a stage, show the window,
// click, and let the ad kit report the outcome.
class DailyReward : public testing::EventWindowWorld {
protected:
    DailyReward() {
        QLPlugin::AdsPlaySetting::availableStage = [] { return LocalUser::Current().AvailabeStage; };
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        ads = static_cast<QLPlugin::ApplovinAdapter*>(QuilloraPlugin::Ads());
        ads->Init();
        ads->Kit().script.fillsLoads = true;
        HoldAds();
        ads->Kit().SetReady(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId, true);
        QLPlugin::AdLogicUnit unit;
        unit.type = QuilloraADS::AdType::Video;
        unit.logicPoint = UIDailyReward::kPlacement;
        ads->Setting.logicUnits = {unit};
        GlobalVars::InitAds = true;
        // Rolls are used up from the front. With none left the draw gives 1, which is the rainbow,
        // so a test that does not care about the booster need not script it.
        UIDailyReward::random = [this](int min, int max) {
            draws.push_back({min, max});
            const int r = rolls.empty() ? 1 : rolls.front();
            if (!rolls.empty()) rolls.erase(rolls.begin());
            return r;
        };
        At(kMonday);
        window = GetOnQuarterSecondShows<UIDailyReward>();
    }
    ~DailyReward() override {
        // These hooks are static and outlive the fixture. The random one captures this, so leaving
        // it set would let a later draw write into a destroyed object.
        UIDailyReward::random = nullptr;
        GlobalVars::InitAds = false;
        QLPlugin::AdsPlaySetting::availableStage = nullptr;
        QuilloraPlugin::Reset();
    }

    void HoldAds() { ads->Kit().script.playsThrough = false; }
    // The held video earns its reward and closes.
    void WatchTheAd() {
        QLPlugin::AdMediationKit& kit = ads->Kit();
        kit.RevenuePaid(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId);
        // The reward is reported before the close. A close without it is the case of a video left
        // early, which must pay nothing.
        kit.ReceivedReward(QLPlugin::AdsPlaySetting::adVideoId);
        kit.Hidden(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId);
        Step(2);
    }
    // The home shows the window at `stage`, as its pop-up opens it.
    void ShowAt(int stage) {
        // The stage is set before the window pops, because the showing stores the current stage as
        // LastPopDailyRewardStage.
        LocalUser::Current().AvailabeStage = stage;
        manager->Pop(window);
        Step(4);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may merely follow from this one.
        ASSERT_TRUE(Shows(window));
    }
    void CloseIt() {
        Click(*window, "Panel/AbandonBtn");
        Step(4);
        ASSERT_NE(window->GetState(), UIWindowManager::UIWindowState::Show);
    }
    // Asks the home's question without opening the window. The stage it sets stays set for
    // whatever the test does next.
    static bool OfferedAt(int stage) {
        LocalUser::Current().AvailabeStage = stage;
        return GlobalVars::NeedPopUIDailyReward();
    }
    std::string Gift() const { return window->rewardImg->sprite() ? window->rewardImg->sprite()->name() : ""; }

    QLPlugin::ApplovinAdapter* ads = nullptr;
    UIDailyReward* window = nullptr;
    std::vector<int> rolls;
    std::vector<std::pair<int, int>> draws;
};

TEST_F(DailyReward, ItIsOfferedFromStageFiveAndAfterAShowingOnlyMoreThanFiveStagesOn) {
    EXPECT_FALSE(OfferedAt(4));
    EXPECT_TRUE(OfferedAt(5)) << "both keys 0";

    ShowAt(12);
    EXPECT_EQ(DB::GetInt("LastPopDailyRewardStage", 0), 12);
    CloseIt();
    struct Case {
        int stage;
        bool offered;
    };
    // The last showing was at 12. Stage 17 is exactly 5 further and still refused, while 18 is 6
    // further and offered.
    for (const Case& c : {Case{12, false}, Case{17, false}, Case{18, true}, Case{25, true}}) {
        EXPECT_EQ(OfferedAt(c.stage), c.offered) << c.stage;
    }

    // The next day's reset comes first: offered again at once.
    At(kMonday + TimeSpan::fromDays(1));
    // Stage 13 is only 1 past the showing at 12, so the distance rule alone would refuse it. The
    // offer shows that the reset also clears the stored stage.
    MapDailyResets::RefreshDailyReward();
    EXPECT_TRUE(OfferedAt(13));
}

TEST_F(DailyReward, AWatchedVideoPaysTheBundleOnceAndNothingIsOfferedUntilTheNextReset) {
    // 50 lies in the middle third, 34 to 66. It has to be scripted before ShowAt, since the draw
    // happens at the showing and not at the click.
    rolls = {50};  // the bomb
    ShowAt(7);
    const int money = LocalUser::Current().Money;
    const int bombs = GameUserItemManager::Instance->GetItemCount(GameItem::ItemPreGame_Bomb);
    // This local count hides the fixture's ads adapter inside the test body. WatchTheAd is a
    // member and still reaches the adapter.
    const int ads = LocalUser::Current().AdsCountToday();
    Click(*window, "Panel/CollectBtn");
    Step(2);
    EXPECT_EQ(LocalUser::Current().Money, money) << "nothing before the video has been watched";
    WatchTheAd();
    EXPECT_EQ(LocalUser::Current().Money - money, UIDailyReward::kMoney);
    EXPECT_EQ(GameUserItemManager::Instance->GetItemCount(GameItem::ItemPreGame_Bomb) - bombs, 1);
    EXPECT_EQ(LocalUser::Current().AdsCountToday() - ads, 1);
    EXPECT_EQ(DB::GetInt("GetDailyReward", 0), 1);
    EXPECT_EQ(reveal.opened, 1);

    // Stage 30 is 23 past the showing at 7, far enough for the distance rule, so the refusal comes
    // from the collect.
    EXPECT_FALSE(OfferedAt(30)) << "collected today";
    At(kMonday + TimeSpan::fromHours(6), false);
    // Six hours on is 15:00 of the same Monday, so calling the reset again must not bring the
    // offer back.
    MapDailyResets::RefreshDailyReward();
    EXPECT_FALSE(OfferedAt(30)) << "the same day's reset was spent";
    At(kMonday + TimeSpan::fromDays(1));
    MapDailyResets::RefreshDailyReward();
    EXPECT_TRUE(OfferedAt(30)) << "the next day";
}

TEST_F(DailyReward, AVideoClosedEarlyPaysNothing) {
    ShowAt(7);
    const int money = LocalUser::Current().Money;
    Click(*window, "Panel/CollectBtn");
    Step(2);
    // Only the close is reported, without the reward that WatchTheAd sends first. Money, the
    // collected mark and the reveal must all stay untouched.
    ads->Kit().Hidden(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId);
    Step(2);
    EXPECT_EQ(LocalUser::Current().Money, money);
    EXPECT_EQ(DB::GetInt("GetDailyReward", 0), 0);
    EXPECT_EQ(reveal.opened, 0);
}

// r from 1 to 99 in thirds; each showing draws again.
TEST_F(DailyReward, TheBoosterIsDrawnAnewAtEveryShowing) {
    struct Case {
        int r;
        GameItem booster;
    };
    const Case cases[] = {{1, GameItem::ItemPreGame_Rainbow},  {33, GameItem::ItemPreGame_Rainbow}, {34, GameItem::ItemPreGame_Bomb},
                          {66, GameItem::ItemPreGame_Bomb},    {67, GameItem::ItemPreGame_Line},    {99, GameItem::ItemPreGame_Line}};
    // The cases stand on both sides of each border: 33 and 34, then 66 and 67, with 1 and 99 as
    // the ends of the range.
    for (const Case& c : cases) EXPECT_EQ(UIDailyReward::BoosterOf(c.r), c.booster) << c.r;

    // One roll for each showing: 10 falls in the first third and 80 in the last, so a booster kept
    // from the first showing would be noticed.
    rolls = {10, 80};
    ShowAt(5);
    EXPECT_EQ(window->m_randomItem, GameItem::ItemPreGame_Rainbow);
    EXPECT_EQ(Gift(), GameItemImages::GetPurchasedItemImg(GameItem::ItemPreGame_Rainbow));
    CloseIt();
    ShowAt(11);
    EXPECT_EQ(window->m_randomItem, GameItem::ItemPreGame_Line) << "the reopened window drew again";
    EXPECT_EQ(Gift(), GameItemImages::GetPurchasedItemImg(GameItem::ItemPreGame_Line));
    // The second bound is exclusive, so 100 gives 99 at most. Two entries also prove that each
    // showing draws exactly once.
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{1, 100}, {1, 100}})) << "1 to 99";
}

}  // namespace
}  // namespace tovanest
