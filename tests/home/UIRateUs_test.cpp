// The rate-us prompt on its own template: which board shows for the switches and the stored
// rating, the delayed close button of the star board (3 s of real time), the star answers and
// what each stores, and the store invitations (the gold one pays 300 diamonds through the reward
// reveal). Frames are stepped by hand; the switches read scripted remote flags.
#include "home/UIRateUs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "home/app/TovanestSettingData.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/IRewardRevealWindow.h"
#include "player/LocalUser.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/home/NoticeTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;

// A reveal window that counts its openings.
class CountedReveal : public IRewardRevealWindow {
public:
    int opened = 0;
    // Each setter drops its argument and returns this same object, so a chain of calls ends in the
    // one Open that counts.
    IRewardRevealWindow& FlyBox(platform::Transform*) override { return *this; }
    IRewardRevealWindow& BoxId(int) override { return *this; }
    IRewardRevealWindow& BoxType(int) override { return *this; }
    IRewardRevealWindow& SetTitle(ETitle) override { return *this; }
    IRewardRevealWindow& SetItems(int, int, std::span<const int>) override { return *this; }
    IRewardRevealWindow& UseCollectElementIcon(bool) override { return *this; }
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()>) override { return *this; }
    IRewardRevealWindow& RefreshResource(bool) override { return *this; }
    IRewardRevealWindow& DisableFly(bool) override { return *this; }
    void Open(UIWindowManager::WindowMode) override { ++opened; }
};

// One window serves a whole test and is popped again for every case, so stored keys, switches and
// user data carry over unless the case resets them.
class RateUsTest : public testing::WindowWorld {
protected:
    RateUsTest() : loader(testing::StartApp(host)) {
        host.runtime().device().isEditor = true;
        loader.Skin = AppSkin::Solvane();
        loader.Skin.Url_RateUs = "https://store.test/tovanest";
        TovanestSettingData::registerType();
        platform::Animation::registerType();  // the star board's idle animation
        EXPECT_TRUE(Load("datas/gamedatas"));
        auto scripted = std::make_unique<testing::ScriptedFlags>();
        // The raw pointer is taken before the move, because CloudFlag owns the object from the
        // next line on. It may be used until the destructor clears the instance.
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        items = std::make_unique<GameUserItemManager>();
        rewards = std::make_unique<GameRewardManager>();
        // The manager gets a plain pointer to reveal, so the destructor body drops rewards while
        // that member still exists.
        rewards->SetRevealWindow(&reveal);
        LocalUser::Current() = LocalUser{};
        m_presets = host.runtime().registerPhaseHook(platform::Phase::Update, [] { AgileManager::Update(); });
        SetSwitches(true, false);
        window = GetOnQuarterSecondShows<UIRateUs>();
    }
    // The hook goes first so that no update follows the reset of AgileManager, and the reward
    // manager goes before the item manager that was made ahead of it.
    ~RateUsTest() override {
        host.runtime().unregisterPhaseHook(m_presets);
        AgileManager::Reset();
        rewards.reset();
        items.reset();
        QuilloraPlugin::Reset();
        CloudFlag::SetInstance(nullptr);
        LocalUser::Current() = LocalUser{};
    }
    // Both local switch records are set on, so the cases differ only in the scripted flags.
    void SetSwitches(bool rateUs, bool goldRate) {
        flags->ints["CloudSwitchRateUs"] = rateUs ? 1 : 0;
        flags->ints["CloudSwitchGoldRate"] = goldRate ? 1 : 0;
        ModuleSwitch* switches = ModuleSwitch::Instance();
        ASSERT_NE(switches, nullptr);
        switches->RateUs = {"RateUs", true};
        switches->GoldRate = {"GoldRate", true};
    }
    // A failed ASSERT returns from this helper only, and the calling test goes on. The three steps
    // take 0.375 s, enough for the window to reach Show.
    void Open() {
        manager->Pop(window);
        Step(3);
        ASSERT_EQ(window->State, WindowState::Show);
    }
    // Invokes the click listeners directly, without pointer input, so a press does not prove that
    // the button could be seen or reached. The steps give a closing window time to reach Hide
    // before the caller reads State.
    void Press(const char* name) {
        auto* button = window->GetChildComponent<platform::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        button->onClick().invoke();
        Step(3);
    }
    // Reads the object's own active flag, so a child of a hidden board can still count as shown.
    // The name has to exist in the template, because the found transform is used at once.
    bool Shown(const char* name) { return UIWindow::Find(name, window->transform.get())->gameObject().activeSelf(); }
    // Joins the names of the active boards, so a match with one name also proves the other two
    // hidden. First and third together would read "FirstBoard+ThirdBoard", none an empty string.
    std::string Boards() {
        std::string shown;
        for (const char* board : {"FirstBoard", "SecondBoard", "ThirdBoard"}) {
            if (Shown(board)) shown += std::string(shown.empty() ? "" : "+") + board;
        }
        return shown;
    }
    int StarsShown() {
        int shown = 0;
        for (auto& image : window->starImgs) shown += image && image->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }

