// The collection event's board and help windows on the game's templates: the board's ladder
// opens at the current level, its rows mark what is done, its tips show a gift box's items on one
// or two lines, the double-collect element or a text, and none for a level already done; the help
// tells the rule of the kind; opening either window marks the record as shown, so the intro
// pop-up does not come back for it.

#include "events/UICollectElementBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/CollectElementManager.h"
#include "events/UICollectElementHelp.h"
#include "framework/data/LocalizationManager.h"
#include "platform/scene/Scene.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "play/UIStage.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest {
namespace {

using EType = CollectElementManager::EType;

// Checks the collection event's board and help windows against a ladder of levels made for the
// test. This one static setting is handed to the manager through its setting source, so a test
// edits it in place before opening a window. Record then sets how far the player is, in memory and
// in the saved copy, and the windows are opened, tapped and read through their nodes. Levels in a
// record count those done, while list and tap indexes start at 0: with two levels done, index 2 is
// the one in progress.
CollectElementSetting& Ladder() {
    static CollectElementSetting setting;
    return setting;
}
// The kind is ignored: both kinds share one ladder, so switching kind in a test changes only the
// record and the element collected.
const CollectElementSetting* LadderOf(EType) { return &Ladder(); }

CommonReward Diamonds(int n) { return CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, n, 0}; }

// Builds the manager on a fixed date with an untouched record. Teardown takes the setting source
// away and switches the event off while the manager is still alive, since members are destroyed
// after the destructor's body.
class CollectWindows : public testing::EventWindowWorld {
protected:
    CollectWindows() {
        // The setting is static and outlives the test, so it is rebuilt here; otherwise the
        // rewards one test swaps in would reach the next.
        Ladder() = CollectElementSetting{};
        Ladder().m_element = GameElements::Block;
        Ladder().m_color = TBlockColor::Color5;
        // Twelve levels of 100 each, paying 10, 20 and so on up to 120 diamonds, so a reward's
        // amount tells its level.
        for (int i = 0; i < 12; ++i) {
            CollectElementSetting::CollectElementRewardConfig level;
            level.m_count = 100;
            level.m_rewards.commonReward = {Diamonds(10 * (i + 1))};
            Ladder().m_rewardConfig.push_back(level);
        }
        // Set before the manager is built, so it has no chance to work from another ladder.
        CollectElementManager::settingSource = &LadderOf;
        owned = std::make_unique<CollectElementManager>();
        collect = CollectElementManager::instance;
        // Noon of the day on which Record dates its data, so the record is twelve hours old.
        At(platform::DateTime(2026, 12, 28, 12, 0, 0));
        Record(EType::CollectPurple, 0, 0);
    }
    ~CollectWindows() override {
        CollectElementManager::settingSource = nullptr;
        if (collect) collect->m_isActive = false;
    }

    // Replaces the whole record, which also clears its shown mark. `level` is the number of levels
    // done and `exp` the progress on the next one.
    void Record(EType type, int level, int exp) {
        collect->CurrentData = CollectElementManager::CollectElementData(type, platform::DateTime(2026, 12, 28, 0, 0, 0));
        collect->CurrentData->currentLevel = level;
        collect->CurrentData->currentExp = exp;
        // Saved as well, so the stored record agrees with the one in memory before a window
        // changes it.
        collect->CurrentData->Save();
        collect->m_isActive = true;
        // Element and colour must follow the kind: fly bombs have no colour, the other kind
        // collects blocks of Color5.
        collect->m_element = type == EType::CollectFlyBomb ? GameElements::FlyBomb : GameElements::Block;
        collect->m_color = type == EType::CollectFlyBomb ? TBlockColor::None : TBlockColor::Color5;
    }

    template <class T>
    T& Open() {
        T* window = manager->Pop<T>();
        Step(8, 0.25f);
        EXPECT_EQ(window->GetState(), UIWindowManager::UIWindowState::Show);
        return *window;
    }
    void Close() {
        manager->ClosePop();
        Step(8, 0.25f);
    }

