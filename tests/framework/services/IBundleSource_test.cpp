#include "framework/services/IBundleSource.h"

#include <gtest/gtest.h>

#include "framework/app/App.h"
#include "framework/app/AppData.h"
#include "framework/services/IBundleRequestAction.h"
#include "platform/anim/AnimationClip.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

// A program without the content manager: nothing is loaded, and a load is refused with an error
// and never reports back.
TEST(IBundleSource, WithoutAContentManagerNothingIsLoadedAndALoadIsRefused) {
    platform::TestHost host;
    const bool develop = App::developMode;
    App::developMode = true;  // errors reach the engine log
    platform::Log::setCapture(true);
    platform::Log::clear();
    // Kept so that it can be restored below. The checks in between are EXPECTs, which do not leave
    // the test on failure, so the restoring lines are still reached.
    IBundleSource& contentManager = IBundleSource::Current();
    IBundleSource::SetCurrent(nullptr);
    IBundleSource& none = IBundleSource::Current();

    EXPECT_EQ(none.GetSprite("Icon"), nullptr);
    EXPECT_EQ(none.GetAnimationClip("Fly"), nullptr);
    EXPECT_EQ(none.GetPrefab("Window"), nullptr);
    EXPECT_EQ(none.GetTextAsset("English"), nullptr);
    EXPECT_EQ(none.GetAppData("AppData.asset"), nullptr);
    EXPECT_EQ(none.GetAppData("datas/gamedatas", "AppData"), nullptr);
    EXPECT_FALSE(none.HasLoaded("datas/gamedatas"));
    EXPECT_FALSE(none.IsLoaded("datas/gamedatas"));

    int reports = 0;
    // Both callbacks raise the same counter, so a single check covers a start as well as a
    // completion. The updates and frames that follow give a delayed report time to show up.
    none.LoadBundle("datas/gamedatas", true)
        .OnStart([&](IBundleRequestState&) { ++reports; })
        .OnComplete([&](IBundleRequestState&) { ++reports; })
        .Start();
    none.Update();
    host.step(3, 0.1f);
    none.Update();
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "the bundle datas/gamedatas is not loaded"));

    IBundleSource::SetCurrent(&contentManager);
    EXPECT_EQ(&IBundleSource::Current(), &contentManager);
    App::developMode = develop;
}

}  // namespace
}  // namespace tovanest
