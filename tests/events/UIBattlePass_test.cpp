// The battle pass window on the game's own template: taps on its reward cells show the right
// tip, a paid gift box at level 1 sells the ticket, a box tip of five items takes two lines, the
// level-up count runs once per level it crosses before the rows move, and opening the window
// uses up the week's intro pop-up.

#include "events/UIBattlePass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/QuilloraPlugin.h"
#include "events/BattlePassManager.h"
#include "events/UIBattlePassEnd.h"
#include "events/UIBattlePassInfo.h"
#include "events/UIBattlePassTicket.h"
#include "framework/data/LocalizationManager.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/LocalUser.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using testing::WindowWorld;

// Runs the battle pass window through a real window manager, with taps as clicks on named nodes
// and time moved on by hand in steps. The fixture gives the managers a known pass with the same
// two rewards on each level; a test then adjusts the record or the reward tracks and opens the
// window. Checks read the result from the window's nodes, the shared user and the pass record.
// Taps and openings are followed by enough stepped time for the click debounce or the show
// animation, so a check placed before those steps would see a window still in motion.
CommonRewards Plain(int diamonds) { return CommonRewards{{CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, diamonds, 0}}, 0}; }

// A gift box (picture 2) of `items` boosters.
CommonRewards Box(int items) {
    CommonRewards box;
    box.iconId = 2;
    // Amounts run from 1 to `items`, so no two rewards in a box are equal: Box(3) holds 1, 2 and 3
    // hammers.
    for (int i = 0; i < items; ++i) box.commonReward.push_back(CommonReward{ResType::Item, GameItem::ItemInGame_Hammer, i + 1, 0});
    return box;
}

// Owns the managers the window works with and puts the shared user and plugin back to a blank
// state around each test. Levels are counted from 1 in the helpers, while the lists and the row
// names behind them start at 0.
class UIBattlePassWindow : public WindowWorld {
protected:
    UIBattlePassWindow() {
        testing::StartApp(host);
        QuilloraPlugin::RuntimeInit();
        // The user is a global that outlives a test, so money and items from an earlier one are
        // wiped before the managers are built.
        LocalUser::Current() = LocalUser{};
        items = std::make_unique<GameUserItemManager>();
        rewards = std::make_unique<GameRewardManager>();
        pass = std::make_unique<BattlePassManager>();
        pass->m_isActive = true;
        pass->CurrentData = BattlePassData{};
        // 10 experience leaves every level.
        pass->ExpConfigs.expConfigs = {{0, {{UIBattlePass::kLevels + 1, 10}}}};
        // SetTracks writes through Config, so the config has to exist before the call below.
        pass->Config = BattlePassConfig{};
        SetTracks(Plain(10), Plain(20));
    }
    ~UIBattlePassWindow() override {
        // The hook is static and may hold a lambda that refers to a test's local variable; left in
        // place it would be called after that variable is gone.
        UIBattlePass::refreshHome = nullptr;
        // The managers go in the reverse of the order they were made, and before the plugin and
        // the user are reset beneath them.
        pass.reset();
        rewards.reset();
        items.reset();
        QuilloraPlugin::Reset();
        LocalUser::Current() = LocalUser{};
    }

    // Every level's free and paid reward.
    void SetTracks(const CommonRewards& free, const CommonRewards& paid) {
        // assign replaces the whole list, so a SetPaid made earlier is lost; call this first and
        // override single levels afterwards.
        pass->Config->freeRewards.assign(UIBattlePass::kLevels, free);
        pass->Config->paidRewards.assign(UIBattlePass::kLevels, paid);
    }
    // `lv` must be from 1 to kLevels: 0 would turn into a huge index.
    void SetPaid(int lv, const CommonRewards& rewards) { pass->Config->paidRewards[static_cast<size_t>(lv - 1)] = rewards; }
    // A level holds one flow value, so a second call for the same level replaces the first instead
    // of adding to it.
    void Taken(int lv, BattlePassData::RewardFlow flow) { pass->CurrentData.getRewards[static_cast<size_t>(lv - 1)] = flow; }

