// The pre-download progress window on the game's own template: only pre-download progress moves
// its fills and text, "100% Finished!" once nothing downloads, and its OK button closes it.
#include "home/UIPreloadInfo.h"

#include <gtest/gtest.h>

#include "content/GameBundleManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/home/FakeBundleRequest.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;

class PreloadInfoTest : public testing::WindowWorld {
protected:
    PreloadInfoTest() {
        window = GetOnQuarterSecondShows<UIPreloadInfo>();
        manager->Pop(window);
        Step(4);
    }
    UIPreloadInfo* window = nullptr;
};

TEST_F(PreloadInfoTest, OnlyPreDownloadsCountAndADoneQueueReadsFinished) {
    ASSERT_EQ(window->State, WindowState::Show);
    EXPECT_EQ(window->imageProcessTotal->fillAmount(), 0.0f);
    EXPECT_EQ(window->textProcess->text(), "");
    for (BundleRequestKind kind : {BundleRequestKind::Local, BundleRequestKind::RemoteLoad, BundleRequestKind::HotUpgrade}) {
        testing::FakeBundleRequest other(kind, "room/room2", 0.5f);
        GameBundleManager::OnBundleProgressChange.Invoke(other, 0.5f);
        EXPECT_EQ(window->textProcess->text(), "") << static_cast<int>(kind);
    }
    // Nothing is in the pre-download queue here, so a pre-download's progress reads as done.
    testing::FakeBundleRequest download(BundleRequestKind::Download, "room/room2", 0.5f);
    GameBundleManager::OnBundleProgressChange.Invoke(download, 0.25f);
    EXPECT_EQ(window->textProcess->text(), "100% Finished!");
    EXPECT_EQ(window->imageProcessCurrent->fillAmount(), 1.0f);
    EXPECT_EQ(window->imageProcessTotal->fillAmount(), 1.0f);
}

TEST_F(PreloadInfoTest, OkClosesTheWindowAndADestroyedWindowStopsListening) {
    const size_t listeners = GameBundleManager::OnBundleProgressChange.Count();
    Click(*window, "Panel/ButtonOk");
    Step(4);
    EXPECT_EQ(window->State, WindowState::Hide);
    manager->Destory<UIPreloadInfo>();
    Step();
    EXPECT_EQ(GameBundleManager::OnBundleProgressChange.Count(), listeners - 1);
}

}  // namespace
}  // namespace tovanest
