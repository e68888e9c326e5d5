// The home screen on the game's start scene: built from its template by the home state, its
// click gate, its input lock with the deferred deliveries, its show and hide with the panel
// animations, the after-level flight of the won reward into the counters, and the build button.

#include "home/HudManager.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/UICollectElementTitle.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/data/LocalizationManager.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UINextRoom.h"
#include "furnishing/UINotEnoughCoins.h"
#include "furnishing/UserRoomManager.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/MapPopManager.h"
#include "home/MapState.h"
#include "home/UIChangeName.h"
#include "player/GlobalVars.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/PiggyBankManager.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/framework/ShellWorld.h"
#include "tests/furnishing/NewRoomCeremony.h"
#include "ui/animation/FlowManager.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {
namespace {

using testing::ShellWorld;

// Fixture that runs the game as far as a loaded home state, so each test works on the live static
// HudManager and the scene objects it points to. Tests set fields on the shared managers directly,
// call the matching refresh or message, and step frames. Much of that state is static or held in
// singletons, so a change made by a test outlives the line that made it until something puts it
// back.
class HomeScreen : public ShellWorld {
protected:
    // The game on its home state (past the first level, so the home screen stays), every sound
    // recorded.
    void SetUp() override {
        // Both component types are registered before Start, so they are known by the time the home
        // state builds the screen that uses them.
        PageView::registerType();
        PageSelector::registerType();
        AnswerPings();
        TovanesteApp& app = Start();
        ReachStartScreen();
        LocalUser::Current().AvailabeStage = 2;
        app.ChangeState(std::make_unique<MapState>());
        // Changing state takes frames. The cast is tested first because the previous state may
        // still be current, and its load flag would say nothing about the home.
        ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<MapState*>(app.CurentState()) && app.CurentState()->IsLoadComplete(); }, 600));
        ASSERT_TRUE(testsupport::AcceptTheNewRoom(host)) << "nothing built yet: the new room's ceremony comes first";
        // The recorder goes in last, so sounds from start-up and from the ceremony are not in the
        // list that the tests count.
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
        ASSERT_TRUE(HudManager::isCreate);
    }

    // Frames until the home screen has finished showing and its sequence let go of its input.
    void Settle() {
        // Both halves matter: the screen can count as active while its opening sequence still
        // holds the lock, and a tap made then would be dropped by the click gate.
        ASSERT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
    }

    // Counts the sound the click gate plays for a tap it lets through, so zero means the tap was
    // swallowed before its callback.
    int Clicks() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "sound_button1")); }

    // Names of the sounds played, in order, written by the RecordingAudio installed in SetUp.
    // Tests count entries, and clear the list when earlier sounds would spoil the count.
    std::vector<std::string> sounds;
};

TEST_F(HomeScreen, TheHomeStateBuildsAndShowsTheFrameWithItsPagesAndButtons) {
    Settle();
    EXPECT_EQ(HudManager::hudState, HudManager::HudState::Show);
    // The loop takes pointers to the static handles, so each check reads the handle HudManager
    // itself holds, and fails if that page was not found when the frame was built.
    for (const auto* page : {&HudManager::shopBoard, &HudManager::leaderBoard, &HudManager::mainBoard, &HudManager::teamBoard,
                             &HudManager::settingBoard}) {
        EXPECT_TRUE(*page);
    }
    ASSERT_TRUE(HudManager::startBtn);
    ASSERT_TRUE(HudManager::m_ButtonLeague);
    ASSERT_TRUE(HudManager::buttonBattlePass);
    ASSERT_TRUE(HudManager::m_pageSelector);
    EXPECT_TRUE(HudManager::startBtn->gameObject().activeSelf());
    EXPECT_FALSE(HudManager::m_ButtonLeague->gameObject().activeSelf()) << "play or league, never both";
    EXPECT_FALSE(HudManager::buttonBattlePass->gameObject().activeSelf()) << "an inactive feature hides its button";
    EXPECT_EQ(HudManager::m_pageSelector->curIndex, HudManager::kMainPage);
    EXPECT_NE(HudManager::coinPos, platform::Vector3{}) << "the fly targets are captured after the first show";
}