    // Steps two seconds (8 x 0.25) so the show animation is over before the state is checked. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value. `window` is set here, and the other helpers depend on it.
    UIBattlePass& Open() {
        window = manager->Pop<UIBattlePass>();
        Step(8, 0.25f);
        EXPECT_EQ(window->GetState(), UIWindowManager::UIWindowState::Show);
        return *window;
    }
    // TOVANEST_BATTLEPASS_CAPTURE=<folder> keeps a picture of the screen as <name>.png.
    void Capture(const char* name) {
        // Without the variable nothing happens, not even the two steps, so no check may count on
        // the time they add.
        if (const char* folder = std::getenv("TOVANEST_BATTLEPASS_CAPTURE")) {
            platform::ScreenCapture::captureToPng(std::string(folder) + "/" + name + ".png");
            Step(2);
        }
    }
    // Row names start at 0: level 2 is RewardObj1.
    std::string Row(int lv, const char* cell) { return "Panel/ScrollRect/Content/RewardObj" + std::to_string(lv - 1) + "/" + cell; }
    void Tap(int lv, const char* cell) {
        Click(*window, Row(lv, cell));
        Step(3, 0.15f);  // past the window's click debounce
    }
    // By name anywhere in the window, or by a path below its root.
    bool Shown(std::string_view name) {
        // A slash in the name selects a path from the root, anything else a search by name. A node
        // that does not exist gives false just like a hidden one, and a node under a hidden parent
        // counts as hidden.
        platform::Transform* found = name.find('/') != std::string_view::npos ? window->transform->find(name) : UIWindow::Find(name, window->transform.get());
        return found && found->gameObject().activeInHierarchy();
    }
    std::string TipText() {
        platform::Text* text = window->GetChildComponent<platform::Text>("TipsText");
        return text ? text->text() : "";
    }
    // The item copies and plus signs on a line of the box tip, in order: "R" an item, "+" a sign.
    std::string Line(const char* lines, const char* line) {
        platform::Transform* root = UIWindow::Find(lines, window->transform.get());
        // A missing root or line gives an empty string, the same as a line without children.
        platform::Transform* at = root ? UIWindow::Find(line, root) : nullptr;
        std::string out;
        for (size_t i = 0; at && i < at->childCount(); ++i) {
            const std::string& name = at->getChild(i).gameObject().name();
            // rfind with position 0 is a starts-with test, so copies with a suffix on their name
            // still count. Any other child becomes "?" and makes the comparison fail visibly.
            out += name.rfind("TipsReward", 0) == 0 ? "R" : name.rfind("TipsAdd", 0) == 0 ? "+" : "?";
        }
        return out;
    }

    std::unique_ptr<GameUserItemManager> items;
    std::unique_ptr<GameRewardManager> rewards;
    std::unique_ptr<BattlePassManager> pass;
    // Not owned here; null until a test opens or fetches the window, and still read after closing
    // to check its state.
    UIBattlePass* window = nullptr;
    // The ticket windows that opened over the pass.
    int TicketOpens() {
        Step(2, 0.1f);
        // The cast gives null both when no window is open and when another kind is on top, such as
        // the pass itself. An opened ticket is closed again so that the next tap reaches the pass;
        // the result is therefore 0 or 1 for each call.
        auto* ticket = dynamic_cast<UIBattlePassTicket*>(manager->CurrentPop());
        if (ticket == nullptr) return 0;
        manager->ClosePop();
        Step(8, 0.25f);
        return 1;
    }
};

TEST_F(UIBattlePassWindow, OpeningUsesUpTheWeeksIntroPopUp) {
    pass->PopedTipWindow(false);
    // Proves the pop-up was due beforehand; otherwise the check after opening could pass without
    // the window doing anything.
    ASSERT_TRUE(pass->NeedPopTipWindow());
    Open();
    EXPECT_FALSE(pass->NeedPopTipWindow()) << "the intro pop-up does not come again this week";
    EXPECT_EQ(window->rewardObjs.size(), 30u);
    Capture("pass");
    Click(*window, "Panel/ButtonPurchase");
    EXPECT_EQ(TicketOpens(), 1) << "the purchase button sells the ticket";
    // The ticket was closed without buying, so the pass must still offer it.
    EXPECT_TRUE(Shown("ButtonPurchase"));
    EXPECT_FALSE(Shown("Purchased"));
}