    static bool Shown(UIWindow& window, std::string_view path) { return NodeShown(window, path); }
    static std::string TextOf(UIWindow& window, std::string_view name) {
        // A missing label reads "?", which keeps it apart from a label with empty text.
        platform::Text* text = window.GetChildComponent<platform::Text>(name);
        return text ? text->text() : "?";
    }
    // The node at `path` below the window's root, each part looked for below the one before.
    static platform::Transform* Node(UIWindow& window, std::string_view path) {
        platform::Transform* node = window.transform.get();
        while (node != nullptr && !path.empty()) {
            const size_t slash = path.find('/');
            // Without a slash left, substr takes the rest of the path and the next line empties
            // it, which ends the loop. A part that is not found ends it too, with null.
            node = UIWindow::Find(path.substr(0, slash), node);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return node;
    }
    // The copies on a line of the box tip, in order: "R" a reward, "+" a sign.
    static std::string Line(UIWindow& window, const std::string& path) {
        platform::Transform* at = Node(window, path);
        std::string out;
        for (size_t i = 0; at && i < at->childCount(); ++i) {
            const std::string& name = at->getChild(i).gameObject().name();
            // Names must match exactly here; any other child shows as "?" and breaks the
            // comparison.
            out += name == "TipsReward" ? "R" : name == "TipsAdd" ? "+" : "?";
        }
        return out;
    }

    std::unique_ptr<CollectElementManager> owned;
    // Points to the manager that `owned` keeps alive.
    CollectElementManager* collect = nullptr;
};

TEST_F(CollectWindows, TheLadderOpensAtTheCurrentLevel) {
    struct Case {
        int level;
        float y;
    };
    // The last level is on top of the list, so a higher level needs the content pulled further
    // down: ten levels lower y by 2500, from -600 to -3100.
    for (const Case c : {Case{0, -600.0f}, Case{10, -3100.0f}}) {
        SCOPED_TRACE(c.level);
        Record(EType::CollectPurple, c.level, 0);
        UICollectElementBoard& board = Open<UICollectElementBoard>();
        platform::Transform* content = UIWindow::Find("Content", board.transform.get());
        ASSERT_NE(content, nullptr);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.y);
        EXPECT_EQ(content->childCount(), 13u) << "twelve rows and the badge layer";
        Close();
    }
}

TEST_F(CollectWindows, RowsMarkTheLevelsDoneAndTheOneInProgress) {
    // Two levels done and 40 of 100 collected towards the third.
    Record(EType::CollectPurple, 2, 40);
    UICollectElementBoard& board = Open<UICollectElementBoard>();
    struct Case {
        int level;  // from 1
        bool collected;
        bool effect;
    };
    // Rows 1 and 2 are done and show the mark in place of the reward picture; row 3 alone has the
    // effect; row 4 has neither.
    for (const Case c : {Case{1, true, false}, Case{2, true, false}, Case{3, false, true}, Case{4, false, false}}) {
        SCOPED_TRACE(c.level);
        const std::string row = "RewardObj" + std::to_string(c.level);
        EXPECT_EQ(Shown(board, row + "/Collect"), c.collected);
        EXPECT_EQ(Shown(board, row + "/RewardImg"), !c.collected);
        EXPECT_EQ(Shown(board, row + "/LevelEffect"), c.effect);
    }
    EXPECT_FALSE(Shown(board, "RewardObj12/ProgressBg")) << "the top level has no bar above it";
    EXPECT_EQ(TextOf(board, "ProgressTxt"), "40/100");
    platform::Transform* content = UIWindow::Find("Content", board.transform.get());
    EXPECT_EQ(content->getChild(0).gameObject().name(), "RewardObj12") << "the last level on top";
}

TEST_F(CollectWindows, TipsShowTheBoxLinesTheDoubleElementOrAText) {
    CommonRewards box;
    box.iconId = 2;
    for (int i = 0; i < 5; ++i) box.commonReward.push_back(Diamonds(i + 1));
    // Indexes 3 and 4 are levels 4 and 5, both beyond the record's level 2, so their tips are
    // allowed. They are changed before the board opens.
    Ladder().m_rewardConfig[3].m_rewards = box;
    Ladder().m_rewardConfig[4].m_rewards.commonReward = {CommonReward{ResType::Item, GameItem::Item_CollectDouble, 1, 30}};
    Record(EType::CollectPurple, 2, 0);
    UICollectElementBoard& board = Open<UICollectElementBoard>();
    platform::SceneObject& at = platform::Scene::createObject("At", board.transform.get());

    // Index 1 is level 2, the last one done.
    board.OnClickTips(1, &at.transform());
    EXPECT_FALSE(Shown(board, "TipsRoot") || Shown(board, "TipsTextRoot") || Shown(board, "TipsDoubleRoot"))
        << "a level done shows no tip";

    board.OnClickTips(3, &at.transform());
    ASSERT_TRUE(Shown(board, "TipsRoot"));
    // Five items split into three and two, as on the battle pass.
    EXPECT_EQ(Line(board, "TipsRoot/B/ItemsRoot_TwoLine/LineOne"), "R+R+R") << "a tap high on the screen opens the tip downwards";
    EXPECT_EQ(Line(board, "TipsRoot/B/ItemsRoot_TwoLine/LineTwo"), "R+R") << "plus signs only inside a line";
    EXPECT_FALSE(Shown(board, "TipsRoot/B/ItemsRoot_OneLine"));

    board.OnClickTips(4, &at.transform());
    ASSERT_TRUE(Shown(board, "TipsDoubleRoot"));
    platform::Transform* icon = UIWindow::Find("TipsReward_1", board.transform.get());
    ASSERT_NE(icon, nullptr);

    // Index 2 is the level in progress with a plain diamond reward, which has no box to list and
    // so gets a text.
    board.OnClickTips(2, &at.transform());
    ASSERT_TRUE(Shown(board, "TipsTextRoot"));
    // The text is read below B, the branch for a tip that opens downwards; T is the upward one.
    platform::Transform* tip = Node(board, "TipsTextRoot/B/TipsText");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject().getComponent<platform::Text>()->text(), LocalizationManager::GetLocalizationStr("UI_CollectElementTips_Unlock_Book_b"));
}