// Each case closes the gate for one reason, taps, checks that neither the callback nor the click
// sound ran, and opens it again. The final tap runs with no reason left.
TEST_F(HomeScreen, TheClickGateDropsTapsWhileLockedAnimatingOrRevealing) {
    Settle();
    // A button of the test's own on the HUD root, wired through AddClickEvent like the real ones,
    // lets the callback be counted without opening a window.
    platform::Button& button = HudManager::m_hud->addComponent<platform::Button>();
    int ran = 0;
    HudManager::AddClickEvent(&button, [&] { ++ran; });
    struct Case {
        const char* name;
        std::function<void()> block;
        std::function<void()> release;
    };
    // The panel case works by unequal counts: 3 animations started and 1 finished means 2 are
    // still running, so taps are dropped. Setting both to 0 makes them equal again, which reads as
    // nothing running.
    const std::vector<Case> cases = {
        {"locked", [] { HudManager::LockEvent(); }, [] { HudManager::UnLockEvent(); }},
        {"panels animating",
         [] {
             HudManager::m_playingAgileCount = 3;
             HudManager::m_finishedAgileCount = 1;
         },
         [] { HudManager::m_playingAgileCount = HudManager::m_finishedAgileCount = 0; }},
        {"reward reveal animating",
         [] { GameRewardManager::Instance->SetFlow(GameRewardManager::RewardFlow::PlayAnimation); },
         [] { GameRewardManager::Instance->SetFlow(GameRewardManager::RewardFlow::None); }},
    };
    for (const Case& c : cases) {
        c.block();
        button.onClick().invoke();
        EXPECT_EQ(ran, 0) << c.name;
        EXPECT_EQ(Clicks(), 0) << c.name << ": a dropped tap plays no sound";
        c.release();
    }
    // The count becomes 1, not 4, so the three blocked taps were discarded and not kept for later.
    button.onClick().invoke();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Clicks(), 1);

    // Wiring a null button must be reported in the error log and otherwise do nothing; the search
    // below looks for part of the text, so the rest of the message may vary.
    HudManager::AddClickEvent(nullptr, [] {});
    const std::vector<std::string> errors = ErrorTexts();
    EXPECT_NE(std::find_if(errors.begin(), errors.end(), [](const std::string& e) { return e.find("bt is null!") != std::string::npos; }),
              errors.end());
}

// Flows queued on the app are handed out by UnLockEvent, one per call and from the newest end. An
// unlock while the screen is hidden takes nothing from the queue, so both entries are still there
// after the show.
TEST_F(HomeScreen, DeferredDeliveriesComeOnePerReleaseNewestFirstOnlyWhileShown) {
    Settle();
    TovanesteApp& app = *TovanesteApp::RealInstance();
    std::vector<std::string> ran;
    HudManager::HideWithoutAnim();
    app.AddUnExpectFlow([&] { ran.push_back("older"); });
    app.AddUnExpectFlow([&] { ran.push_back("newer"); });
    HudManager::UnLockEvent();
    EXPECT_TRUE(ran.empty()) << "nothing while hidden";
    HudManager::ShowWithoutAnim();
    HudManager::UnLockEvent();
    EXPECT_EQ(ran, std::vector<std::string>{"newer"});
    HudManager::UnLockEvent();
    EXPECT_EQ(ran, (std::vector<std::string>{"newer", "older"}));
}

