// The developer panel's level screenshot series on the game's start scene, as the app starts it:
// from the home screen in develop mode, the series for stages 5 to 5 enters the level, writes
// one picture "Stage5_<variant>.png" into the data folder's screenshot folder once the board
// plays, then shows its finished box, whose button goes home; the clock and the tutorials are
// restored. An empty range ends at once with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "play/GameLogic.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/GameState.h"
#include "home/MapState.h"
#include "home/UIDevelop.h"
#include "home/UILogin.h"
#include "platform/device/DeviceProfile.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/GlobalVars.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

// Starts the app's platform services with a stored player at stage 3 and develop mode on. The
// helpers then walk from the login window to the home screen and the developer panel.
class ScreenShotSeries : public ::testing::Test {
protected:
    ScreenShotSeries() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        // Develop mode needs the developer build as well as the stored setting. Home() asserts
        // that the app took both up.
        host.runtime().device().isDevelopmentBuild = true;
        platform::Prefs::setInt("DevelopMode", 1);
        platform::Prefs::setInt("AvailabeStage", 3);
    }

    // Null before the app exists. The dynamic_cast in Reach turns that into "not reached yet", so
    // polling may start early.
    State* Current() const { return App::Instance ? App::Instance->CurentState() : nullptr; }
    template <class T>
    bool Reach(int frames = 600) {
        // Being in the state is not enough: it must also have finished loading before the test
        // touches what it shows.
        return host.pumpUntil([&] { return dynamic_cast<T*>(Current()) && Current()->IsLoadComplete(); }, frames);
    }
    void Home() {
        // The window manager, the login window and its play button appear one after the other, so
        // each missing piece just means another frame of waiting.
        ASSERT_TRUE(host.pumpUntil([&] {
            UIWindowManager* windows = UIWindowManager::Instance;
            UILogin* login = windows ? windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
            return login && login->PlayBtnShown();
        }, 900));
        UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>())->OnClickPlay();
        ASSERT_TRUE(Reach<MapState>());
        host.step(120);
        ASSERT_TRUE(App::DevelopMode());
    }
    UIDevelop* Panel() {
        UIDevelop::Open();
        host.step(4);
        return dynamic_cast<UIDevelop*>(UIWindowManager::Instance->CurrentPop());
    }
    // A box that is loaded but not in the Show state does not count, so polling this waits for the
    // moment the box is really open.
    UIMessageBox* FinishedBox() const {
        UIWindowManager* windows = UIWindowManager::Instance;
        if (!windows || !windows->HasLoad<UIMessageBox>()) return nullptr;
        UIMessageBox* box = windows->Get<UIMessageBox>();
        return box && box->State == UIWindowManager::UIWindowState::Show ? box : nullptr;
    }

    platform::TestHost host;
};

TEST_F(ScreenShotSeries, OneStageWritesOnePictureThenShowsTheFinishedBox) {
    Home();
    UIDevelop* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The file name joins the stage with the last argument of TakePicture: stage 5 and variant 2
    // give "Stage5_2.png".
    const std::filesystem::path picture = std::filesystem::path(UIDevelop::ScreenShotFolder()) / "Stage5_2.png";
    panel->TakePicture(5, 5, 2);
    ASSERT_TRUE(Reach<GameState>(900));
    EXPECT_EQ(GlobalVars::CurStageNum, 5);
    // The series runs the game's clock at ten times its speed. The check after the box appears
    // makes sure that it is back at 1.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 10.0f);
    EXPECT_FALSE(FtueManager::IsOpen) << "tutorials stay off during the series";

    // The box comes after the last picture, so the file is looked for only once the box is open.
    ASSERT_TRUE(host.pumpUntil([&] { return FinishedBox() != nullptr; }, 3000));
    EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
    EXPECT_EQ(FinishedBox()->textTips->text(), "Dimension2:  5-5screen shot finished!");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);

    FinishedBox()->buttonCenter->onClick().invoke();
    ASSERT_TRUE(Reach<MapState>(900)) << "the box's button goes home";
}

// From 6 to 5 there is no stage to take. The game state is still entered, but the clock ends at
// normal speed, without a box or a picture.
TEST_F(ScreenShotSeries, AnEmptyRangeEndsAtOnceWithNothingWritten) {
    Home();
    UIDevelop* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->TakePicture(6, 5, 1);
    ASSERT_TRUE(Reach<GameState>(900));
    // Gives a picture or a box time to appear, since the checks below are for things that must not
    // happen.
    host.step(60);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(FinishedBox(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(UIDevelop::ScreenShotFolder()) / "Stage6_1.png"));
}

}  // namespace
}  // namespace tovanest