// One row of the tap table: the pass record to set up, the cell to tap and the tip to expect. The
// claimed fields hold a level, not a count.
struct TipCase {
    const char* what;
    int level;
    bool paid;
    int claimedFree;  // 0: none
    int claimedPaid;
    int tapLevel;
    const char* cell;
    const char* key;  // the tip's text; blank: no text tip
};

TEST_F(UIBattlePassWindow, ATapOnACellThatCannotBeClaimedExplainsWhy) {
    const TipCase cases[] = {
        {"free reward of a level not reached", 1, false, 0, 0, 2, "Free", "UIBattlePass_RewardLowLevel"},
        {"free reward taken", 1, false, 1, 0, 1, "Free", "UIBattlePass_RewardGot"},
        {"paid reward on an unpaid pass", 1, false, 0, 0, 1, "Paid", "UIBattlePass_RewardVip"},
        {"paid reward taken", 1, true, 0, 1, 1, "Paid", "UIBattlePass_RewardGot"},
        {"paid reward of a level not reached", 1, true, 0, 0, 3, "Paid", "UIBattlePass_RewardLowLevel"},
        {"a claimable free reward is claimed, with no tip", 1, false, 0, 0, 1, "Free", ""},
    };
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a blank record and a newly opened window, so claims from the case
        // before do not carry over.
        pass->CurrentData = BattlePassData{};
        pass->CurrentData.level = c.level;
        pass->CurrentData.paid = c.paid;
        if (c.claimedFree) Taken(c.claimedFree, BattlePassData::RewardFlow::GetFree);
        if (c.claimedPaid) Taken(c.claimedPaid, BattlePassData::RewardFlow::GetPaid);
        Open();
        Tap(c.tapLevel, c.cell);
        if (*c.key) {
            if (c.tapLevel == 2) Capture("pass_text_tip");
            EXPECT_TRUE(Shown("TipsTextRoot"));
            EXPECT_EQ(TipText(), LocalizationManager::GetLocalizationStr(c.key));
            // The top row's bubble hangs below it; the rows lower down have theirs above.
            const std::string corner = std::string(*c.cell == 'F' ? "L" : "R") + (c.tapLevel == 1 ? "B" : "T");
            // Exactly one corner may be active. The first letter follows the track and the second
            // the row: Free on level 2 gives "LT", Paid on level 1 gives "RB". The search starts
            // at the tip's root and reads each corner's own flag, not that of its parents.
            for (const char* each : {"LB", "RB", "LT", "RT"}) {
                platform::Transform* root = UIWindow::Find("TipsTextRoot", window->transform.get());
                platform::Transform* at = root ? UIWindow::Find(each, root) : nullptr;
                ASSERT_NE(at, nullptr);
                EXPECT_EQ(at->gameObject().activeSelf(), corner == each) << each;
            }
        } else {
            EXPECT_FALSE(Shown("TipsTextRoot"));
        }
        EXPECT_FALSE(Shown("TipsRoot"));
        Click(*window, "TipsTextRoot/TipsTextButton");
        Step(3, 0.15f);
        EXPECT_FALSE(Shown("TipsTextRoot")) << "the tip's button hides it";
        manager->ClosePop();
        Step(8, 0.25f);
    }
}

TEST_F(UIBattlePassWindow, APaidGiftBoxAtLevelOneSellsTheTicketOnAnUnpaidPass) {
    SetPaid(1, Box(3));
    // The same box on levels 1 and 2 leaves the level as the only difference between the two taps.
    SetPaid(2, Box(3));
    Open();
    Tap(1, "Paid");
    EXPECT_FALSE(Shown("TipsRoot"));
    EXPECT_FALSE(Shown("TipsTextRoot"));
    EXPECT_EQ(TicketOpens(), 1) << "the ticket window opens";

    Tap(2, "Paid");
    EXPECT_EQ(TicketOpens(), 0) << "a box at another level shows what it holds";
    EXPECT_TRUE(Shown("TipsRoot"));
    // Three items take two signs: a sign stands between items, not after the last.
    EXPECT_EQ(Line("ItemsRoot_OneLine", "LineOne"), "R+R+R");
    Capture("pass_box_tip");

    // The record changes while the window stays open, so the next tap has to go by the current
    // flag and not by the one at opening.
    pass->CurrentData.paid = true;
    Click(*window, "TipsRoot/TipsButton");
    Step(3, 0.15f);
    Tap(1, "Paid");
    EXPECT_EQ(TicketOpens(), 0) << "a paid pass has its ticket";
}