// Follows one hide and one show through their animations, then repeats each in the state it leads
// to. A caller must be ready for both timings: the callback comes frames later when panels have to
// move, but inside the call itself when the screen is already as asked.
TEST_F(HomeScreen, ShowAndHideRunTheirCallbacksOnceWhenThePanelsHaveFinished) {
    Settle();
    int hidden = 0;
    bool activeAtHide = false;
    // The lambda samples the root's active flag at the moment it runs, because by the time the
    // test continues the root has been switched off.
    HudManager::Hide([&] {
        ++hidden;
        activeAtHide = HudManager::m_hud->activeSelf();
    });
    EXPECT_EQ(hidden, 0) << "the panels animate out first";
    EXPECT_TRUE(HudManager::m_lockEvent);
    ASSERT_TRUE(host.pumpUntil([&] { return hidden > 0; }, 120));
    // Thirty more frames give a second, unwanted callback time to show itself before the count is
    // checked.
    host.step(30);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(activeAtHide) << "the callback runs before the root goes";
    EXPECT_FALSE(HudManager::m_hud->activeSelf());
    // The hide leaves the panels at scale zero, so a show has to bring the scale back to one as
    // well as reactivate the root.
    EXPECT_EQ(HudManager::m_left->gameObject().transform().localScale(), platform::Vector3::zero());

    int shown = 0;
    HudManager::Show([&] { ++shown; });
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(host.pumpUntil([&] { return shown > 0; }, 120));
    host.step(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(HudManager::m_left->gameObject().transform().localScale(), platform::Vector3::one());

    // The count is checked with no frame stepped in between, which proves the callback ran inside
    // Show.
    HudManager::Show([&] { ++shown; });
    EXPECT_EQ(shown, 2) << "already shown: at once";
    int again = 0;
    HudManager::HideWithoutAnim();
    HudManager::Hide([&] { ++again; });
    EXPECT_EQ(again, 1) << "hidden already: at once";
}

// A show that comes while the panels are still growing out (a window opened and closed at once)
// waits for the hide: the hide's callback runs, and then the panels grow in again and stay.
TEST_F(HomeScreen, AShowWhileThePanelsGrowOutBringsThemBackOnceTheHideHasFinished) {
    Settle();
    int hidden = 0, shown = 0;
    HudManager::Hide([&] { ++hidden; });
    // Three frames are enough for the hide to be under way but not over. The assertion below
    // guards that assumption: if the animation became shorter, the test would no longer cover the
    // overlap.
    host.step(3);
    ASSERT_EQ(hidden, 0) << "still growing out";
    HudManager::Show([&] { ++shown; });
    ASSERT_TRUE(host.pumpUntil([&] { return shown > 0 && !HudManager::m_lockEvent; }, 240));
    host.step(30);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(HudManager::IsAcitve());
    EXPECT_TRUE(HudManager::m_hud->activeSelf());
    // All five panels are checked by name, since one left at a smaller scale would not show in the
    // active flags or in the callback counts.
    for (UIAgileObject* panel : {HudManager::m_left.get(), HudManager::m_right.get(), HudManager::m_top.get(), HudManager::m_mid.get(),
                                 HudManager::m_bottom.get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject().transform().localScale(), platform::Vector3::one()) << panel->gameObject().name();
    }
}

// The lock is released when the finished count reaches the started count. If 5 panels were started
// and the refusing one were not counted, the numbers would stay at 4 of 5 and input would be shut
// for good. The refusal must therefore count as finished, and is also logged with the preset and
// the panel's name.
TEST_F(HomeScreen, APanelThatRefusesItsAnimationCountsAsFinishedAndTheScreenUnlocks) {
    Settle();
    HudManager::Hide();
    ASSERT_TRUE(host.pumpUntil([] { return !HudManager::m_lockEvent; }, 120));
    // The top panel is still busy with an animation of its own: it refuses the show's preset,
    // whose completion would never come.
    HudManager::m_top->State = UIAgileObject::AnimState::Playing;
    int shown = 0;
    HudManager::Show([&] { ++shown; });
    ASSERT_TRUE(host.pumpUntil([&] { return shown > 0 && !HudManager::m_lockEvent; }, 200)) << "the screen stays locked";
    EXPECT_EQ(shown, 1);
    const std::vector<std::string> errors = ErrorTexts();
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& e) { return e.find("HUD_TopLeft_Show was refused by Top") != std::string::npos; }),
              errors.end());
}

// The balance is paid first and the display catches up later. The counter goes from 130 to 160
// only when the flying icons land, and landing also clears the pending reward.
TEST_F(HomeScreen, AWonRewardFliesIntoTheCountersWhichEndAtTheStoredBalances) {
    Settle();
    LocalUser& user = LocalUser::Current();
    user.Money = 130;
    user.Coins = 41;
    // A message with an amount of 0 brings a counter to the stored balance, which gives the test a
    // known starting text.
    MessageCenter::Instance().SendMessage(MessageName::ON_MONEY_ADD, {std::any(0)});
    MessageCenter::Instance().SendMessage(MessageName::ON_COIN_ADD, {std::any(0)});
    host.step(60);
    EXPECT_EQ(HudManager::m_moneyText->text(), "130");
    // The win pays 30 diamonds and 1 coin; the counters keep the old amounts until they land.
    user.Money = 160;
    user.Coins = 42;
    // The reward is only noted here; ShowHudPlayingFlow starts the flight. The stored balances
    // already include it, so this call must not pay it a second time.
    HudManager::SetGameWinReward(30, 1);
    EXPECT_TRUE(HudManager::NeedPlayGameWinEffect());
    HudManager::ShowHudPlayingFlow();
    host.step(10);
    EXPECT_EQ(HudManager::m_moneyText->text(), "130");
    ASSERT_TRUE(host.pumpUntil([] { return !HudManager::m_lockEvent; }, 600)) << "the sequence ends and unlocks";
    host.step(60);
    EXPECT_EQ(HudManager::m_moneyText->text(), "160");
    EXPECT_EQ(HudManager::m_coinText->text(), "42");
    EXPECT_FALSE(HudManager::NeedPlayGameWinEffect());
    EXPECT_NE(std::count(sounds.begin(), sounds.end(), "sound_coin_add"), 0);
}

