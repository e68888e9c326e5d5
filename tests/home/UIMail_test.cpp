// The mail window: a plain message is read when it shows; rewards are granted when the player
// closes it, only for records from a trusted source (our content, the cloud account), and the
// record counts as read once the reward reveal has completed. The queue takes only available,
// unread records.
#include "home/UIMail.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ads_analytics/QuilloraPlugin.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/IRewardRevealWindow.h"
#include "player/LocalUser.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using Source = UIMail::MailSource;
using State_ = UIWindowManager::UIWindowState;

// A reveal window that notes that it was opened and keeps the completion it was handed.
class HeldReveal : public IRewardRevealWindow {
public:
    // Counts the Open calls. Open does nothing else here, so no second window comes up and the
    // mail window stays under the test's control.
    int opened = 0;
    std::function<void()> completion;

    IRewardRevealWindow& FlyBox(platform::Transform*) override { return *this; }
    IRewardRevealWindow& BoxId(int) override { return *this; }
    IRewardRevealWindow& BoxType(int) override { return *this; }
    IRewardRevealWindow& SetTitle(ETitle) override { return *this; }
    IRewardRevealWindow& SetItems(int, int, std::span<const int>) override { return *this; }
    IRewardRevealWindow& UseCollectElementIcon(bool) override { return *this; }
    // Keeps the action instead of running it. The test can then look at the state after the
    // rewards are granted but before the reveal ends, and run the action itself.
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()> action) override {
        completion = std::move(action);
        return *this;
    }
    IRewardRevealWindow& RefreshResource(bool) override { return *this; }
    IRewardRevealWindow& DisableFly(bool) override { return *this; }
    void Open(UIWindowManager::WindowMode) override { ++opened; }
};

// Parses a record for a test. A fatal ASSERT can't be used in a function that returns a value, so
// a parse failure is recorded with the text, and an empty record is returned to let the test go
// on.
UIMail::UIMailData Mail(const std::string& text) {
    std::optional<UIMail::UIMailData> mail = platform::json::fromJson<UIMail::UIMailData>(text);
    EXPECT_TRUE(mail) << text;
    return mail.value_or(UIMail::UIMailData{});
}

// 30 diamonds and 100 coins.
const std::string kGift =
    R"({"id":"gift","title":"Thanks","content":"For your patience","rewards":{"commonReward":[)"
    R"({"type":0,"gameItem":0,"count":30},{"type":5,"gameItem":0,"count":100}]}})";
// Has no "rewards" member, which is what sends it to the plain board.
const std::string kLetter = R"({"id":"letter","title":"Hello","content":"The spring rooms are here"})";

// Sets up the mail window with real item and reward managers and a fake reveal. The user, the log,
// the plugin and the database are reached through static calls, so the set-up puts the user and
// the log into a known state.
class MailTest : public testing::WindowWorld {
protected:
    MailTest() {
        testing::StartApp(host);
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        QuilloraPlugin::RuntimeInit();
        items = std::make_unique<GameUserItemManager>();
        rewards = std::make_unique<GameRewardManager>();
        // The manager is given a bare pointer to the fixture's member. The reveal is declared
        // above the managers and the destructor releases them first, so the pointer stays valid as
        // long as they live.
        rewards->SetRevealWindow(&reveal);
        LocalUser::Current() = LocalUser{};
        // Known balances: tests on refused rewards expect exactly 10 coins and 5 money afterwards.
        LocalUser::Current().Coins = 10;
        LocalUser::Current().Money = 5;
        mail = GetOnQuarterSecondShows<UIMail>();
        // Comes last, so that errors logged during the set-up can't satisfy a LoggedError check.
        platform::Log::clear();
    }
    // Releases the managers in the reverse order of their creation, then puts the shared user back
    // so that no balance leaks into the next test.
    ~MailTest() override {
        rewards.reset();
        items.reset();
        QuilloraPlugin::Reset();
        LocalUser::Current() = LocalUser{};
    }

    // Queues the record and shows it at once, then steps past the quarter second of the show. The
    // ASSERT ends only this helper, not the calling test, which goes on with its own checks after
    // a failure.
    void Open(const std::string& record, Source source) {
        mail->SetConfig(Mail(record), source)->PopImmediately();
        Step(3);
        ASSERT_EQ(mail->State, State_::Show);
    }
    // Reads the object's own flag, not that of its parents. The path must exist below the window,
    // because the result of Find is used without a check.
    bool Active(const char* path) const { return UIWindow::Find(path, mail->transform.get())->gameObject().activeSelf(); }
    static bool LoggedError(const std::string& text) { return platform::Log::contains(platform::LogLevel::Error, text); }

    HeldReveal reveal;
    std::unique_ptr<GameUserItemManager> items;
    std::unique_ptr<GameRewardManager> rewards;
    UIMail* mail = nullptr;
};

TEST_F(MailTest, APlainMailIsReadWhenItShowsAndClosesWithoutRewards) {
    Open(kLetter, Source::Content);
    EXPECT_TRUE(Active("NormalBoard"));
    EXPECT_FALSE(Active("RewardBoard"));
    EXPECT_EQ(mail->m_normalTitle->text(), "Hello");
    EXPECT_EQ(mail->m_normalTip->text(), "The spring rooms are here");
    // The read mark is stored under "Mail_" plus the record's id. It is already there before the
    // window is closed.
    EXPECT_EQ(DB::GetInt("Mail_letter"), 1);

    Click(*mail, "ButtonClose");
    Step(3);
    EXPECT_EQ(mail->State, State_::Hide);
    EXPECT_EQ(reveal.opened, 0);
    EXPECT_TRUE(mail->m_currentConfig.data.id.empty()) << "the current record is cleared";
}

