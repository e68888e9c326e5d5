// The house on the game's start scene, started as the app starts it: the home screen shows the
// player's room with its built pieces in their layers, and the build screen furnishes the first
// room piece by piece with the start coins and a won level's coin, until the room is finished,
// its reward paid once, its pieces grown back, and the next room opens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/State.h"
#include "furnishing/FocusBuildingCamera.h"
#include "furnishing/RoomManager.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UINextRoom.h"
#include "furnishing/UINotEnoughCoins.h"
#include "furnishing/UserRoomManager.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/UINewItem.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/FlowManager.h"
#include "ui/UIWindowManager.h"

namespace tovanest {
namespace {

class HouseOnTheHome : public ::testing::Test {
protected:
    HouseOnTheHome() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        FocusBuildingCamera::Reset();
        // Past the first level, the new-room ceremony seen: the home screen stays up.
        platform::Prefs::setInt("AvailabeStage", 3);
        platform::Prefs::setInt("HasPopedAcceptRoom0", 1);
    }
    ~HouseOnTheHome() override { FocusBuildingCamera::Reset(); }

    State* Current() const { return App::Instance ? App::Instance->CurentState() : nullptr; }
    MapState* Home() const { return dynamic_cast<MapState*>(Current()); }
    void ReachHome() {
        ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<StartState*>(Current()) && Current()->IsLoadComplete(); }, 600));
        UILogin* login = nullptr;
        ASSERT_TRUE(host.pumpUntil([&] {
            login = UIWindowManager::Instance ? UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
            return login && login->PlayBtnShown();
        }, 300));
        login->OnClickPlay();
        ASSERT_TRUE(host.pumpUntil([&] { return Home() && Home()->IsLoadComplete(); }, 1500)) << "the home screen loaded";
        host.step(60);
    }
    // The furniture ids of the room on show, from their picture objects' names ("Obj" + id + "_" + view).
    static std::vector<std::string> ShownPieces() {
        std::vector<std::string> names;
        for (const auto& slot : RoomManager::furniture_Prefabs) {
            if (platform::SceneObject* obj = slot.get(); obj && obj->activeInHierarchy()) names.push_back(obj->name());
        }
        return names;
    }
    UIBuild* OpenBuild() {
        UIBuild* build = Current()->UI.Pop<UIBuild>();
        host.step(40);
        return build;
    }
    // Taps the flag of a piece and lets its sequence play to its end, confirming the style
    // selector with the highlighted (first) style when it opens.
    void Buy(UIBuild& build, int furnitureId) {
        UIBuild::BuildIcon* icon = build.IconOf(furnitureId);
        ASSERT_NE(icon, nullptr) << "piece " << furnitureId << " has a flag";
        ASSERT_EQ(icon->state, UIBuild::BuildIcon::BuildIconState::Build) << "piece " << furnitureId << " is for sale";
        build.OnClickIcon(*icon);
        ASSERT_TRUE(host.pumpUntil([&] {
            if (build.CurrentState() == UIBuild::BuildState::BuildSelect && !build.IsEventLocked()) build.OnClickSelect();
            return !build.IsBuilding() || RewardWindowUp();
        }, 1200)) << "the purchase of piece " << furnitureId << " played to its end";
    }
    bool RewardWindowUp() const {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows && dynamic_cast<UINewItem*>(windows->CurrentPop()) != nullptr;
    }

    platform::TestHost host;
};

