// The waiting overlay on the game's own template: its close button appears only after the
// waiting time of frame time (never for 0), and closes the overlay.
#include "ui/windows/UIWaiting.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using State_ = UIWindowManager::UIWindowState;

class WaitingTest : public testing::WindowWorld {
protected:
    WaitingTest() {
        waiting = GetOnQuarterSecondShows<UIWaiting>();
    }
    bool CloseShown() const { return waiting->m_buttonClose->gameObject().activeSelf(); }

    UIWaiting* waiting = nullptr;
};

TEST_F(WaitingTest, TheCloseButtonAppearsAfterTheWaitingTimeAndNeverForZero) {
    waiting->ShowWaiting();
    EXPECT_EQ(waiting->m_textTips->text(), "Loading");
    Step(120, 0.25f);
    EXPECT_FALSE(CloseShown()) << "0 means no close button";
    waiting->HideWaiting();
    Step(2, 0.25f);
    ASSERT_EQ(waiting->State, State_::Hide);

    waiting->ShowWaiting(10.0f, "Checking the subscription");
    EXPECT_EQ(waiting->m_textTips->text(), "Checking the subscription");
    EXPECT_FALSE(CloseShown());
    Step(39, 0.25f);
    EXPECT_FALSE(CloseShown()) << "9.75 s";
    Step(1, 0.25f);
    EXPECT_TRUE(CloseShown()) << "10 s";

    Click(*waiting, "ButtonClose");
    Step(3);
    EXPECT_EQ(waiting->State, State_::Hide);

    waiting->ShowWaiting(10.0f);
    EXPECT_FALSE(CloseShown()) << "a new wait hides the button again";
}

}  // namespace
}  // namespace tovanest
