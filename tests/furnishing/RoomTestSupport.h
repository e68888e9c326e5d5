#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/RoomPlayerRecord.h"
#include "furnishing/RoomSetting.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"

namespace tovanest {

// The small catalogue of tests/fixtures/rooms/RoomSetting.json, room by room (ids, score,
// pieces as id(priority, group, order) price):
//   5  score 0   1(1,1,1) 50, 2(1,1,2) 50
//   2  score 0   1(1,1,1) 10
//   7  score 10  1(1,1,1) 100, 2(1,1,2) 100, 3(1,1,3) 100
//   8  score 30  1(1,1,1) 10
//   9  score 0   1(1,1,1) 10
//   12 score 0   A=1(1,1,2) 100, B=2(1,1,1) 100, C=3(1,2,5) 100, D=4(2,1,1) 100, E=5(1,3,1) 200,
//                F=6(1,1,1) 300
// Every piece has the styles 1 and 2 and the same price at every level 1..8.
inline std::vector<RoomData> FixtureRooms() {
    std::ifstream in(std::string(TOVANEST_FIXTURES_DIR) + "/rooms/RoomSetting.json");
    std::stringstream text;
    text << in.rdbuf();
    RoomSetting setting;
    EXPECT_TRUE(platform::json::fromJsonOverwrite(text.str(), setting)) << "the room fixture reads";
    return std::move(setting.rooms);
}

// A fresh store (errors logged as in the editor), the fixture catalogue, a settings object with the room levels [1, 2], a
// release of `rooms` rooms and the player at room index 0. Everything static is put back after.
class RoomWorld : public ::testing::Test {
protected:
    RoomWorld() {
        host.runtime().device().isEditor = true;  // errors go to the log
        settings.RoomLevelArray = {1, 2};
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        RoomManager::LoadRoomSettingData(FixtureRooms());
        SetReleasedRooms(3);
        LocalUser::Current() = LocalUser{};
        RoomOrderConfig::ResetInstance();
        RoomPlayerRecord::Reset();
        platform::Log::clear();
    }
    ~RoomWorld() override {
        RoomOrderConfig::ResetInstance();
        RoomManager::LoadRoomSettingData(std::vector<RoomData>{});
        RoomPlayerRecord::Reset();
        LocalUser::Current() = LocalUser{};
        GlobalVars::CurrentStageToRoomConfig = {};
        TovanesteApp::SettingData.reset();
        platform::Log::clear();
    }

    static void SetReleasedRooms(int rooms) { GlobalVars::CurrentStageToRoomConfig.MaxRoomCount = rooms; }
    // The shared order config with a designer list; Init reads the store.
    static RoomOrderConfig& OrderFrom(std::vector<int> designerRooms) {
        RoomOrderConfig config;
        config.roomIndexA = std::move(designerRooms);
        RoomOrderConfig::SetInstance(std::move(config));
        return RoomOrderConfig::Instance();
    }
    static bool LoggedError(const std::string& text) { return platform::Log::contains(platform::LogLevel::Error, text); }

    platform::TestHost host;
    TovanestSettingData settings;
};

}  // namespace tovanest
