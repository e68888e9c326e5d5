// The board shows the in-level top bar when it is not shown and hides it, at once or with its
// animation; a bar that was never made is not made only to be hidden.

#include <gtest/gtest.h>

#include "play/GameLogic.h"
#include "platform/anim/Animation.h"
#include "play/UIGameTop.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using State = UIWindowManager::UIWindowState;

class BoardTopBarTest : public testing::WindowWorld {
protected:
    BoardTopBarTest() { platform::Animation::registerType(); }
    UIGameTop* Bar() const { return manager->Get<UIGameTop>(UIWindowManager::GetWindowName<UIGameTop>()); }
    GameLogic logic;
};

TEST_F(BoardTopBarTest, TheBarIsShownOnceAndHiddenAtOnceOrWithItsAnimation) {
    logic.HideUI(false);
    logic.HideUI(true);
    EXPECT_EQ(Bar(), nullptr) << "nothing to hide";

    logic.ShowUI({});
    UIGameTop* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Activite());
    host.step(60);
    ASSERT_EQ(bar->GetState(), State::Show);
    logic.ShowUI({});
    EXPECT_EQ(bar->GetState(), State::Show) << "a shown bar is not shown again";

    logic.HideUI(true);
    EXPECT_EQ(bar->GetState(), State::Hide) << "at once";

    logic.ShowUI({});
    host.step(60);
    logic.HideUI(false);
    EXPECT_FALSE(bar->Activite());
    host.step(60);
    EXPECT_EQ(bar->GetState(), State::Hide);
    logic.HideUI(false);
    EXPECT_EQ(bar->GetState(), State::Hide) << "a hidden bar stays as it is";
}

}  // namespace
}  // namespace tovanest