    testing::RecordingLoader& loader;
    testing::ScriptedFlags* flags = nullptr;
    CountedReveal reveal;
    std::unique_ptr<GameUserItemManager> items;
    std::unique_ptr<GameRewardManager> rewards;
    UIRateUs* window = nullptr;
    platform::Runtime::HookId m_presets = 0;
};

TEST_F(RateUsTest, TheBoardFollowsTheSwitchesAndTheStoredRating) {
    struct Case {
        const char* name;
        bool rateUs;
        bool goldRate;
        int rateStar;  // -1: never stored
        const char* boards;
    };
    // Gold alone is not enough: in the last case it is on, but the prompt switch is off and
    // nothing is stored, and the plain invitation shows.
    const Case cases[] = {
        {"never rated", true, true, -1, "FirstBoard"},
        {"rated five: gold invitation", true, true, 5, "ThirdBoard"},
        {"rated five, no gold", true, false, 5, "SecondBoard"},
        {"prompt switch off", false, true, -1, "SecondBoard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSwitches(c.rateUs, c.goldRate);
        if (c.rateStar < 0) DB::DeleteKey("RateStar");
        else DB::SetInt("RateStar", c.rateStar);
        Open();
        EXPECT_EQ(Boards(), c.boards);
        manager->ClosePop();
        Step(6);
    }
}

TEST_F(RateUsTest, TheStarBoardsCloseButtonComesInAfterThreeSecondsOfRealTime) {
    Open();
    EXPECT_FALSE(Shown("CloseBtn1"));
    EXPECT_EQ(StarsShown(), 5);
    EXPECT_TRUE(window->m_firstIdleAnim->isPlaying());
    // A step is 0.125 s, so with the three in Open this stands at 2.625 s, short of the delay. The
    // four steps below reach 3.125 s and pass it. Changing the step count in Open shifts both
    // checks.
    Step(18);  // 0.375 s of show plus 2.25 s
    EXPECT_FALSE(Shown("CloseBtn1"));
    Step(4);
    EXPECT_TRUE(Shown("CloseBtn1"));
}

TEST_F(RateUsTest, StarAnswersStoreTheRatingAndEndThePromptsBelowFive) {
    struct Case {
        const char* name;
        int star;  // button index, -1: none chosen
        int presses;
        int rateStar;
        int ratedUser;
        int firstRateStage;  // -1: not stored
    };
    // The stored rating is the button index plus one, so index 2 gives 3. Of these cases only the
    // five-star one records the stage and leaves RatedUser at 0. Without a star, the second press
    // stores a real 0 and sets RatedUser.
    const Case cases[] = {
        {"three stars", 2, 1, 3, 1, -1},
        {"five stars at stage 57", 4, 1, 5, 0, 57},
        {"no star, pressed twice", -1, 2, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::DeleteKey("RateStar");
        DB::DeleteKey("RatedUser");
        DB::DeleteKey("FirstRateStage");
        LocalUser::Current().AvailabeStage = 57;
        const std::size_t urls = platform::AppServices::openedURLs().size();
        constexpr float kLongAgo = -1000.0f;
        // A marker value: any change from it shows that the answer set the ad time, which only the
        // five-star case may do.
        QLPlugin::AdsPlaySetting::SetLastShowAdTime(kLongAgo);
        Open();
        if (c.star >= 0) {
            Press(("Star" + std::to_string(c.star)).c_str());
            EXPECT_EQ(StarsShown(), c.star + 1);
            EXPECT_FALSE(window->m_firstIdleAnim->isPlaying());
            EXPECT_FALSE(Shown("Hand"));
        }
        // Runs one time less than presses: not at all for one press, once for two. The press that
        // stores and closes follows the loop.
        for (int press = 1; press < c.presses; ++press) {
            Press("RateBtn1");
            EXPECT_EQ(window->State, WindowState::Show) << "a first press without a star only arms the button";
            EXPECT_FALSE(DB::HasKey("RateStar"));
        }
        Press("RateBtn1");
        EXPECT_EQ(window->State, WindowState::Hide);
        // The fallback of -1 keeps a stored 0 apart from a missing key, which matters for the case
        // without a star.
        EXPECT_EQ(DB::GetInt("RateStar", -1), c.rateStar);
        EXPECT_EQ(DB::GetInt("RatedUser", 0), c.ratedUser);
        EXPECT_EQ(DB::GetInt("FirstRateStage", -1), c.firstRateStage);
        EXPECT_EQ(QLPlugin::AdsPlaySetting::LastShowAdTime() != kLongAgo, c.rateStar == 5)
            << "rating five stars starts the interstitials' wait again";
        EXPECT_EQ(platform::AppServices::openedURLs().size(), urls) << "no store page from the star board";
        Step(6);
    }
}

TEST_F(RateUsTest, TheInvitationsOpenTheStoreAndOnlyTheGoldOnePays) {
    struct Case {
        const char* name;
        bool gold;
        const char* button;
        bool store;
        int ratedUser;
        int money;
    };
    // The close buttons differ: CloseBtn2 leaves RatedUser unset, while CloseBtn3 sets it to 1
    // though no store page opens and nothing is paid.
    const Case cases[] = {
        {"store button", false, "RateBtn2", true, 1, 0},
        {"its close button stores nothing", false, "CloseBtn2", false, 0, 0},
        {"gold store button", true, "RateBtn3", true, 1, 300},
        {"gold close button", true, "CloseBtn3", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSwitches(true, c.gold);
        // A stored five skips the star board, so the gold switch picks the invitation: ThirdBoard
        // when on, SecondBoard when off.
        DB::SetInt("RateStar", 5);
        DB::DeleteKey("RatedUser");
        LocalUser::Current().Money = 0;
        // The reveal count and the list of opened pages keep growing over the cases, so each case
        // checks the growth since here, not the total.
        const int reveals = reveal.opened;
        const std::size_t urls = platform::AppServices::openedURLs().size();
        Open();
        Press(c.button);
        EXPECT_EQ(window->State, WindowState::Hide);
        EXPECT_EQ(DB::GetInt("RatedUser", 0), c.ratedUser);
        EXPECT_EQ(platform::AppServices::openedURLs().size() - urls, c.store ? 1u : 0u);
        if (c.store) {
            EXPECT_EQ(platform::AppServices::openedURLs().back(), "https://store.test/tovanest");
        }
        EXPECT_EQ(LocalUser::Current().Money, c.money);
        EXPECT_EQ(reveal.opened - reveals, c.money > 0 ? 1 : 0);
        Step(6);
    }
}

}  // namespace
}  // namespace tovanest