// A reveal that ends after the home screen's counters are gone (its window destroyed at shutdown
// refreshes the counters) counts nothing and throws nothing.
TEST_F(HomeScreen, CounterMessagesAfterTheCountersAreGoneAreIgnored) {
    Settle();
    ASSERT_NE(HudManager::m_coinText.get(), nullptr);
    platform::Scene::destroy(HudManager::m_coinText->gameObject());
    platform::Scene::destroy(HudManager::m_moneyText->gameObject());
    // The step lets the destruction take effect, after which the handles read null. The handlers
    // stay subscribed, so they have to check the labels themselves.
    host.step(1);
    ASSERT_EQ(HudManager::m_coinText.get(), nullptr);
    // Both amounts are sent because 0 sets the text to the balance while 25 starts a climb, and
    // either could touch the missing label.
    for (const char* message : {MessageName::ON_COIN_ADD, MessageName::ON_MONEY_ADD}) {
        SCOPED_TRACE(message);
        EXPECT_NO_THROW(MessageCenter::Instance().SendMessage(message, {std::any(0)}));
        EXPECT_NO_THROW(MessageCenter::Instance().SendMessage(message, {std::any(25)}));
    }
}

// Walks the button through three stages: nothing built and no coins, one piece built with plenty
// of coins, and the room finished with the next one unlocked. RefreshBuildBtn reads the room and
// the balance at the time of the call, so it is called after each change.
TEST_F(HomeScreen, TheBuildButtonShowsTheRoomsProgressItsAffordablePiecesAndThenTheNextRoom) {
    Settle();
    UserRoomManager& rooms = *UserRoomManager::Instance;
    LocalUser& user = LocalUser::Current();
    const int room = user.AvailableRoomIndex;
    user.Coins = 0;
    HudManager::RefreshBuildBtn();
    const std::string start = HudManager::m_buildProgressText->text();
    const size_t slash = start.find('/');
    ASSERT_NE(slash, std::string::npos) << start;
    // Takes the room's piece count from the label, so the test does not depend on one room's data:
    // "0/12" would have its slash at index 1 and give 12. More than one piece is needed, or the
    // first unlock would already finish the room.
    const int total = std::stoi(start.substr(slash + 1));
    ASSERT_GT(total, 1);
    EXPECT_EQ(start, "0/" + std::to_string(total));
    EXPECT_FALSE(HudManager::m_canBuildRedDot->activeSelf()) << "no coins, nothing affordable";

    // Coins are still 0 here, so the list of buildable pieces and UnlockFurniture do not depend on
    // the balance. It is the red dot that takes the coins into account.
    ASSERT_TRUE(rooms.UnlockFurniture(room, rooms.GetCanBuildFurnituresId(room).front()));
    user.Coins = 1000000;
    HudManager::RefreshBuildBtn();
    EXPECT_EQ(HudManager::m_buildProgressText->text(), "1/" + std::to_string(total));
    EXPECT_FLOAT_EQ(HudManager::m_buildProgressImg->fillAmount(), 1.0f / static_cast<float>(total));
    EXPECT_TRUE(HudManager::m_canBuildRedDot->activeSelf());
    EXPECT_EQ(HudManager::m_canBuildCount->text(), std::to_string(rooms.GetCanBuildFurnituresId(room).size()));
    EXPECT_TRUE(HudManager::m_buildText->gameObject().activeSelf());
    EXPECT_FALSE(HudManager::newRoomEffect->activeSelf());

    // The list is asked for again on every pass because each unlock changes it, and it is checked
    // before front(), which is undefined on an empty list. The limit of 100 ends the loop if the
    // room makes no progress.
    for (int guard = 0; guard < 100 && !rooms.IsFinishedRoom(room); ++guard) {
        ASSERT_FALSE(rooms.GetCanBuildFurnituresId(room).empty());
        rooms.UnlockFurniture(room, rooms.GetCanBuildFurnituresId(room).front());
    }
    ASSERT_TRUE(rooms.IsFinishedRoom(room));
    // With the next room unlocked, the badge shows "!" in place of a number and the finish text
    // takes the place of the build text. The flag for having finished all rooms has to stay off.
    ASSERT_TRUE(rooms.CheckNewRoomUnlock());
    HudManager::RefreshBuildBtn();
    EXPECT_TRUE(HudManager::m_canBuildRedDot->activeSelf());
    EXPECT_EQ(HudManager::m_canBuildCount->text(), "!");
    EXPECT_TRUE(HudManager::newRoomEffect->activeSelf());
    EXPECT_EQ(HudManager::m_FinishText->text(), LocalizationManager::GetLocalizationStr("UI_BtnUnlockNewRoom"));
    EXPECT_FALSE(HudManager::m_buildText->gameObject().activeSelf());
    EXPECT_FALSE(HudManager::m_finishAllRoomFlag->activeSelf());

    // The room on view is the finished room being built: the tap offers the next room.
    user.CurrentViewRoomIndex = room;
    HudManager::buildBtn->onClick().invoke();
    EXPECT_TRUE(App::Instance->CurentState()->UI.IsActive<UINextRoom>());
}

