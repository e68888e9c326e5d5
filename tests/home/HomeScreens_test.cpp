// The level and home screens as the folders below them see them: which screen a state is, and the
// new screen states the home folder fills in at start-up.

#include "home/HomeScreens.h"

#include <gtest/gtest.h>

#include <memory>

#include "home/GameState.h"
#include "home/MapState.h"
#include "player/ScreenStates.h"

namespace tovanest {
namespace {

TEST(HomeScreens, EachScreenAnswersForItsOwnStatesOnly) {
    const GameState level;
    const MapState home(2);
    EXPECT_TRUE(ScreenStates::IsLevel(&level));
    EXPECT_FALSE(ScreenStates::IsLevel(&home));
    EXPECT_TRUE(ScreenStates::IsHome(&home));
    EXPECT_FALSE(ScreenStates::IsHome(&level));
    EXPECT_FALSE(ScreenStates::IsLevel(nullptr));
    EXPECT_FALSE(ScreenStates::IsHome(nullptr));
    EXPECT_EQ(ScreenStates::HomeState(), nullptr) << "no application holds a home screen";
}

TEST(HomeScreens, InstallFillsInTheNewLevelAndHomeStates) {
    HomeScreens::Install();
    const std::unique_ptr<State> level = ScreenStates::NewLevel();
    EXPECT_NE(dynamic_cast<const GameState*>(level.get()), nullptr);
    const std::unique_ptr<State> home = ScreenStates::NewHome(3);
    const auto* map = dynamic_cast<const MapState*>(home.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCurrentRoomIndex(), 3);
}

}  // namespace
}  // namespace tovanest