TEST_F(UIBattlePassWindow, ABoxTipLaysOutUpToFourItemsOnOneLineAndFiveAsThreeThenTwo) {
    struct Case {
        int items;
        const char* lines;
        const char* one;
        const char* two;
    };
    // The three boxes go through one window with no closing in between, so each call must clear
    // the copies of the last: five then six items would otherwise leave old copies on both lines.
    const Case cases[] = {{4, "ItemsRoot_OneLine", "R+R+R+R", ""}, {5, "ItemsRoot_TwoLine", "R+R+R", "R+R"}, {6, "ItemsRoot_TwoLine", "R+R+R", "R+R+R"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        window->ShowTips_Box(Box(c.items), true, nullptr);
        EXPECT_TRUE(Shown(c.lines));
        EXPECT_EQ(Line(c.lines, "LineOne"), c.one);
        if (*c.two) {
            EXPECT_EQ(Line(c.lines, "LineTwo"), c.two);
        }
        // The layout not in use must be hidden: two lines for up to four items, one line from
        // five.
        EXPECT_FALSE(Shown(c.items < 5 ? "ItemsRoot_TwoLine" : "ItemsRoot_OneLine"));
        EXPECT_FALSE(Shown("TipsReward")) << "the item template stays hidden";
    }
}

TEST_F(UIBattlePassWindow, AWinAcrossTwoLevelsCountsTheBarThreeTimesBeforeTheRowsMove) {
    // The win took the pass from level 1 with 4 experience to level 3 with 7.
    pass->tmp_level = 1;
    pass->tmp_exp = 4;
    pass->CurrentData.level = 3;
    pass->CurrentData.exp = 7;
    // Get fetches the window without showing it, so the level-up flag is already set when Pop
    // opens it.
    window = manager->Get<UIBattlePass>();
    window->SetLevelUpEffect(true);
    manager->Pop(window);
    // One very short step opens the window but leaves the count unstarted, so the old values can
    // still be read.
    Step(1, 0.01f);
    auto* exp = window->GetChildComponent<platform::Text>("ExpText");
    auto* level = window->GetChildComponent<platform::Text>("LvText");
    auto* bar = window->GetChildComponent<platform::UiImage>("LvProgress");
    platform::Transform* content = UIWindow::Find("Content", window->transform.get());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(level->text(), "1") << "the window opens on the values before the win";
    EXPECT_EQ(exp->text(), "4/10");
    // Waits at most two seconds (40 x 0.05) and stops at the first run, so the steps below are
    // timed from the start of the count.
    for (int i = 0; i < 40 && window->barRuns == 0; ++i) Step(1, 0.05f);  // the show ends, the count starts
    ASSERT_EQ(window->barRuns, 1);
    EXPECT_TRUE(window->IsEventLocked()) << "no taps while it counts";
    const float rowsBefore = content->anchoredPosition().y;
    Step(11, 0.05f);  // 0.55 s: level 1 is full
    EXPECT_EQ(window->barRuns, 2);
    EXPECT_EQ(level->text(), "2");
    Step(11, 0.05f);
    EXPECT_EQ(window->barRuns, 3);
    EXPECT_EQ(level->text(), "3");
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, rowsBefore) << "the rows wait for the count";
    Step(11, 0.05f);
    EXPECT_EQ(window->barRuns, 3) << "to the end of level 1, through level 2, then to the final experience";
    EXPECT_EQ(exp->text(), "7/10");
    // 7 of the 10 experience that level 3 needs.
    EXPECT_NEAR(bar->fillAmount(), 0.7f, 1e-4f);
    Step(40, 0.05f);
    // From level 1 to level 3 is two rows, whatever the number of bar runs.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, rowsBefore + 2 * UIBattlePass::kRowPitch) << "then the rows move two levels on";
    EXPECT_FALSE(window->IsEventLocked());
}