// The flight and the sequence are separate. Off the main page the icons still land and the reward
// is used up, but the sequence does not move on, so the input lock stays until the main page is
// back.
TEST_F(HomeScreen, LeavingTheMainPagePausesTheSequenceAndComingBackGoesOnOrPopsTheNextItem) {
    Settle();
    HudManager::SetGameWinReward(30, 1);
    HudManager::ShowHudPlayingFlow();
    host.step(5);
    ASSERT_TRUE(HudManager::m_lockEvent);
    HudManager::pageView->pageTo(0);
    // No frame is stepped after pageTo, so the page change reaches the tab bar within the call.
    EXPECT_EQ(HudManager::m_pageSelector->curIndex, 0) << "the tab bar follows the page";
    host.step(300);
    EXPECT_TRUE(HudManager::m_lockEvent) << "the landings while paused do not end the step";
    EXPECT_FALSE(HudManager::NeedPlayGameWinEffect()) << "the reward landed all the same";
    HudManager::pageView->pageTo(2);
    ASSERT_TRUE(host.pumpUntil([] { return !HudManager::m_lockEvent; }, 60)) << "coming back resumes it";

    // Nothing to resume: coming back to the main page pops the next home pop-up.
    int popped = 0;
    // With the sequence over, the item is due but waits for the main page: moving on to page 4
    // leaves it alone, and returning to page 2 pops it within the call.
    MapPopManager::Add("HudTestPop").SetCondition([] { return true; }).SetPop([&] { ++popped; });
    MapPopManager::SetPopImmediatily("HudTestPop");
    HudManager::pageView->pageTo(4);
    EXPECT_EQ(popped, 0);
    HudManager::pageView->pageTo(2);
    EXPECT_EQ(popped, 1);
}

TEST_F(HomeScreen, TheDiamondCounterClimbsByTheGainWithTicksAndNeverPastTheBalance) {
    Settle();
    LocalUser& user = LocalUser::Current();
    struct Case {
        int shown, balance, gain;
        const char* text;
        int ticks;
    };
    // The counter ends at the smaller of shown plus gain and the balance: 100 + 30 = 130 under
    // 200, but 200 + 30 is held at 200, and 500 + 30 drops to 470. Ticks depend on the gain alone,
    // one per whole 5 up to 10, so 30 gives 6 even where the number does not rise, and 500 would
    // give 100 but stops at 10.
    const std::vector<Case> cases = {
        {100, 200, 3, "103", 0},      // under 5: no tick
        {100, 200, 30, "130", 6},     // one tick per 5
        {100, 2000, 500, "600", 10},  // at most 10 ticks
        {200, 200, 30, "200", 6},     // shown at the balance already: no overshoot
        {500, 470, 30, "470", 6},     // a spend event lands on the (lower) balance
    };
    for (const Case& c : cases) {
        // The first message, with amount 0, puts the counter at the starting value. The sound list
        // is cleared after it, so the ticks counted belong to the gain that follows.
        user.Money = c.shown;
        HudManager::OnMoneyChange({std::any(0)});
        host.step(60);
        sounds.clear();
        user.Money = c.balance;
        HudManager::OnMoneyChange({std::any(c.gain)});
        host.step(60);
        EXPECT_EQ(HudManager::m_moneyText->text(), c.text) << c.gain;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound_diamond"), c.ticks) << c.gain;
        EXPECT_EQ(HudManager::currentShowMoney, std::stoi(c.text));
    }
}

// The whole path without hand-set rewards: the level reports its win to HudManager, the reward
// waits there across the change of state, and the next home screen plays it.
TEST_F(HomeScreen, AWonLevelSendsItsRewardHomeWhereItFliesIntoTheCounters) {
    Settle();
    TovanesteApp& app = *TovanesteApp::RealInstance();
    LocalUser& user = LocalUser::Current();
    const int moneyBefore = user.Money;
    DebugSwitch::AutoPass = true;  // the level wins by itself
    app.ChangeState(std::make_unique<GameState>());
    ASSERT_TRUE(host.pumpUntil([&] { return HudManager::NeedPlayGameWinEffect(); }, 3000)) << "the win was not told";
    DebugSwitch::AutoPass = false;
    EXPECT_GT(HudManager::gameWinDiamond, 0);
    EXPECT_EQ(HudManager::gameWinCoin, 1);
    // The balance grows before the home is back, so the new screen has to show the old amount on
    // purpose; taking the stored balance at once would give the flight nothing to add.
    EXPECT_EQ(user.Money, moneyBefore + HudManager::gameWinDiamond) << "the diamonds are paid at the win";
    app.ChangeState(std::make_unique<MapState>());
    ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<MapState*>(app.CurentState()) && app.CurentState()->IsLoadComplete(); }, 600));
    EXPECT_EQ(HudManager::m_moneyText->text(), std::to_string(moneyBefore)) << "the counter waits for the flight";
    ASSERT_TRUE(host.pumpUntil([] { return !HudManager::NeedPlayGameWinEffect(); }, 600)) << "the reward never landed";
    host.step(60);
    EXPECT_EQ(HudManager::m_moneyText->text(), std::to_string(user.Money));
    EXPECT_EQ(HudManager::m_coinText->text(), std::to_string(user.Coins));
}

