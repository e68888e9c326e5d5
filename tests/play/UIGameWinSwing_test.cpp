// The win screen's timing game on the running game's content: the line swings across the zones
// with the shipped animation data, and the zone under it follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/UIMainLoading.h"
#include "platform/scene/Transform.h"
#include "play/UIGameWin.h"
#include "tests/framework/ShellWorld.h"

namespace tovanest {
namespace {

class WinSwing : public testing::ShellWorld {
protected:
    WinSwing() {
        AnswerPings();
        Start();
        ReachStartScreen();
        EXPECT_TRUE(host.pumpUntil([] { return !UIMainLoading::instance->IsShowing(); }, 240));
    }
};

TEST_F(WinSwing, TheLineSwingsAcrossTheZonesAndTheZoneFollowsIt) {
    State& screen = *App::Instance->CurentState();
    UIGameWin* window = screen.UI.Pop<UIGameWin>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(host.pumpUntil([&] { return window->m_playingGame; }, 120)) << "the game group plays once the window has shown";
    std::set<int> zones;
    float lowest = 0;
    float highest = 0;
    float seen = window->m_line->anchoredPosition().x;
    for (int frame = 0; frame < 150; ++frame) {  // two and a half seconds: a swing there and back
        host.step(1, 1.0f / 60.0f);
        // The window reads the line before the frame's animation moves it on.
        EXPECT_EQ(window->m_curLevel, UIGameWin::GetZoneLevel(seen)) << "frame " << frame;
        seen = window->m_line->anchoredPosition().x;
        lowest = std::min(lowest, seen);
        highest = std::max(highest, seen);
        zones.insert(window->m_curLevel);
    }
    EXPECT_LT(lowest, UIGameWin::lineInterval[0]);
    EXPECT_GT(highest, UIGameWin::lineInterval[3]);
    EXPECT_EQ(zones, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace tovanest