TEST_F(HouseOnTheHome, TheBuildScreenFurnishesTheFirstRoomAndTheNextRoomOpens) {
    ReachHome();
    LocalUser& user = LocalUser::Current();
    ASSERT_EQ(user.AvailableRoomIndex, 0);
    ASSERT_GE(user.Coins, 1000) << "the start coins pay for the whole first room (100 + 200 + 300 + 400)";
    const int coinsBefore = user.Coins;
    EXPECT_TRUE(ShownPieces().empty()) << "nothing built yet, and the first room has no base pieces";
    ASSERT_NE(platform::Scene::find("ObjBg"), nullptr) << "the room's background is up";

    UIBuild* build = OpenBuild();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->CurrentState(), UIBuild::BuildState::Preview);
    EXPECT_EQ(build->ProgressText()->text(), "0/4");
    // The offers: the lowest order of each group (pieces 1 and 3); the others are locked.
    EXPECT_EQ(build->IconOf(1)->state, UIBuild::BuildIcon::BuildIconState::Build);
    EXPECT_EQ(build->IconOf(2)->state, UIBuild::BuildIcon::BuildIconState::Lock);
    EXPECT_EQ(build->IconOf(3)->state, UIBuild::BuildIcon::BuildIconState::Build);
    EXPECT_EQ(build->IconOf(4)->state, UIBuild::BuildIcon::BuildIconState::Lock);

    // The first purchase: the coins go once, the piece is stored with style 1 and drawn; a second
    // tap while the sequence plays records nothing.
    UIBuild::BuildIcon* sofa = build->IconOf(1);
    build->OnClickIcon(*sofa);
    EXPECT_TRUE(build->IsBuilding());
    EXPECT_EQ(user.Coins, coinsBefore - 100);
    build->OnClickIcon(*sofa);
    EXPECT_EQ(user.Coins, coinsBefore - 100) << "the second tap is not taken";
    ASSERT_NE(UserRoomManager::Instance->GetFurniture(0, 1), nullptr);
    EXPECT_EQ(UserRoomManager::Instance->GetUserRoom(0)->furnitures.size(), 1u);
    ASSERT_EQ(FlowManager::Instance->StackedCount(), 1u) << "the build sequence is queued ahead of the others";
    ASSERT_TRUE(host.pumpUntil([&] {
        if (build->CurrentState() == UIBuild::BuildState::BuildSelect && !build->IsEventLocked()) build->OnClickSelect();
        return !build->IsBuilding();
    }, 1200));
    EXPECT_EQ(ShownPieces(), (std::vector<std::string>{"Obj1_room1_sofa_1"}));
    EXPECT_EQ(build->ProgressText()->text(), "1/4");
    EXPECT_FALSE(FocusBuildingCamera::isFocusing) << "the camera came back to the whole room";

    Buy(*build, 3);
    Buy(*build, 2);
    EXPECT_EQ(user.Coins, coinsBefore - 600);
    const int moneyBefore = user.Money;
    Buy(*build, 4);
    EXPECT_EQ(user.Coins, coinsBefore - 1000 + 100) << "all four paid, and the room's reward of 100 coins granted once";
    EXPECT_EQ(user.Money, moneyBefore + 10);
    EXPECT_TRUE(UserRoomManager::Instance->IsFinishedRoom(0));
    ASSERT_TRUE(RewardWindowUp()) << "the room's reward shows once the home screen has hidden";

    // The reveal closes; every piece grows back, then the home screen comes back.
    UINewItem* reveal = dynamic_cast<UINewItem*>(UIWindowManager::Instance->CurrentPop());
    int frame = 0;
    ASSERT_TRUE(host.pumpUntil([&] {
        // The player taps the reveal on until it has given everything out.
        if (++frame % 30 == 0 && RewardWindowUp() && reveal->getBtn) reveal->getBtn->onClick().invoke();
        return FlowManager::Instance->PlayingContext() == nullptr;
    }, 1800)) << "the build flow ended";
    EXPECT_EQ(ShownPieces().size(), 4u);
    EXPECT_EQ(user.Coins, coinsBefore - 900) << "the reward was paid only once";

    // The next room: the window opens room 2 and the home screen moves there.
    ASSERT_TRUE(UserRoomManager::Instance->CheckNewRoomUnlock());
    UINextRoom* next = Current()->UI.Pop<UINextRoom>();
    host.step(40);
    ASSERT_NE(next, nullptr);
    next->UnlockNewRoom();
    EXPECT_EQ(user.AvailableRoomIndex, 1);
    EXPECT_EQ(user.CurrentViewRoomIndex, 1);
    ASSERT_TRUE(host.pumpUntil([&] { return UserRoomManager::Instance->EnteredRoom == 1; }, 900)) << "the home screen entered room 2";
    host.step(30);
    EXPECT_TRUE(ShownPieces().empty()) << "the second room starts empty";
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
}

}  // namespace
}  // namespace tovanest