// Each block turns one feature on by its flag, refreshes its button, and turns it off again so
// that it does not affect the next.
TEST_F(HomeScreen, FeatureButtonsShowWhileTheirFeatureIsActiveWithTheirState) {
    Settle();
    BattlePassManager& pass = *BattlePassManager::instance;
    ChampionLeagueManager& league = *ChampionLeagueManager::instance;
    PiggyBankManager& piggy = *PiggyBankManager::Instance;
    BeginnerAdsGiftManager& adsGift = *BeginnerAdsGiftManager::instance;

    // Battle pass: the dot counts the claimable rewards, and keeps what it showed while a win's
    // points are still to fly.
    pass.m_isActive = true;
    pass.CurrentData.level = 0;
    HudManager::RefreshBattlePass();
    EXPECT_TRUE(HudManager::buttonBattlePass->gameObject().activeSelf());
    EXPECT_FALSE(HudManager::battlePassDot->activeSelf()) << "nothing to claim";
    pass.CurrentData.level = 3;
    // Points still waiting to fly make the refresh skip the dot. Level 3 would already give 3
    // claimable rewards, yet the dot stays off until this value is back to 0.
    pass.lastAddExp = 2;
    HudManager::RefreshBattlePass();
    EXPECT_FALSE(HudManager::battlePassDot->activeSelf()) << "unchanged until the points have flown";
    pass.lastAddExp = 0;
    HudManager::RefreshBattlePass();
    EXPECT_TRUE(HudManager::battlePassDot->activeSelf());
    EXPECT_EQ(HudManager::textBattlePassCount->text(), "3");
    pass.m_isActive = false;
    HudManager::RefreshBattlePass();
    EXPECT_FALSE(HudManager::buttonBattlePass->gameObject().activeSelf());
    // The dot stays set when the button around it is hidden, so its own flag does not tell whether
    // the player can see it.
    EXPECT_TRUE(HudManager::battlePassDot->activeSelf()) << "an inactive pass leaves its dot alone";

    // Champion league: its button takes the play button's place.
    league.m_isActive = true;
    league.m_currentStage = 7;
    HudManager::RefreshChampionLeague();
    EXPECT_FALSE(HudManager::startBtn->gameObject().activeSelf());
    EXPECT_TRUE(HudManager::m_ButtonLeague->gameObject().activeSelf());
    EXPECT_EQ(HudManager::m_LeagueText->text(), "Level 7");
    league.m_isActive = false;
    HudManager::RefreshChampionLeague();
    EXPECT_TRUE(HudManager::startBtn->gameObject().activeSelf());
    EXPECT_FALSE(HudManager::m_ButtonLeague->gameObject().activeSelf());

    // Piggy bank: before its fill animation it shows the amount from before the win.
    piggy.m_isActive = true;
    LocalUser::Current().PiggyLevel = 1;  // 80 of 2000 a win
    LocalUser::Current().PiggyPassStage = 3;
    // Three wins at 80 make 240, and 240 / 2000 = 0.12. With the animation pending, the last win
    // is left out: 2 * 80 = 160, which fills 0.08.
    piggy.needPlayAddAnimWhenHudShow = true;
    HudManager::RefreshPiggyBank();
    EXPECT_EQ(HudManager::textPiggyBankCount->text(), "160");
    EXPECT_FLOAT_EQ(HudManager::imgPiggyBankProgress->fillAmount(), 0.08f);
    piggy.needPlayAddAnimWhenHudShow = false;
    HudManager::RefreshPiggyBank();
    EXPECT_EQ(HudManager::textPiggyBankCount->text(), "240");
    EXPECT_FLOAT_EQ(HudManager::imgPiggyBankProgress->fillAmount(), 0.12f);
    piggy.m_isActive = false;

    // Newcomer ad gift: one lock per ad still to watch.
    adsGift.m_isActive = true;
    // Progress 2 opens the locks at index 0 and 1 and leaves the one at index 2 closed.
    adsGift.SetCurProgress(2);
    HudManager::RefreshBeginnerAdsGiftBtn();
    std::vector<bool> locks;
    for (const auto& lock : HudManager::beginnerGiftLock) locks.push_back(lock->activeSelf());
    EXPECT_EQ(locks, (std::vector<bool>{false, false, true}));
    adsGift.m_isActive = false;
}

