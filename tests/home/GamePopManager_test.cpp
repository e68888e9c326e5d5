// The level-end window slots: each window waits in a numbered slot (or the first free one above
// it), the lowest filled slot opens first, and a window holds one slot at most.

#include "home/GamePopManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/testing/TestHost.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// GamePopManager is used through static calls, so filled slots would carry over from one test to
// the next. The fixture empties them before and after each test.
class GamePopManagerTest : public ::testing::Test {
protected:
    GamePopManagerTest() {
        host.runtime().device().isEditor = true;  // errors reach the log
        Log::setCapture(true);
        Log::clear();
        GamePopManager::ClearWindow();
    }
    // This body runs before the members are destroyed, so the slots are emptied while the windows
    // they refer to still exist.
    ~GamePopManagerTest() override { GamePopManager::ClearWindow(); }

    // The vector keeps the owning pointer and the test gets a plain one. Growth of the vector
    // moves only the shared_ptr, so windows handed out earlier stay where they are.
    UIWindow* Window() { return windows.emplace_back(std::make_shared<UIWindow>()).get(); }

    platform::TestHost host;
    // Declared after host, so the windows are destroyed before it.
    std::vector<std::shared_ptr<UIWindow>> windows;
};

// The win window takes slot 5, second asks for 5 and lands in 6, early takes 2. The pops therefore
// come in the order 2, 5, 6, not in the order of registration.
TEST_F(GamePopManagerTest, SlotsFillUpwardsAndPopFromTheLowest) {
    UIWindow* win = Window();
    UIWindow* second = Window();
    UIWindow* early = Window();
    EXPECT_FALSE(GamePopManager::NeedPopWindowOnGameEnd());
    EXPECT_TRUE(GamePopManager::SetPopWindowOnGameEnd(win, GamePopManager::kGameWinOrder));
    EXPECT_TRUE(GamePopManager::SetPopWindowOnGameEnd(second, 5)) << "slot 5 taken: slot 6";
    EXPECT_TRUE(GamePopManager::SetPopWindowOnGameEnd(early, 2));
    EXPECT_TRUE(GamePopManager::NeedPopWindowOnGameEnd());

    GamePopManager::PopWindowOnGameEnd();
    EXPECT_FALSE(GamePopManager::HasWindow(early)) << "slot 2 opens before the win window's slot 5";
    EXPECT_TRUE(GamePopManager::HasWindow(win));
    GamePopManager::PopWindowOnGameEnd();
    EXPECT_FALSE(GamePopManager::HasWindow(win));
    EXPECT_TRUE(GamePopManager::HasWindow(second));
    GamePopManager::PopWindowOnGameEnd();
    EXPECT_FALSE(GamePopManager::NeedPopWindowOnGameEnd());
    GamePopManager::PopWindowOnGameEnd();  // nothing waits: nothing happens
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);
}

// Window a stays in 7 when it asks for 1, and b takes 3. Had the second call moved a to slot 1,
// the pop would have taken a and left b waiting.
TEST_F(GamePopManagerTest, AWindowKeepsItsFirstSlot) {
    UIWindow* a = Window();
    UIWindow* b = Window();
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(a, 7));
    EXPECT_FALSE(GamePopManager::SetPopWindowOnGameEnd(a, 1)) << "placed a second time, with another order";
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(b, 3));
    GamePopManager::PopWindowOnGameEnd();
    EXPECT_FALSE(GamePopManager::HasWindow(b)) << "b in slot 3 went first: a kept slot 7, not slot 1";
    EXPECT_TRUE(GamePopManager::HasWindow(a));
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u) << "a second registration is refused without a log";
}

TEST_F(GamePopManagerTest, OrdersOutsideTheSlotsAndFullSlotsAreRefusedWithTheOrderReached) {
    struct Case {
        const char* what;
        int fillFrom;  // slots fillFrom..14 taken first (15: none)
        int order;
        const char* logged;
    };
    // The logged number is where the upward search stopped. Orders -1 and 15 are out of range at
    // once and are logged as given. Order 14 finds its slot taken and steps to 15; order 11 passes
    // 12, 13 and 14 to reach 15. In that last case slots 0 to 8 are still free, but the search
    // does not turn back to them.
    const Case cases[] = {
        {"below the first slot", 15, -1, "Too more pop ui in map please check again!-1"},
        {"beyond the last slot", 15, 15, "Too more pop ui in map please check again!15"},
        {"the last slot taken", 14, 14, "Too more pop ui in map please check again!15"},
        {"every slot above taken", 9, 11, "Too more pop ui in map please check again!15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamePopManager::ClearWindow();
        Log::clear();
        // Each slot needs a window of its own, because a window that already holds one is refused.
        for (int slot = c.fillFrom; slot < GamePopManager::kSlotCount; ++slot) {
            ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(Window(), slot));
        }
        // A window not registered before, so the refusal comes from the order or the full slots
        // and not from a second registration.
        UIWindow* extra = Window();
        EXPECT_FALSE(GamePopManager::SetPopWindowOnGameEnd(extra, c.order));
        EXPECT_FALSE(GamePopManager::HasWindow(extra));
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.logged));
    }
}

// Both windows ask for slot 0, so a gets 0 and b gets 1. Removing a frees slot 0 without touching
// b, which is why a can register there again.
TEST_F(GamePopManagerTest, RemovingClearingAndNoWindow) {
    UIWindow* a = Window();
    UIWindow* b = Window();
    EXPECT_FALSE(GamePopManager::SetPopWindowOnGameEnd(nullptr, 0));
    EXPECT_FALSE(GamePopManager::HasWindow(nullptr));
    EXPECT_FALSE(GamePopManager::RemoveWindow(nullptr));
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(a, 0));
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(b, 0));
    EXPECT_TRUE(GamePopManager::RemoveWindow(a));
    EXPECT_FALSE(GamePopManager::RemoveWindow(a)) << "no slot holds it any more";
    EXPECT_TRUE(GamePopManager::SetPopWindowOnGameEnd(a, 0)) << "its slot is free again";
    // Window b still holds slot 1 at this point. Without the clearing, its registration in slot 4
    // below would be refused.
    GamePopManager::ClearWindow();
    EXPECT_FALSE(GamePopManager::NeedPopWindowOnGameEnd());

    // A window that goes away leaves its slot empty.
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(b, 4));
    // This releases the fixture's owning pointers. The slots do not keep a window alive, so b's
    // slot counts as empty without a call to RemoveWindow. The plain pointers a and b must not be
    // used after this.
    windows.clear();
    EXPECT_FALSE(GamePopManager::NeedPopWindowOnGameEnd());
}

}  // namespace
}  // namespace tovanest