TEST_F(CollectWindows, ATipOpensDownwardsFromATapAtTheFlipHeightAndUpwardsBelowIt) {
    Record(EType::CollectPurple, 0, 0);
    UICollectElementBoard& board = Open<UICollectElementBoard>();
    // Created without a parent, so the position set below is its place in the world, not an offset
    // inside the window.
    platform::SceneObject& at = platform::Scene::createObject("At");
    struct Case {
        float y;
        bool up;
    };
    // Tests both sides of the limit: at exactly kTipFlipY the tip still opens downwards, and 0.01
    // lower it turns upwards.
    for (const Case c : {Case{UICollectElementBoard::kTipFlipY, false}, Case{UICollectElementBoard::kTipFlipY - 0.01f, true}}) {
        at.transform().setPosition({0.0f, c.y, 0.0f});
        board.OnClickTips(0, &at.transform());
        EXPECT_EQ(Shown(board, "TipsTextRoot/T"), c.up) << c.y;
        EXPECT_EQ(Shown(board, "TipsTextRoot/B"), !c.up) << c.y;
    }
}

TEST_F(CollectWindows, OpeningEitherWindowMarksTheRecordShown) {
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help ? "help" : "board");
        // A new record for each window, or the mark left by the board would make the help's check
        // pass unearned.
        Record(EType::CollectPurple, 0, 0);
        ASSERT_FALSE(collect->HasFirstShow());
        if (help) {
            Open<UICollectElementHelp>();
        } else {
            Open<UICollectElementBoard>();
        }
        EXPECT_TRUE(collect->HasFirstShow()) << "the intro pop-up does not come back";
        // Loads the saved copy separately from the manager's data, so a mark set only in memory
        // fails here.
        const std::optional<CollectElementManager::CollectElementData> stored = CollectElementManager::CollectElementData::Load();
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->hasFirstShow) << "kept over a restart";
        Close();
    }
}

TEST_F(CollectWindows, TheHelpTellsTheRuleOfItsKindAndStartsTheNextLevel) {
    struct Case {
        EType type;
        int level;
        const char* shown;
        const char* hidden;
        std::string rule;
    };
    // The expected texts are built at run time because they come from the localization table, with
    // the 100 of the next level filled in. At level 12 the ladder is finished, so the text has no
    // number.
    const std::vector<Case> cases = {
        {EType::CollectPurple, 1, "Tip", "Tip2", platform::format(LocalizationManager::GetLocalizationStr("UICollectElement_rule1_b"), 100)},
        {EType::CollectFlyBomb, 1, "Tip2", "Tip", platform::format(LocalizationManager::GetLocalizationStr("UICollectElement_rule2"), 100)},
        {EType::CollectFlyBomb, 12, "Tip2", "Tip", LocalizationManager::GetLocalizationStr("UICollectElement_rulemax")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + std::string(" ") + std::to_string(c.level));
        Record(c.type, c.level, 0);
        UICollectElementHelp& help = Open<UICollectElementHelp>();
        EXPECT_TRUE(Shown(help, c.shown));
        EXPECT_FALSE(Shown(help, c.hidden));
        EXPECT_EQ(TextOf(help, c.shown), c.rule);
        // The extra background belongs to the fly bomb kind alone.
        EXPECT_EQ(Shown(help, "ImageBg01"), c.type == EType::CollectFlyBomb);
        Close();
    }
    Record(EType::CollectPurple, 0, 0);
    UICollectElementHelp& help = Open<UICollectElementHelp>();
    // The counter is static and keeps its value between tests, so the check compares with the
    // value before the click.
    const int before = UIStage::PopStageInfoCount;
    Click(help, "Panel/BtnStart");
    Step(3, 0.15f);
    EXPECT_EQ(UIStage::PopStageInfoCount, before + 1);
    EXPECT_FALSE(UIStage::LastPopWasRetry);
}

}  // namespace
}  // namespace tovanest
