// The automatic leave of a member beyond the team's capacity waits for the screen: it starts in
// the first frame in which no pop-up window is open.
#include <gtest/gtest.h>

#include <memory>

#include "play/LevelWindow.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/UIGetMoreHeart.h"
#include "tests/play/LevelWindowsTest.h"

namespace tovanest {
namespace {

class TeamAutoLeaveTest : public testing::LevelWindowsTest {};

TEST_F(TeamAutoLeaveTest, TheAutomaticLeaveWaitsUntilNoPopUpIsOpen) {
    TeamManager teams;
    teams.isActive = true;
    teams.InitData();
    teams.currentMember = std::make_shared<TeamMember>();
    PopLevelWindow<UIGetMoreHeart>();
    RunFor(0.5f);
    ASSERT_TRUE(Shown<UIGetMoreHeart>());

    teams.needLeaveTeam = true;
    for (int i = 0; i < 30; ++i) {
        teams.Update();
        Frame();
    }
    EXPECT_TRUE(teams.needLeaveTeam) << "a pop-up is open: the leave waits";

    manager->ClosePop();
    RunFor(0.5f);
    ASSERT_FALSE(Shown<UIGetMoreHeart>());
    teams.Update();
    EXPECT_FALSE(teams.needLeaveTeam) << "the leave started";
}

}  // namespace
}  // namespace tovanest