// The bar moves first and the callback comes after a further wait, so the frame counts sample
// three moments: during the fill, after it but before the callback, and after both. The last 60
// frames check that the callback does not repeat.
TEST_F(HomeScreen, TheBuildBarFillsToTheRoomsProgressAndThenCompletesOnce) {
    Settle();
    UserRoomManager& rooms = *UserRoomManager::Instance;
    const int room = LocalUser::Current().AvailableRoomIndex;
    ASSERT_TRUE(rooms.UnlockFurniture(room, rooms.GetCanBuildFurnituresId(room).front()));
    const float target = rooms.GetCurrentBuildCountProgress(room);
    HudManager::m_buildProgressImg->setFillAmount(0.0f);
    int done = 0;
    HudManager::PlayBuildProgress(true, [&] { ++done; });
    host.step(10);
    EXPECT_GT(HudManager::m_buildProgressImg->fillAmount(), 0.0f) << "on its way";
    host.step(15);  // past 0.334 s
    EXPECT_FLOAT_EQ(HudManager::m_buildProgressImg->fillAmount(), target);
    EXPECT_EQ(done, 0) << "a finished room waits 0.5 s more";
    host.step(40);
    EXPECT_EQ(done, 1);
    host.step(60);
    EXPECT_EQ(done, 1);
}

// The balance has already dropped to 50 when the coins start to fly, so the counter must lag
// behind it and pass through 52 and 51 as the coins leave.
TEST_F(HomeScreen, SpentCoinsLeaveTheCounterOneByOne) {
    Settle();
    LocalUser& user = LocalUser::Current();
    user.Coins = 50;  // three already spent
    std::vector<std::string> log;
    HudManager::PlayUseCoin({0, 0, 0}, 3, [&] { log.push_back("last start at " + HudManager::m_coinText->text()); },
                            [&] { log.push_back("first landed"); });
    std::vector<std::string> shown;
    for (int frame = 0; frame < 120; ++frame) {
        host.step();
        // A text is stored when it differs from the last one stored, so the list holds the
        // sequence of values and not one entry per frame.
        const std::string& now = HudManager::m_coinText->text();
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "52"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "51"), shown.end());
    EXPECT_EQ(shown.back(), "50");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "first landed") << "the third leaves 0.4 s in, before the first (0.5 s flight) lands";
}

// The title is created at the first refresh with the event active and then kept. Ending the event
// sets its scale to zero instead of destroying it, so the pointer taken here stays valid and can
// be compared later to prove the reuse.
TEST_F(HomeScreen, TheCollectionTitleIsEmbeddedOnceAndHiddenByScaleWhenTheEventEnds) {
    Settle();
    CollectElementManager& collect = *CollectElementManager::instance;
    collect.m_isActive = true;
    HudManager::RefreshCollectElement();
    UICollectElementTitle* title = HudManager::m_UICollectElementTitle;
    ASSERT_NE(title, nullptr);
    platform::Transform& bar = *title->transform;
    ASSERT_NE(bar.parent(), nullptr);
    EXPECT_EQ(bar.parent()->gameObject().name(), "AnchorTop");
    EXPECT_EQ(bar.siblingIndex(), 0) << "drawn behind its siblings";
    EXPECT_EQ(bar.localScale(), platform::Vector3::one());
    ASSERT_TRUE(title->m_ProgressTxt);
    title->m_ProgressTxt->setText("");
    HudManager::RefreshCollectElement();
    EXPECT_FALSE(title->m_ProgressTxt->text().empty()) << "every refresh fills the bar again";

    collect.m_isActive = false;
    HudManager::RefreshCollectElement();
    EXPECT_EQ(bar.localScale(), platform::Vector3::zero()) << "kept, but invisible";
    collect.m_isActive = true;
    HudManager::RefreshCollectElement();
    EXPECT_EQ(HudManager::m_UICollectElementTitle, title) << "a later event reuses it";
    EXPECT_EQ(bar.localScale(), platform::Vector3::one());

    // It animates out with the top panel and in again with it (whatever its scale), and is
    // whole again once the show is over.
    int hidden = 0;
    HudManager::Hide([&] { ++hidden; });
    // The count is read right after the call, before a frame runs. The title must be counted with
    // the panels, or the hide could finish while it is still moving.
    EXPECT_EQ(HudManager::m_playingAgileCount, 6) << "five panels and the title";
    ASSERT_TRUE(host.pumpUntil([&] { return hidden == 1; }, 120));
    int shown = 0;
    HudManager::Show([&] { ++shown; });
    EXPECT_EQ(HudManager::m_playingAgileCount, 6);
    ASSERT_TRUE(host.pumpUntil([&] { return shown == 1; }, 120));
    EXPECT_EQ(bar.localScale(), platform::Vector3::one());
    collect.m_isActive = false;
}

