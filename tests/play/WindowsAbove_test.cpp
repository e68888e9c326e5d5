// The windows of the folders above that the level's windows open by name: the filled-in maker's
// window, and none (logged) for a name without a maker or a window without a template.

#include "play/WindowsAbove.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/device/Log.h"
#include "shop/UIShop.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

// Registers makers by window name and asks for the windows through Get and LevelWindow, which
// treat failure differently: Get lets a maker's exception through to its caller, while LevelWindow
// logs the failure and answers null. Makers are registered through static calls and not held by
// the fixture, so its destructor takes both names back after each test.
class WindowsAboveTest : public testing::WindowWorld {
protected:
    WindowsAboveTest() { platform::Log::clear(); }
    ~WindowsAboveTest() override {
        WindowsAbove::Fill("UIShop", nullptr);
        WindowsAbove::Fill("UINoTemplate", nullptr);
    }
};

TEST_F(WindowsAboveTest, ANamedWindowIsTheOneItsMakerMakes) {
    WindowsAbove::Fill("UIShop", []() -> UIWindow* { return UIWindowManager::Instance->Get<UIShop>(); });
    UIWindow* shop = WindowsAbove::Get("UIShop");
    ASSERT_NE(shop, nullptr);
    // Comparing pointers shows that the registered maker and a direct request to the manager lead
    // to the same window object.
    EXPECT_EQ(shop, manager->Get<UIShop>("UIShop")) << "made once, from its template";
    EXPECT_EQ(WindowsAbove::LevelWindow("UIShop"), shop);
}

TEST_F(WindowsAboveTest, ANameWithoutAMakerOrAWindowWithoutATemplateGivesNone) {
    EXPECT_EQ(WindowsAbove::Get("UIShop"), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no window maker for UIShop"));

    WindowsAbove::Fill("UINoTemplate", []() -> UIWindow* { return UIWindowManager::Instance->Create<UIShop>("UINoTemplate"); });
    EXPECT_THROW(WindowsAbove::Get("UINoTemplate"), std::exception) << "the maker's failure reaches the caller";
    platform::Log::clear();
    EXPECT_EQ(WindowsAbove::LevelWindow("UINoTemplate"), nullptr) << "the level goes on without the window";
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "UINoTemplate"));

    // Filling a name with null removes its maker, so the lookup now fails with the message for a
    // missing maker, and not with the failure of a maker that ran.
    WindowsAbove::Fill("UINoTemplate", nullptr);
    platform::Log::clear();
    EXPECT_EQ(WindowsAbove::LevelWindow("UINoTemplate"), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no window maker for UINoTemplate")) << "the maker was taken back";
}

}  // namespace
}  // namespace tovanest
