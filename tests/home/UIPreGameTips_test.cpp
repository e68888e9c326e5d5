#include "home/UIPreGameTips.h"

#include <gtest/gtest.h>

#include "framework/LocalizationManager.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

TEST(UIPreGameTips, EmptyTextsShowTheLocalisedDefaultsAndThePressRunsTheButtonOnce) {
    platform::TestHost host;
    UIPreGameTips::Reset();
    int pressed = 0;
    UIPreGameTips& box = UIPreGameTips::Instance();
    box.SetTitle("").SetTips("tips").SetCenterButton([&] { ++pressed; }, "").ShowMessage();
    EXPECT_TRUE(box.IsShowing());
    EXPECT_EQ(box.Title(), LocalizationManager::GetLocalizationStr("UI_Message"));
    EXPECT_EQ(box.CenterText(), LocalizationManager::GetLocalizationStr("UI_Btn_OK"));
    box.ClickCenter();
    box.ClickCenter();
    EXPECT_FALSE(box.IsShowing());
    EXPECT_EQ(pressed, 1);
    UIPreGameTips::Reset();
}

}  // namespace
}  // namespace tovanest
