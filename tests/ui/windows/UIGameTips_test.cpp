// The toast on the game's own template: its countdown in frame time, showing again while shown
// or hiding, the kept text for the home screen, and that it never takes the modal mask.
#include "ui/windows/UIGameTips.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/data/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using State_ = UIWindowManager::UIWindowState;

class GameTipsTest : public testing::WindowWorld {
protected:
    GameTipsTest() {
        tips = GetOnQuarterSecondShows<UIGameTips>();
    }
    ~GameTipsTest() override { LocalizationManager::m_LocalizationData.clear(); }
    // Half a second of frame time, in two frames.
    void Half(int halves = 1) { Step(2 * halves, 0.25f); }

    UIGameTips* tips = nullptr;
};

TEST_F(GameTipsTest, HidesOnTheFirstFrameAfterItsDurationAndNeverTakesTheMask) {
    tips->ShowTextTips("Not enough coins", 2.0f);
    EXPECT_EQ(tips->textTips->text(), "Not enough coins");
    EXPECT_FALSE(manager->Mask()->gameObject().activeSelf()) << "the toast never uses the modal mask";
    Half(4);  // 2 s of frame time: still there
    EXPECT_TRUE(tips->IsActive());
    Step(1, 0.1f);  // shorter than the hide animation
    EXPECT_EQ(tips->State, State_::Hiding) << "the first frame after 2 s";
    EXPECT_FALSE(tips->showing);
}

TEST_F(GameTipsTest, ShowingAgainReplacesTheTextAndRestartsTheCountdown) {
    tips->ShowTextTips("first", 2.0f);
    Half(3);
    ASSERT_EQ(tips->State, State_::Show);
    const int shows = tips->ShowCount;
    tips->ShowTextTips("second", 1.0f);
    EXPECT_EQ(tips->textTips->text(), "second");
    Half(2);
    EXPECT_EQ(tips->State, State_::Show) << "1 s from the second call";
    EXPECT_EQ(tips->ShowCount, shows) << "no second show animation";
    Step(1, 0.1f);  // shorter than the hide animation
    ASSERT_EQ(tips->State, State_::Hiding);

    tips->ShowTextTips("third", 2.0f);  // while it hides: it shows again
    EXPECT_EQ(tips->State, State_::Showing);
    Half(4);
    EXPECT_TRUE(tips->IsActive());
    Step(1, 0.1f);  // shorter than the hide animation
    EXPECT_EQ(tips->State, State_::Hiding);
}

TEST_F(GameTipsTest, TheHomeScreensKeptTextShowsOnceWithItsOwnDuration) {
    tips->PopOnMap();
    EXPECT_EQ(tips->State, State_::None) << "nothing kept, nothing shown";

    tips->SetMapPopTips("Room finished!", 1.0f);
    Half(4);
    EXPECT_FALSE(tips->IsActive()) << "keeping shows nothing";
    tips->PopOnMap();
    EXPECT_EQ(tips->textTips->text(), "Room finished!");
    Half(2);
    EXPECT_TRUE(tips->IsActive());
    Step(1, 0.1f);  // shorter than the hide animation
    EXPECT_EQ(tips->State, State_::Hiding);
    Half(2);
    tips->PopOnMap();
    EXPECT_EQ(tips->State, State_::Hide) << "the kept text was used up";
}

TEST_F(GameTipsTest, ALocalisedToastShowsTheKeysText) {
    LocalizationManager::SetCurLanguage(GameLanguage::English);
    LocalizationManager::LoadLocal();
    tips->ShowLocalizationTips("UI_fail_downloading");
    EXPECT_EQ(tips->textTips->text(), "Download failed. Please check your network and try again.");
}

}  // namespace
}  // namespace tovanest
