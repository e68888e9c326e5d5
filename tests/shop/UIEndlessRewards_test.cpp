// The endless-rewards window over the chain on the game's own window template: its rows and their
// lock, tapped like a finger: a locked row, an ad step in its cooldown, a cancelled purchase of
// the first row, a free step taken with its claim sequence, and the ad placements it reports.

#include "shop/UIEndlessRewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/LocalizationManager.h"
#include "framework/util/GameObjectPool.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTypes.h"
#include "tests/shop/EndlessRewardsWorld.h"
#include "tests/support/Stretch.h"
#include "tests/support/Tap.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowAnimation.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest::endlesstest {
namespace {

// The chain's world with the game's windows: a screen of 1080 x 1920 with the window manager
// on its two layers, and the chain made and open (a Monday morning).
class EndlessWindowTest : public EndlessRewardsTest {
protected:
    // The component types are registered before the bundle is loaded, because the window templates
    // are built from them. After that come the canvas, its layers, the manager and the mask, each
    // resting on the one before.
    EndlessWindowTest() {
        platform::registerPresentationAssetKinds();
        platform::registerUiTypes();
        platform::Animation::registerType();
        platform::ParticleSystem::registerType();
        UIAgileObject::registerType();
        UIWindowAnimation::registerType();
        host.runtime().device().screenWidth = 1080;
        host.runtime().device().screenHeight = 1920;
        bool loaded = false;
        GameBundleManager::LoadBundle("ui/windows").OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        // The load completes over several frames, so the host is pumped until the callback has set
        // the flag. EXPECT is used because gtest's fatal assertions cannot stand in a constructor.
        EXPECT_TRUE(host.pumpUntil([&] { return loaded; }, 60));
        platform::SceneObject& ui = host.runtime().scene().createObject("UI");
        ui.addComponent<platform::Canvas>();
        // InitLayer is handed only the root's transform, so both layers have to hang below it by
        // then.
        for (const char* layer : {"Normal", "PopUp"}) testsupport::Stretch(host.runtime().scene().createObject(layer, &ui.transform()));
        manager = std::make_unique<UIWindowManager>();
        manager->InitLayer(ui.transform());
        // The mask is created under the pop-up layer, which the manager can name only after
        // InitLayer.
        if (platform::SceneObject* mask = GameObjectPool::Instance().CreatePrefab("UIMask", manager->layerPopUp())) manager->InitUIMask(*mask);
        // Nothing else here drives the manager, so this hook updates it in the Update phase of the
        // host's frames. It captures this and must be unregistered before the fixture goes away.
        m_windowHook = host.runtime().registerPhaseHook(platform::Phase::Update, [this] {
            if (manager) manager->Update();
        });
        rewards.SetRevealWindow(&reveal);
    }
    ~EndlessWindowTest() override {
        // The order matters: first the hook that calls the manager, then the manager with its
        // windows, and last the pool from which the mask was created.
        host.runtime().unregisterPhaseHook(m_windowHook);
        manager.reset();
        GameObjectPool::Instance().DisposeAll();
    }