TEST_F(MailTest, TrustedRewardsAreGrantedOnCloseAndTheMailIsReadAfterTheReveal) {
    for (Source source : {Source::Content, Source::Cloud}) {
        SCOPED_TRACE(static_cast<int>(source));
        // The pass for Content leaves Mail_gift at 1. Without this line the HasKey checks of the
        // Cloud pass would fail.
        DB::DeleteKey("Mail_gift");
        // Assigns into the same object, so the pointer held by the reward manager remains valid
        // while the count and the kept completion start afresh.
        reveal = HeldReveal{};
        // Balances carry over between passes, so the checks are relative: money goes 5, 35, 65 and
        // coins go 10, 110, 210.
        const int money = LocalUser::Current().Money;
        const int coins = LocalUser::Current().Coins;
        Open(kGift, source);
        EXPECT_FALSE(Active("NormalBoard"));
        EXPECT_TRUE(Active("RewardBoard"));
        EXPECT_EQ(mail->m_rewardTitle->text(), "Thanks");
        ASSERT_EQ(mail->RewardCells().size(), 2u);
        std::vector<std::string> counts;
        std::vector<float> iconSides;
        // Cells follow the order of the record's reward list: the 30 of type 0 first, then the 100
        // of type 5.
        for (platform::SceneObject* cell : mail->RewardCells()) {
            counts.push_back(UIWindow::GetChildComponent<platform::Text>("Count", &cell->transform())->text());
            iconSides.push_back(UIWindow::Find("Icon", &cell->transform())->sizeDelta().x);
        }
        EXPECT_EQ(counts, (std::vector<std::string>{"x30", "x100"}));
        EXPECT_EQ(iconSides, (std::vector<float>{150.0f, 110.0f})) << "the diamonds picture is larger";
        EXPECT_FALSE(DB::HasKey("Mail_gift")) << "not read before its rewards are taken";

        Click(*mail, "UnderBtn");
        // The balances rise before the completion has run. Only the read mark waits for the
        // reveal.
        EXPECT_EQ(LocalUser::Current().Money, money + 30);
        EXPECT_EQ(LocalUser::Current().Coins, coins + 100);
        EXPECT_EQ(reveal.opened, 1);
        EXPECT_FALSE(DB::HasKey("Mail_gift")) << "read only once the reveal has completed";
        // Calling an empty std::function throws, so the test stops here if no completion was
        // handed over.
        ASSERT_TRUE(reveal.completion);
        reveal.completion();
        EXPECT_EQ(DB::GetInt("Mail_gift"), 1);
        manager->ClosePop();  // the reveal would have taken the mail's place
        Step(3);
    }
}

TEST_F(MailTest, RewardsOfARecordFromAnUntrustedSourceAreRefusedAndLogged) {
    // The same record as in the granting test; only the source differs. With its rewards refused
    // it is handled as a plain message, which is why it counts as read on showing rather than
    // after a reveal.
    Open(kGift, Source::Remote);
    EXPECT_TRUE(LoggedError("mail gift: its rewards are refused"));
    EXPECT_TRUE(Active("NormalBoard")) << "shown as a plain message";
    EXPECT_FALSE(Active("RewardBoard"));
    EXPECT_TRUE(mail->RewardCells().empty());
    EXPECT_EQ(DB::GetInt("Mail_gift"), 1);

    mail->TriggerBackKey();
    Step(3);
    EXPECT_EQ(mail->State, State_::Hide);
    EXPECT_EQ(LocalUser::Current().Money, 5);
    EXPECT_EQ(LocalUser::Current().Coins, 10);
    EXPECT_EQ(reveal.opened, 0);
}

TEST_F(MailTest, TheQueueTakesOnlyAvailableUnreadRecordsAndTheWindowShowsTheOldestFirst) {
    // Marks the id "read" in advance. Together with popOnce in the next record this is what keeps
    // it out of the queue.
    DB::SetInt("Mail_read", 1);
    mail->SetConfig(Mail(R"({"id":"read","content":"Old news","popOnce":true})"), Source::Content);
    mail->SetConfig(Mail(R"({"id":"empty","content":""})"), Source::Content);
    EXPECT_FALSE(mail->WaitingPop()) << "a read once-only mail and a mail without content wait for nothing";

    // Neither record is once-only and both have content, so both are queued, in this order.
    mail->SetConfig(Mail(R"({"id":"first","content":"One"})"), Source::Content);
    mail->SetConfig(Mail(R"({"id":"second","content":"Two"})"), Source::Content);
    EXPECT_TRUE(mail->WaitingPop());
    manager->Pop(mail);
    Step(3);
    EXPECT_EQ(mail->m_normalTip->text(), "One");
    // Showing "first" took one record out of the queue and "second" is still in it. After the next
    // Pop the queue is empty and WaitingPop turns false.
    EXPECT_TRUE(mail->WaitingPop());
    Click(*mail, "ButtonClose");
    Step(3);
    manager->Pop(mail);
    Step(3);
    EXPECT_EQ(mail->m_normalTip->text(), "Two");
    EXPECT_FALSE(mail->WaitingPop());
}

}  // namespace
}  // namespace tovanest
