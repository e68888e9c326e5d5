// The start screen tells the player once that the stored progress was put back from its last
// good copy: a message box over the login window, closed by its OK button, and not again at the
// next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/Tap.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;

class StoreRestoreNoticeRun : public ::testing::Test {
protected:
    StoreRestoreNoticeRun() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
    }

    UILogin* Login() const {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
    }
    UIMessageBox* Box() const {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>()) : nullptr;
    }
    bool BoxUp() const { return Box() != nullptr && Box()->IsActive(); }
    // Steps until the login window shows its play button.
    bool ReachLogin() {
        return host.pumpUntil([&] { return Login() && Login()->PlayBtnShown(); }, 600);
    }
    // A start whose store lost its file: the store of the start before had made its copy.
    void RestartWithTheStoreLost() {
        platform::PrefsStore& store = host.runtime().prefs();
        store.setInt("UserCoin", 1234);
        store.waitForCopy();
        const fs::path file = fs::path(host.dataDir()) / platform::PrefsStore::FileName;
        fs::remove(file);
        fs::remove(file.string() + "-wal");
        host.restart();
        startPlatformServices(host.runtime());
    }

    platform::TestHost host;
};

TEST_F(StoreRestoreNoticeRun, ARestoredStoreIsToldOnceOverTheLoginWindow) {
    RestartWithTheStoreLost();
    ASSERT_TRUE(ReachLogin());
    host.step(30);
    ASSERT_TRUE(BoxUp()) << "the box shows over the login window";
    EXPECT_EQ(Box()->textTitle->text(), "Progress Restored");
    EXPECT_EQ(Box()->textTips->text(),
              "Your saved progress was damaged. It has been restored from its last good copy.");
    EXPECT_EQ(host.runtime().prefs().getInt("UserCoin"), 1234) << "the copy's progress is back";
    testsupport::TapCentre(host, *Box()->transform, "Panel/ButtonCenter", 0.005f, 0.005f);
    ASSERT_TRUE(host.pumpUntil([&] { return !BoxUp(); }, 120)) << "OK closes the box";

    host.restart();
    startPlatformServices(host.runtime());
    ASSERT_TRUE(ReachLogin());
    host.step(30);
    EXPECT_FALSE(BoxUp()) << "the next start has nothing to tell";
}

TEST_F(StoreRestoreNoticeRun, ASoundStoreShowsNoBox) {
    ASSERT_TRUE(ReachLogin());
    host.step(30);
    EXPECT_FALSE(BoxUp());
}

}  // namespace
}  // namespace tovanest
