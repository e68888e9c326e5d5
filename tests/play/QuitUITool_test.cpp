// Which notice of the give-up window comes next: the walk over the live events a loss would cost,
// in the order battle pass, win streak, collection, ending at None and starting over.

#include "play/QuitUITool.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"

namespace tovanest {
namespace {

using A = QuitUITool::LoseAcitvity;

TEST(QuitUITool, RepeatedCallsWalkTheNoticesAtStakeAndStartOver) {
    BattlePassManager pass;
    SettingSailManager sail;
    CollectElementManager collect;
    const struct {
        const char* name;
        bool pass, sail, collect;
        std::vector<A> walk;
    } cases[] = {
        {"nothing at stake", false, false, false, {A::None, A::None}},
        {"only the collection", false, false, true, {A::CollectElement, A::None, A::CollectElement}},
        {"only the win streak", false, true, false, {A::SettingSail, A::None, A::SettingSail}},
        {"pass and win streak", true, true, false, {A::BattlePass, A::SettingSail, A::None, A::BattlePass}},
        {"all three", true, true, true, {A::BattlePass, A::CollectElementAndSettingSail, A::None, A::BattlePass}},
        {"pass and collection", true, false, true, {A::BattlePass, A::CollectElement, A::None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pass.m_isActive = true;
        pass.ExpConfigs.expConfigs = {{0, {{30, 40}}}};
        pass.CurrentData.exp = c.pass ? 39 : 0;
        sail.m_isActive = true;
        sail.TmpProgress = c.sail ? 2 : 0;
        collect.m_isActive = true;
        collect.m_cacheCount = c.collect ? 3 : 0;
        QuitUITool tool;
        std::vector<A> walk;
        for (size_t i = 0; i < c.walk.size(); ++i) {
            tool.FindNextActivity();
            walk.push_back(tool.GetCurrentActivity());
        }
        EXPECT_EQ(walk, c.walk);
    }
    // An inactive event is never at stake, whatever it holds.
    pass.m_isActive = false;
    sail.m_isActive = false;
    collect.m_isActive = false;
    QuitUITool tool;
    tool.FindNextActivity();
    EXPECT_EQ(tool.GetCurrentActivity(), A::None);
    // From the win-streak notice, a collection gathered meanwhile is the next one.
    sail.m_isActive = true;
    sail.TmpProgress = 1;
    tool.FindNextActivity();
    ASSERT_EQ(tool.GetCurrentActivity(), A::SettingSail);
    collect.m_isActive = true;
    collect.m_cacheCount = 1;
    tool.FindNextActivity();
    EXPECT_EQ(tool.GetCurrentActivity(), A::CollectElementAndSettingSail);
    tool.m_curActivity = A::Max;
    tool.FindNextActivity();
    EXPECT_EQ(tool.GetCurrentActivity(), A::Max) << "the end marker stays";
}

}  // namespace
}  // namespace tovanest