TEST_F(HomeScreen, TheTopBarsButtonsOpenTheShopPageAndTheCoinWindowOverThePopUp) {
    Settle();
    GlobalVars::PurchaseSource = "";
    HudManager::m_moneyBtn->onClick().invoke();
    // The button tags "HUD", and the shop page it moves to tags its own purchases at once.
    EXPECT_EQ(GlobalVars::PurchaseSource, "HudShopBoard");
    EXPECT_EQ(HudManager::pageView->curIndex, 0) << "the diamond button moves to the shop page";
    HudManager::pageView->pageTo(2);
    // The return to the main page has to release the input lock first, because a tap on the coin
    // button during it would be dropped.
    ASSERT_TRUE(host.pumpUntil([] { return !HudManager::m_lockEvent; }, 60));

    State& home = *App::Instance->CurentState();
    // A pop-up is opened first so that the coin window has something to cover. CurrentPop gives
    // the window on top, so closing the coin window must make it the build window again.
    home.UI.Pop<UIBuild>();
    host.step(30);
    HudManager::coinBtn->onClick().invoke();
    host.step(30);
    EXPECT_NE(dynamic_cast<UINotEnoughCoins*>(home.UI.CurrentPop()), nullptr);
    home.UI.ClosePop();
    host.step(30);
    EXPECT_NE(dynamic_cast<UIBuild*>(home.UI.CurrentPop()), nullptr) << "the pop-up it covered comes back";
}

TEST_F(HomeScreen, TheAchievementButtonAsksForANameFirstWhenThePlayerHasNone) {
    Settle();
    State& home = *App::Instance->CurentState();
    struct Case {
        const char* nickname;
        bool nameChanged;
        bool asksName;
    };
    // The name is asked for when it is blank, whatever the flag says, or when it contains "User"
    // and has not been changed. "User1234" with the flag set passes, and "Mia" passes without it.
    const std::vector<Case> cases = {
        {"User1234", false, true},  // the given name, never changed
        {"User1234", true, false},  // a chosen name that contains "User"
        {"   ", true, true},        // blank
        {"Mia", false, false},
    };
    for (const Case& c : cases) {
        LocalUser::Current().NickName = c.nickname;
        UIChangeName::NameChanged = c.nameChanged;
        HudManager::buttonMasterPoint->gameObject().setActive(true);
        HudManager::buttonMasterPoint->onClick().invoke();
        host.step(30);
        const UIWindow* open = home.UI.CurrentPop();
        ASSERT_NE(open, nullptr) << c.nickname;
        EXPECT_EQ(open->Name(), c.asksName ? "UIChangeName" : "UIMasterPoint") << "'" << c.nickname << "'";
        if (c.asksName) {
            UIChangeName* change = home.UI.Get<UIChangeName>();
            ASSERT_TRUE(change->onFinish);
            // Calling the window's callback stands for a finished naming. It has to lead on to the
            // window the tap was meant to open.
            change->onFinish();
            host.step(30);
            EXPECT_EQ(home.UI.CurrentPop()->Name(), "UIMasterPoint") << "the achievements follow the name";
        }
        home.UI.ClosePop();
        host.step(30);
        // Closing the window brings the home screen back under a lock; without this wait the next
        // case's tap would be dropped.
        ASSERT_TRUE(host.pumpUntil([] { return !HudManager::m_lockEvent; }, 120));
    }
    // The flag is static, so it is put back for the tests that run after this one.
    UIChangeName::NameChanged = false;
}

// Needs no scene, since the count depends on the amount alone. No diamonds give no icons;
// otherwise the values fit 5 + (diamonds - 100) / 50 in whole numbers, held between 5 and 10. So
// 149 gives 5, 150 gives 6, and 349 gives 5 + 4 = 9, one below the top that 350 reaches.
TEST(HudManagerIcons, DiamondIconsGrowWithTheWin) {
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 5}, {149, 5}, {150, 6}, {200, 7}, {349, 9}, {350, 10}, {5000, 10}};
    for (const auto& [diamonds, icons] : cases) EXPECT_EQ(HudManager::DiamondIconCount(diamonds), icons) << diamonds;
}

}  // namespace
}  // namespace tovanest
