// The save-progress window on the game's own template: its text for a possibly lost account, the
// back key below and from stage 4, the save-progress and waiting panels, and the sign-in: the
// one-time reward, a second sign-in only closing, and the failure box. Presses go through the
// canvas by path; the social sign-in runs on the games-platform kit stand-in, whose adapter stands
// behind the window's buttons once the install signed in with the games platform.
#include "home/UILoginFacebook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cloud/CloudLoginManager.h"
#include "cloud/SocialLoginManager.h"
#include "tests/cloud/SocialSignInWorld.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIMessageBox.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;

class SaveProgressWindowTest : public testing::WindowWorld {
protected:
    // The reward mark lives both in the user and in DB; both are cleared so that the first sign-in
    // counts as unpaid.
    SaveProgressWindowTest() {
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::LoadLocal();
        LocalUser::Current() = LocalUser{};
        DB::DeleteKey("GotLoginCoin");
        window = GetOnQuarterSecondShows<UILoginFacebook>();
    }
    ~SaveProgressWindowTest() override {
        // The back key test leaves a hook that refers to a counter of its own loop; putting the
        // usual function back keeps that reference from being called after the counter is gone.
        UILoginFacebook::PopStageInfo = &UILoginFacebook::OpenLevelStart;
        CloudLoginManager::HighProbableLoseAccount = false;
        LocalUser::Current() = LocalUser{};
        LocalizationManager::m_LocalizationData.clear();
    }
    void Pop() {
        manager->Pop(window);
        // Four steps let the quarter-second show finish, so callers start from a fully shown
        // window.
        Step(4);
        ASSERT_EQ(window->State, WindowState::Show);
    }
    bool MaskShown() const { return window->m_LoadingMask->gameObject().activeSelf(); }

    testing::SocialSignInWorld social{true};
    UILoginFacebook* window = nullptr;
};

TEST_F(SaveProgressWindowTest, TheTextTellsWhenTheAccountMayHaveBeenLost) {
    // The same window is popped twice, so its text has to be chosen again at each show and not
    // just when it is made.
    for (bool lost : {false, true}) {
        CloudLoginManager::HighProbableLoseAccount = lost;
        Pop();
        EXPECT_EQ(window->content->text(), LocalizationManager::GetLocalizationStr(lost ? "UILoginFacebook_content2"
                                                                                         : "UILoginFacebook_content1"));
        // Both texts name 200, the amount the first sign-in pays.
        EXPECT_NE(window->content->text().find("200"), std::string::npos);
        EXPECT_FALSE(MaskShown());
        manager->ClosePop();
        Step(4);
    }
}

TEST_F(SaveProgressWindowTest, TheBackKeyClosesFromStageFourAndOpensTheLevelStartBefore) {
    struct Case {
        int stage;
        bool closes;
    };
    // Stages 3 and 4 sit on either side of the limit.
    for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{12, true}}) {
        SCOPED_TRACE(c.stage);
        int levelStarts = 0;
        // The counter is new in each pass, so the hook is set again to point at the current one.
        UILoginFacebook::PopStageInfo = [&] { ++levelStarts; };
        LocalUser::Current().AvailabeStage = c.stage;
        Pop();
        Click(*window, "Panel/ButtonClose");
        Step(4);
        EXPECT_EQ(window->State == WindowState::Hide, c.closes);
        EXPECT_EQ(levelStarts, c.closes ? 0 : 1);
        if (!c.closes) {
            // Below stage 4 the window stays open after the press, so it is closed by hand before
            // the next Pop.
            manager->ClosePop();
            Step(4);
        }
    }
}

TEST_F(SaveProgressWindowTest, TheSaveProgressPanelScalesInAndTheWaitPanelReplacesIt) {
    Pop();
    Click(*window, "Panel/ButtonLogin");
    EXPECT_TRUE(MaskShown());
    EXPECT_FALSE(window->m_textWaiting->gameObject().activeSelf());
    EXPECT_TRUE(window->m_saveProgressPanel->gameObject().activeSelf());
    // 0.1 s in, the scale must lie strictly between 0 and 1, which shows that the panel grows and
    // does not jump to full size. Three more steps, 0.4 s in all, bring it to 1.
    Step(1, 0.1f);
    const float midway = window->m_saveProgressPanel->localScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    Step(3, 0.1f);
    EXPECT_FLOAT_EQ(window->m_saveProgressPanel->localScale().x, 1.0f);

    // The panel sits under the mask, so the mask has to stay active while the waiting text takes
    // the panel's place.
    Click(*window, "LoadingMask/SaveProgressPanel/ButtonFacebook");
    EXPECT_TRUE(social.KitAsked());
    EXPECT_TRUE(MaskShown());
    EXPECT_FALSE(window->m_saveProgressPanel->gameObject().activeSelf());
    EXPECT_TRUE(window->m_textWaiting->gameObject().activeSelf());
}

TEST_F(SaveProgressWindowTest, TheFirstSignInPaysTheRewardAndALaterOneOnlyCloses) {
    GameRewardManager rewards;
    Pop();
    window->OnClickAppleLogin();
    EXPECT_TRUE(social.KitAsked());
    social.Answer(true);
    social.social->Update();
    EXPECT_FALSE(MaskShown());
    // The mark is written to the user and to DB together; the second sign-in finds it and pays
    // nothing.
    EXPECT_EQ(LocalUser::Current().GotLoginCoin, 1);
    EXPECT_EQ(DB::GetInt("GotLoginCoin", 0), 1);
    EXPECT_EQ(LocalUser::Current().Money, 200) << "granted through the reward reveal";

    // Signing out first makes the next press a new sign-in, so the unchanged 200 comes from the
    // reward mark and not from the player still being signed in.
    social.SignOut();
    window->OnClickFBLogin();
    social.social->Update();
    Step(4);
    EXPECT_EQ(window->State, WindowState::Hide) << "paid already: the window just closes";
    EXPECT_EQ(LocalUser::Current().Money, 200);
}

TEST_F(SaveProgressWindowTest, AFailedSignInShowsTheFailureBox) {
    Pop();
    window->OnClickFBLogin();
    social.Answer(false);
    social.social->Update();
    EXPECT_FALSE(MaskShown());
    // A failure leaves the reward unclaimed, so a later successful sign-in can still pay it.
    EXPECT_EQ(LocalUser::Current().GotLoginCoin, 0);
    UIMessageBox* box = manager->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(box->textTitle->text(), "Login Failed");
}

}  // namespace
}  // namespace tovanest