    // The window opened as the home opens it, shown and at rest.
    UIEndlessRewards& Open() {
        UIEndlessRewards* window = manager->Pop<UIEndlessRewards>();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(host.pumpUntil([&] { return window->GetState() == UIWindowManager::UIWindowState::Show; }, 120));
        host.step(8, 0.125f);  // a second on screen: past the window's guard against double taps
        return *window;
    }
    // Taps the centre of the element at this path below the window instead of calling its handler,
    // so what the player could not press does not react here either. The two frames let the tap
    // take effect.
    void Tap(UIEndlessRewards& window, const std::string& path) {
        testsupport::TapCentre(host, *window.transform, path);
        host.step(2);
    }
    // Gives an empty string unless the tips window is loaded, showing and has its text, so a
    // missing toast fails the comparison instead of reading through null.
    std::string Toast() {
        UIGameTips* tips = manager->HasLoad<UIGameTips>() ? manager->Get<UIGameTips>() : nullptr;
        return tips && tips->showing && tips->textTips ? tips->textTips->text() : std::string();
    }
    // Game time moves on by `seconds` in frames of 1/8 s, the delayed actions with it.
    void Frames(float seconds) {
        // The clocks move before Timer::Update, so an action that falls due in this frame runs
        // before the host steps it. 1/8 is exact in binary, so Frames(1.0f) makes exactly 8
        // frames.
        for (float t = 0; t < seconds; t += 0.125f) {
            Timer::AdvanceClocks(0.125f);
            Timer::Update();
            host.step(1, 0.125f);
        }
    }
    static std::string Local(const char* key) { return LocalizationManager::GetLocalizationStr(key); }
    // Takes the index from 0 while the template counts from 1: Row(2) is "Panel/PanelItem/Item3".
    static std::string Row(int i) { return "Panel/PanelItem/Item" + std::to_string(i + 1); }
    // A button counts as shown only if its parents are active too. An unset reference counts as
    // hidden.
    static bool Shows(const platform::Ref<platform::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    static bool Shows(const platform::Ref<platform::UiImage>& i) { return i && i->gameObject().activeInHierarchy(); }

    std::unique_ptr<UIWindowManager> manager;

private:
    platform::Runtime::HookId m_windowHook = 0;
};

TEST_F(EndlessWindowTest, TheRowsShowTheStepsAndOnlyTheFirstIsUnlocked) {
    // The steps are changed before Start, which makes the chain from these settings.
    settings.purchaseData.normalRewards[1] = Step(Claim::Purchase, 11);
    // Three rewards with a time-limited one at the end, so this single row covers both the closer
    // spacing and the infinite mark.
    settings.purchaseData.normalRewards[2].rewards = {Money(12), shoptest::Hammer(1), {ResType::Item, GameItem::Item_InfiniteHeart, 1, 30}};
    Start();
    UIEndlessRewards& window = Open();
    const auto& items = window.Items();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shows(items[static_cast<size_t>(i)].m_imageLocked), i != 0);
        EXPECT_EQ(items[static_cast<size_t>(i)].m_imageBg->sprite()->name(), i == 0 ? "endlessgift_bg1_bg" : "endlessgift_bg1_bg2");
    }
    EXPECT_EQ(items[0].m_textPrice->text(), Local("UI_Free"));
    EXPECT_EQ(items[1].m_textPrice->text(), "$4.99") << "the store's price of the step's product";
    EXPECT_FALSE(items[1].m_rewards[1].m_transform->gameObject().activeSelf()) << "one reward: one slot";
    EXPECT_FLOAT_EQ(items[1].m_rewards[0].m_imageIcon->gameObject().transform().localScale().x, 1.4f)
        << "diamonds are drawn larger";
    // Negative spacing lets neighbouring slots overlap: by 10 in this row and by 20 in the row of
    // three.
    EXPECT_FLOAT_EQ(items[1].m_layoutGroup->spacing(), -10.0f);
    EXPECT_FLOAT_EQ(items[2].m_layoutGroup->spacing(), -20.0f) << "three rewards sit closer";
    EXPECT_TRUE(items[2].m_rewards[2].m_imageInfinite->gameObject().activeSelf()) << "a time-limited item";
    EXPECT_FALSE(items[2].m_rewards[1].m_imageInfinite->gameObject().activeSelf());
}