TEST_F(UIBattlePassWindow, AClaimedRewardIsGrantedMarkedAndThenExplained) {
    pass->CurrentData.level = 2;  // the list opens on level 2's row
    const int money = LocalUser::Current().Money;
    Open();
    Tap(2, "Free");
    // The free track pays 10 and the paid one 20, so a gain of 10 shows that only the free reward
    // was granted.
    EXPECT_EQ(LocalUser::Current().Money, money + 10);
    // The second argument picks the track: true is the free one.
    EXPECT_TRUE(pass->CurrentData.IsCollectedReward(2, true));
    EXPECT_FALSE(rewards->HasReward()) << "no reveal: the cell's picture flies instead";
    EXPECT_FALSE(Shown("TipsTextRoot"));
    EXPECT_TRUE(Shown("Panel/ScrollRect/Content/RewardObj1/Free/CollectedIcon"));
    EXPECT_TRUE(Shown("Panel/ScrollRect/Content/RewardObj1/Free/MaskImg"));
    EXPECT_FALSE(Shown("Panel/ScrollRect/Content/RewardObj1/Free/CollectBtn"));

    Tap(2, "Free");
    EXPECT_EQ(LocalUser::Current().Money, money + 10) << "once";
    EXPECT_EQ(TipText(), LocalizationManager::GetLocalizationStr("UIBattlePass_RewardGot"));
    // The tip is dismissed before the paid cell is tapped, so the last text comes from that tap.
    Click(*window, "TipsTextRoot/TipsTextButton");
    Step(3, 0.15f);

    Tap(2, "Paid");
    EXPECT_EQ(LocalUser::Current().Money, money + 10) << "no paid reward on an unpaid pass";
    EXPECT_EQ(TipText(), LocalizationManager::GetLocalizationStr("UIBattlePass_RewardVip"));
}

TEST_F(UIBattlePassWindow, TheHeaderShowsTheLevelTheNeedAndTheEndOfThePass) {
    pass->CurrentData.level = 4;
    Open();
    EXPECT_EQ(window->GetChildComponent<platform::Text>("LvText")->text(), "4");
    EXPECT_EQ(window->GetChildComponent<platform::Text>("ExpText")->text(), "0/10");
    manager->ClosePop();
    Step(8, 0.25f);

    // The last level has no next one to count towards, so the header shows the maximum text and a
    // full bar in place of "0/10". The window is closed and opened again to take up the new
    // record.
    pass->CurrentData.level = 30;
    pass->CurrentData.paid = true;
    Open();
    EXPECT_EQ(window->GetChildComponent<platform::Text>("ExpText")->text(), LocalizationManager::GetLocalizationStr("Hud_Max"));
    EXPECT_FLOAT_EQ(window->GetChildComponent<platform::UiImage>("LvProgress")->fillAmount(), 1.0f);
    EXPECT_FALSE(Shown("ButtonPurchase"));
    EXPECT_TRUE(Shown("Purchased"));
}

TEST_F(UIBattlePassWindow, TheHelpOpensOverThePassAndATapClosesIt) {
    Open();
    Click(*window, "Panel/ButtonHelp");
    Step(8, 0.25f);
    auto* help = dynamic_cast<UIBattlePassInfo*>(manager->CurrentPop());
    ASSERT_NE(help, nullptr);
    Capture("pass_help");
    Click(*help, "UnderBtn");
    Step(8, 0.25f);
    // The same window object must be on top again, which means the pass stayed open under the
    // help.
    EXPECT_EQ(manager->CurrentPop(), window) << "back on the pass";
}

TEST_F(UIBattlePassWindow, ClosingRefreshesTheHomeScreensButtons) {
    int refreshes = 0;
    // Captures a local by reference; the fixture's destructor clears the hook.
    UIBattlePass::refreshHome = [&] { ++refreshes; };
    Open();
    Click(*window, "Panel/ButtonClose");
    Step(8, 0.25f);
    // Exactly one call over opening and closing together, so opening must not refresh.
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(window->GetState(), UIWindowManager::UIWindowState::Show);
}

}  // namespace
}  // namespace tovanest