TEST_F(EndlessWindowTest, ALockedRowTakesNothingAndSaysSo) {
    EndlessRewardsManager& chain = Start();
    UIEndlessRewards& window = Open();
    // Index 2 is the third row, and only index 0 is open to a claim.
    Tap(window, Row(2) + "/ButtonClaim");
    EXPECT_EQ(Toast(), Local("UI_EndlessRewards_CantClaim"));
    // The toast alone would not prove the refusal. The chain must still begin with the same six
    // steps and the player must have received nothing.
    EXPECT_EQ(Paid(chain), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(LocalUser::Current().Money, 0);
}

TEST_F(EndlessWindowTest, AnAdStepInItsCooldownShowsItAndATapSaysToWait) {
    // These keys stand for what an earlier run saved and must be written before Start reads them.
    // With them the chain opens on an ad step paying 200 instead of the free step paying 10.
    DB::SetLong(EndlessRewardsManager::kLastEndDateKey, Day(7).ticks());
    DB::SetInt(EndlessRewardsManager::kFirstOpenKey, 0);
    DB::SetInt(EndlessRewardsManager::kConfigTypeKey, 1);
    // The ad was watched 10 minutes ago and the row shows 20:00, so the whole cooldown is 30
    // minutes.
    DB::SetLong(EndlessRewardsManager::kAdsDateKey, now.addMinutes(-10).ticks());  // 20 minutes to go
    EndlessRewardsManager& chain = Start();
    UIEndlessRewards& window = Open();
    const auto& first = window.Items()[0];
    EXPECT_FALSE(Shows(first.m_buttonClaim));
    EXPECT_TRUE(Shows(first.m_buttonCountDown));
    EXPECT_EQ(first.m_textCountDown->text(), "20:00");
    // The countdown button stands in the claim button's place during the cooldown, so this is the
    // one a player would hit.
    Tap(window, Row(0) + "/ButtonCountDown");
    EXPECT_EQ(Toast(), Local("UI_WatchVideo_CD_2"));
    EXPECT_EQ(Paid(chain).front(), 200) << "no ad was shown";

    // 10 and 21 make 31 minutes, just past the 30. Nobody refreshes or reopens the window, so it
    // has to notice the end of the cooldown within two frames.
    now = now.addMinutes(21);
    host.step(2);
    EXPECT_TRUE(Shows(first.m_buttonClaim)) << "the cooldown over, the ad can be watched";
    EXPECT_TRUE(Shows(first.m_imageAds));
}

TEST_F(EndlessWindowTest, ACancelledPurchaseOfTheFirstRowLeavesTheRowsAsTheyWereAndTheWindowUnlocked) {
    settings.purchaseData.normalRewards[0] = Step(Claim::Purchase, 10);
    EndlessRewardsManager& chain = Start();
    UIEndlessRewards& window = Open();
    Tap(window, Row(0) + "/ButtonClaim");
    // The order is now open at the store and unanswered. The test stops here if there is none, as
    // the cancel below needs an order to answer.
    ASSERT_EQ(BillingService::Current().purchases.size(), 1u);
    // The answer comes separately from the tap, and it must release both the window's event lock
    // and the chain's buying state, or no further step could be claimed.
    BillingService::Current().ReportCancelled("tn.gems.mid");
    host.step(4);
    EXPECT_FALSE(window.IsEventLocked());
    EXPECT_FALSE(chain.IsBuying());
    EXPECT_EQ(Paid(chain), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    // The rows hold their own copy of what they show, so they are checked as well as the chain: 10
    // in the first to 15 in the sixth.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window.Items()[static_cast<size_t>(i)].m_rewardItem.rewards[0].count, 10 + i);
    UIMessageBox* box = manager->HasLoad<UIMessageBox>() ? manager->Get<UIMessageBox>() : nullptr;
    ASSERT_NE(box, nullptr) << "the cancel is told in a message box";
    EXPECT_TRUE(box->Activite());
}

TEST_F(EndlessWindowTest, AFreeStepIsTakenRevealedAndTheNewLastStepComesIn) {
    EndlessRewardsManager& chain = Start();
    UIEndlessRewards& window = Open();
    Tap(window, Row(0) + "/ButtonClaim");
    // The diamonds are paid and the chain has moved on right after the tap, before the claim
    // sequence has played. The animation only shows what is already settled.
    EXPECT_EQ(LocalUser::Current().Money, 10);
    // The step of 10 has left the front, the others have moved up by one, and a step of 60 fills
    // the sixth place.
    EXPECT_EQ(Paid(chain), (std::vector<int>{11, 12, 13, 14, 15, 60}));
    // The claim sequence: the reveal from the slot, the rows moving up, the new first row's lock
    // opening half a second later, the new last row coming in; the window takes taps again after it.
    bool unlocked = false;
    // Waits at most 40 frames of 1/8 s, which is 5 seconds, and stops at the first frame in which
    // the window takes taps. Frames is used because the sequence's delayed actions need the timer
    // to move.
    for (int i = 0; i < 40 && !unlocked; ++i) {
        Frames(0.125f);
        unlocked = !window.IsEventLocked();
    }
    EXPECT_TRUE(unlocked);
    // One more second lets anything still moving come to rest before the rows are read.
    Frames(1.0f);
    EXPECT_EQ(window.Items()[0].m_rewardItem.rewards[0].count, 11);
    EXPECT_EQ(window.Items()[5].m_rewardItem.rewards[0].count, 60);
    EXPECT_TRUE(window.Items()[0].m_rewards[0].m_transform->gameObject().activeSelf()) << "the new first step's reward shows";
    EXPECT_FALSE(Shows(window.Items()[0].m_imageLocked)) << "the new first row is unlocked";
    EXPECT_TRUE(Shows(window.Items()[1].m_imageLocked)) << "the rows below stay locked";
}

TEST_F(EndlessWindowTest, EachAdPlacementIsReportedOnceUntilTheWindowIsClosedByItsButtons) {
    DB::SetLong(EndlessRewardsManager::kLastEndDateKey, Day(7).ticks());
    DB::SetInt(EndlessRewardsManager::kFirstOpenKey, 0);
    DB::SetInt(EndlessRewardsManager::kConfigTypeKey, 1);
    // No ad date is saved here, unlike in the cooldown test, so the first row can offer its ad as
    // soon as the window opens.
    Start();
    UIEndlessRewards& window = Open();
    EXPECT_EQ(window.AdsTracks(), (std::set<std::string>{"EndlessAds1"}));
    // A refresh shows the same ad step again, and the record must still hold that one placement.
    window.RefreshView(true);
    EXPECT_EQ(window.AdsTracks().size(), 1u);
    Tap(window, "Panel/ButtonClose");
    // The window object is still there after closing, so its record can be read. Being empty, it
    // lets the next opening report the placement anew.
    EXPECT_TRUE(window.AdsTracks().empty()) << "the close button clears the record";
}

}  // namespace
}  // namespace tovanest::endlesstest
