// The house on the game's start scene, started as the app starts it: the home screen shows the
// player's room with its built pieces in their layers, and the build screen furnishes the first
// room piece by piece with the start coins and a won level's coin, until the room is finished,
// its reward paid once, its pieces grown back, and the next room opens; furnishing the last
// released room finishes the house; the developer panel's room jump opens another room.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/BuildProgressRewardSetting.h"
#include "furnishing/FocusBuildingCamera.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomView.h"
#include "furnishing/GrowAnimMaker.h"
#include "furnishing/GrowAnimSelector.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UIFinishAllRoom.h"
#include "furnishing/UIRoomList.h"
#include "furnishing/UINextRoom.h"
#include "furnishing/UINotEnoughCoins.h"
#include "furnishing/UserRoomManager.h"
#include "home/HudManager.h"
#include "home/UIDevelop.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/CommonReward.h"
#include "player/GameRewardManager.h"
#include "player/ResType.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/UINewItem.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/furnishing/LogInToTheHome.h"
#include "tests/support/Tap.h"
#include "platform/ui/RecyclingVerticalList.h"
#include "ui/windows/UIGameTips.h"
#include "ui/effects/EffectBase.h"
#include "ui/effects/EffectManager.h"
#include "ui/animation/FlowManager.h"
#include "ui/windows/UIWindowManager.h"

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
        ASSERT_TRUE(testsupport::LogInToTheHome(host)) << "the home screen loaded";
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
    host.runtime().device().isEditor = true;  // the game's errors go to the log
    ReachHome();
    platform::Log::clear();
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
    // The build screen keeps the home screen hidden, so the reward's own hide is over at once.
    EXPECT_EQ(HudManager::hudState, HudManager::HudState::Hide) << "the build screen hid the home screen";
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

// The player builds the last released room (index 5 of 6; every room before it counts as
// finished): the house is finished only with its last piece, whose build sequence then opens the
// all-rooms-finished window.
TEST_F(HouseOnTheHome, FurnishingTheLastReleasedRoomFinishesTheHouseAndOpensItsWindow) {
    platform::Prefs::setInt("AvailableRoomIndex", 5);
    platform::Prefs::setInt("HasPopedAcceptRoom5", 1);
    platform::Prefs::setInt("UserCoin", 100000);
    ReachHome();
    LocalUser& user = LocalUser::Current();
    ASSERT_EQ(user.AvailableRoomIndex, 5);
    ASSERT_EQ(TovanestSettingData::maxRoomCount(), 6) << "the sample release";
    for (int room = 0; room < 5; ++room) EXPECT_TRUE(UserRoomManager::Instance->IsFinishedRoom(room)) << room;
    EXPECT_FALSE(user.FinishAllRoom()) << "the room being built is empty";

    UIBuild* build = OpenBuild();
    ASSERT_NE(build, nullptr);
    for (int piece = 0; piece < 4; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(user.FinishAllRoom());
        int offered = 0;
        for (int id = 1; id <= 4 && offered == 0; ++id) {
            const UIBuild::BuildIcon* icon = build->IconOf(id);
            if (icon && icon->state == UIBuild::BuildIcon::BuildIconState::Build) offered = id;
        }
        ASSERT_NE(offered, 0) << "a piece is for sale";
        Buy(*build, offered);
    }
    EXPECT_TRUE(UserRoomManager::Instance->IsFinishedRoom(5));
    EXPECT_FALSE(UserRoomManager::Instance->CheckNewRoomUnlock()) << "no room is released after it";
    EXPECT_TRUE(user.FinishAllRoom());

    // The room's reward is tapped through; the build sequence goes on to the house's window.
    int frame = 0;
    ASSERT_TRUE(host.pumpUntil([&] {
        auto* reveal = dynamic_cast<UINewItem*>(UIWindowManager::Instance->CurrentPop());
        if (++frame % 30 == 0 && reveal && reveal->getBtn) reveal->getBtn->onClick().invoke();
        return dynamic_cast<UIFinishAllRoom*>(UIWindowManager::Instance->CurrentPop()) != nullptr;
    }, 2400)) << "the all-rooms-finished window opened";
}

// In develop mode the panel's room jump makes the typed room the one being built and reloads the
// home on it; an index past the released rooms is refused with a tip and the panel stays.
TEST_F(HouseOnTheHome, TheDeveloperPanelsRoomJumpOpensTheTypedRoom) {
    host.runtime().device().isDevelopmentBuild = true;
    platform::Prefs::setInt("DevelopMode", 1);
    platform::Prefs::setInt("HasPopedAcceptRoom1", 1);
    ReachHome();
    ASSERT_TRUE(UIDevelop::Allowed());
    UIDevelop::Open();
    host.step(40);
    auto* panel = dynamic_cast<UIDevelop*>(UIWindowManager::Instance->CurrentPop());
    ASSERT_NE(panel, nullptr);
    auto type = [&](const char* room) {
        auto* input = panel->GetChildComponent<platform::InputField>("InputRoomNum");
        ASSERT_NE(input, nullptr);
        input->setText(room);
    };

    type("6");
    testsupport::TapCentre(host, *panel->transform, "ButtonChangeRoom");
    host.step(5);
    UIGameTips* tips = Current()->UI.Get<UIGameTips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->showing);
    EXPECT_EQ(tips->textTips->text(), "Error Room Index !");
    EXPECT_EQ(UIWindowManager::Instance->CurrentPop(), panel) << "the panel stays";
    EXPECT_EQ(LocalUser::Current().AvailableRoomIndex, 0);

    host.step(20);  // past the panel's 0.3 s between two clicks
    type("1");
    testsupport::TapCentre(host, *panel->transform, "ButtonChangeRoom");
    EXPECT_EQ(LocalUser::Current().AvailableRoomIndex, 1);
    EXPECT_EQ(platform::Prefs::getInt("AvailableRoomIndex"), 1);
    ASSERT_TRUE(host.pumpUntil([&] { return UserRoomManager::Instance->EnteredRoom == 1 && Home() && Home()->IsLoadComplete(); }, 900))
        << "the home reloaded on room 2";
    EXPECT_NE(UIWindowManager::Instance->CurrentPop(), panel) << "the panel closed";
    EXPECT_TRUE(UserRoomManager::Instance->IsFinishedRoom(0)) << "the room left behind counts as finished";
    ASSERT_NE(UserRoomManager::Instance->FindUserRoom(1), nullptr);
    EXPECT_TRUE(UserRoomManager::Instance->FindUserRoom(1)->furnitures.empty()) << "the new room starts empty";
}

// Which of the named pieces have a part drawn now.
std::vector<bool> Drawn(const std::vector<platform::SceneObject*>& pieces) {
    std::vector<bool> drawn;
    for (platform::SceneObject* piece : pieces) {
        bool any = false;
        for (size_t i = 0; piece && i < piece->childCount(); ++i) any = any || piece->child(i).activeInHierarchy();
        drawn.push_back(any);
    }
    return drawn;
}

bool HasEffect(const std::string& name) {
    if (!EffectManager::Instance) return false;
    for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects()) {
        if (effect && effect->EffectObj() && effect->EffectObj()->name().find(name) != std::string::npos) return true;
    }
    return false;
}

TEST_F(HouseOnTheHome, AFinishedRoomRegrowsItsPiecesInDisplayOrderAThirdOfASecondApart) {
    ReachHome();
    UserRoomManager& rooms = *UserRoomManager::Instance;
    // Built in another order than the display order (priority, group, order: 1, 2, 3, 4).
    for (int id : {3, 1, 4, 2}) ASSERT_TRUE(rooms.UnlockFurniture(0, id));
    rooms.ChangeFurniture(0, 2, 2);
    rooms.LoadAvaliableRoomFurnitures(0);
    ASSERT_EQ(ShownPieces(), (std::vector<std::string>{"Obj1_room1_sofa_1", "Obj2_room1_table_2", "Obj3_room1_lamp_1",
                                                       "Obj4_room1_rug_1"}))
        << "every piece in its chosen style";
    EXPECT_FALSE(rooms.UnlockFurniture(0, 2)) << "a built piece is refused";

    rooms.HideAllFurniture(0);
    EXPECT_TRUE(ShownPieces().empty()) << "without base pieces every piece hides first";
    std::vector<platform::SceneObject*> pieces;
    for (int id = 1; id <= 4; ++id) pieces.push_back(RoomManager::furniture_Prefabs[static_cast<size_t>(id - 1)].get());
    int finishedAt = -1;
    int frame = 0;
    rooms.PlayNewCompleteEffect(0, [&] { finishedAt = frame; });
    std::vector<int> firstDrawn(4, -1);
    for (frame = 0; frame < 400 && finishedAt < 0; ++frame) {
        const std::vector<bool> drawn = Drawn(pieces);
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] && firstDrawn[i] < 0) firstDrawn[i] = frame;
        }
        if (frame == 150) {
            EXPECT_TRUE(HasEffect("Effect_RoomCom")) << "the completion effect plays once the last piece has grown";
        }
        host.step();
    }
    ASSERT_GE(firstDrawn[0], 0);
    for (size_t i = 1; i < 4; ++i) {
        // 0.35 s is 21 frames at 60 frames a second; a frame either way for where the clock falls.
        EXPECT_NEAR(firstDrawn[i] - firstDrawn[i - 1], 21, 1) << "piece " << i + 1;
    }
    ASSERT_GE(finishedAt, 0) << "the ceremony finished";
    // The last piece starts at 1.05 s, its second grow layer 0.25 s later and grows for 0.4 s; then
    // the completion effect runs 2 s.
    EXPECT_NEAR(finishedAt - firstDrawn[0], static_cast<int>((1.05f + 0.25f + 0.4f + 2.0f) * 60.0f), 3);
    EXPECT_EQ(ShownPieces().size(), 4u);
}

TEST_F(HouseOnTheHome, APieceGrowsItsPartsBackToFrontThenItsEndEffect) {
    ReachHome();
    platform::SceneObject* sofa = Current()->Pool.CreatePrefab("room1_sofa_1", RoomManager::GetDepthLayer(3, false));
    ASSERT_NE(sofa, nullptr);
    const std::vector<GrowAnimMaker::Turn> order = GrowAnimMaker::PlayOrder(*sofa, 0.5f);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].selector->gameObject().name(), "Back") << "sorting order 0 grows first";
    EXPECT_EQ(order[1].selector->gameObject().name(), "Seat");
    EXPECT_FLOAT_EQ(order[0].delay, 0.5f);
    EXPECT_FLOAT_EQ(order[1].delay, 0.75f);
    EXPECT_TRUE(order[0].start && !order[0].complete);
    EXPECT_TRUE(!order[1].start && order[1].complete);

    int started = 0;
    int completed = 0;
    sofa->getComponent<GrowAnimMaker>()->PlayGrowAgile(0.0f, [&] { ++started; }, [&] { ++completed; }, true);
    EXPECT_FALSE(sofa->transform().find("Seat")->gameObject().activeSelf()) << "the front part hides until its turn";
    host.step(10);
    EXPECT_FALSE(sofa->transform().find("Seat")->gameObject().activeSelf()) << "still waiting its 0.25 s";
    host.step(8);
    EXPECT_TRUE(sofa->transform().find("Seat")->gameObject().activeSelf());
    EXPECT_EQ(completed, 0) << "the completion waits for the last part to have grown";
    ASSERT_TRUE(host.pumpUntil([&] { return completed > 0; }, 120));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    host.step();
    EXPECT_TRUE(HasEffect("Effect_RoomBuildEnd")) << "asked for, the end effect follows the completion";
}

TEST_F(HouseOnTheHome, TheRoomListShowsTheReleasedRoomsFromTheTop) {
    platform::Prefs::setInt("AvailableRoomIndex", 2);
    platform::Prefs::setInt("HasPopedAcceptRoom2", 1);
    host.runtime().device().isEditor = true;  // the game's errors go to the log
    ReachHome();
    platform::Log::clear();
    GlobalVars::CurrentStageToRoomConfig.MaxRoomCount = 5;
    LocalUser::Current().SetCurrentViewRoomIndex(1);
    UIRoomList* list = Current()->UI.Pop<UIRoomList>();
    ASSERT_NE(list, nullptr);
    host.step(40);
    ASSERT_NE(list->Scroll(), nullptr);
    EXPECT_EQ(list->Scroll()->totalCount(), 5);
    EXPECT_FALSE(list->ShowsComingSoon());

    struct Card {
        int room;
        bool lock, progress, selected, view;
    };
    const Card cards[] = {
        {4, true, false, false, false}, {3, true, false, false, false}, {2, false, true, false, true},
        {1, false, false, true, false}, {0, false, false, false, true},
    };
    float above = 1e9f;
    for (const Card& c : cards) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        UIRoomList::RoomItem* card = list->CardOfRoom(c.room);
        ASSERT_NE(card, nullptr);
        const float y = card->transform->position().y;
        EXPECT_LT(y, above) << "below the card of the room after it";
        above = y;
        EXPECT_EQ(card->lockTrans->gameObject().activeSelf(), c.lock);
        EXPECT_EQ(card->progressTrans->gameObject().activeSelf(), c.progress);
        EXPECT_EQ(card->selectedBtn->gameObject().activeSelf(), c.selected);
        EXPECT_EQ(card->btn->gameObject().activeSelf(), c.view);
        const platform::Color area = card->roomId->color();
        EXPECT_EQ(area.r == UIRoomList::colorGrey.r && area.g == UIRoomList::colorGrey.g, c.lock) << "locked cards are grey";
    }
    EXPECT_EQ(list->CardOfRoom(2)->progressText->text(), "0%");
    EXPECT_EQ(list->effect_Select->parent(), &list->CardOfRoom(1)->selectedBtn->transform());

    // "ViewBtn" of room 0: the home screen moves there.
    list->CardOfRoom(0)->btn->onClick().invoke();
    EXPECT_EQ(LocalUser::Current().CurrentViewRoomIndex, 0);
    ASSERT_TRUE(host.pumpUntil([&] { return UserRoomManager::Instance->EnteredRoom == 0; }, 900));
    for (const auto& entry : platform::Log::entries()) {
        EXPECT_NE(entry.level, platform::LogLevel::Error) << entry.text;
    }
}

TEST_F(HouseOnTheHome, TheHouseDoneWindowWaitsSixSecondsOnlyTheFirstTime) {
    ReachHome();
    UIFinishAllRoom* done = Current()->UI.Pop<UIFinishAllRoom>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(platform::Prefs::getInt(UIFinishAllRoom::kShownKey), 1) << "marked shown as it shows";
    std::vector<std::string> counted;
    for (int frame = 0; frame < 60 * 8 && !done->canQuit; ++frame) {
        if (frame == 120) {
            done->TriggerBackKey();
            EXPECT_EQ(UIWindowManager::Instance->CurrentPop(), done) << "the back key waits with the rest";
        }
        host.step();
        const std::string shown = done->countDown->text();
        if (done->startCountDown || done->canQuit) {
            if (counted.empty() || counted.back() != shown) counted.push_back(shown);
        }
    }
    ASSERT_TRUE(done->canQuit);
    EXPECT_EQ(counted, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}))
        << "counted down from the show's end; the button comes with the last second";
    EXPECT_TRUE(done->btnGo->gameObject().activeSelf());
    EXPECT_FALSE(done->gray->activeSelf());
    done->TriggerBackKey();
    host.step(30);
    EXPECT_NE(UIWindowManager::Instance->CurrentPop(), done);

    // Shown again: it can be closed at once.
    Current()->UI.Pop<UIFinishAllRoom>();
    host.step(30);
    EXPECT_TRUE(done->canQuit);
    EXPECT_TRUE(done->btnGo->gameObject().activeSelf());
    EXPECT_FALSE(done->startCountDown);
}

// Three coins and a piece of 100: the flag shows the price without its glow, a tap opens the
// not-enough-coins window over the build screen and spends nothing.
TEST_F(HouseOnTheHome, TooFewCoinsOpenTheNotEnoughCoinsWindowAndSpendNothing) {
    ReachHome();
    LocalUser& user = LocalUser::Current();
    ASSERT_TRUE(user.UseCoin(user.Coins - 3, "Test"));
    UIBuild* build = OpenBuild();
    UIBuild::BuildIcon* sofa = build->IconOf(1);
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(sofa->cost->text(), "100");
    EXPECT_FALSE(sofa->effect->activeSelf()) << "no glow when the coins fall short";
    build->OnClickIcon(*sofa);
    host.step(30);
    EXPECT_EQ(user.Coins, 3);
    EXPECT_EQ(UserRoomManager::Instance->GetFurniture(0, 1), nullptr) << "nothing recorded";
    EXPECT_NE(dynamic_cast<UINotEnoughCoins*>(UIWindowManager::Instance->CurrentPop()), nullptr);
    UIWindowManager::Instance->CurrentPop()->TriggerBackKey();
    host.step(40);
    EXPECT_EQ(UIWindowManager::Instance->CurrentPop(), build) << "closing it brings the build screen back";
    EXPECT_EQ(build->CurrentState(), UIBuild::BuildState::Preview);
}

// A purchase is one booking: when the store refuses a write of it (here its first, the coins'),
// neither the coins nor the piece are stored, so the next start finds the coins and no piece.
TEST_F(HouseOnTheHome, APurchaseTheStoreRefusesStoresNeitherTheCoinsNorThePiece) {
    ReachHome();
    const int storedCoins = platform::Prefs::getInt("UserCoin");
    const std::string storedRoom = platform::Prefs::getString("UserRoomData0");
    UIBuild* build = OpenBuild();
    UIBuild::BuildIcon* sofa = build->IconOf(1);
    ASSERT_NE(sofa, nullptr);
    platform::Prefs::failNextWrites(1);
    build->OnClickIcon(*sofa);
    EXPECT_EQ(platform::Prefs::getInt("UserCoin"), storedCoins);
    EXPECT_EQ(platform::Prefs::getString("UserRoomData0"), storedRoom);
    EXPECT_EQ(platform::Prefs::getString("UserRoomData0").find("\"furnitureId\":1"), std::string::npos) << "no piece stored unpaid";
}

// The last affordable piece bought, the room not finished: the build screen closes by itself.
// A focus left on by an earlier, interrupted sequence does not hold the purchase up.
TEST_F(HouseOnTheHome, TheBuildScreenClosesWhenNothingLeftIsAffordable) {
    ReachHome();
    LocalUser& user = LocalUser::Current();
    ASSERT_TRUE(user.UseCoin(user.Coins - 150, "Test"));
    UIBuild* build = OpenBuild();
    FocusBuildingCamera::isFocusing = true;  // refuses the next focus
    build->OnClickIcon(*build->IconOf(1));
    ASSERT_TRUE(host.pumpUntil([&] {
        if (build->CurrentState() == UIBuild::BuildState::BuildSelect && !build->IsEventLocked()) build->OnClickSelect();
        return !build->IsBuilding();
    }, 600)) << "the sequence went on without the camera";
    host.step(40);
    EXPECT_EQ(user.Coins, 50);
    EXPECT_NE(UIWindowManager::Instance->CurrentPop(), build) << "50 coins pay for no offered piece: the screen closed";
    EXPECT_FALSE(FocusBuildingCamera::isFocusing) << "and its hide let go of the stale focus";
}

// Prices follow the level of the room being built, whichever room is viewed; a level without a
// price makes a piece not for sale instead of free.
TEST_F(HouseOnTheHome, PricesComeFromTheRoomBeingBuiltAndAMissingPriceIsNotForSale) {
    platform::Prefs::setInt("AvailableRoomIndex", 1);
    platform::Prefs::setInt("HasPopedAcceptRoom1", 1);
    ReachHome();
    LocalUser& user = LocalUser::Current();
    ASSERT_EQ(user.CurrentViewRoomIndex, 1);
    UIBuild* build = OpenBuild();
    EXPECT_EQ(build->IconOf(1)->cost->text(), "200") << "room index 1 builds at level 2";

    // The finished first room on view: every flag a re-style mark, the board complete.
    Current()->UI.ClosePop();
    host.step(40);
    user.SetCurrentViewRoomIndex(0);
    build = OpenBuild();
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(build->IconOf(id)->state, UIBuild::BuildIcon::BuildIconState::Select) << id;
    EXPECT_EQ(build->ProgressBar()->fillAmount(), 1.0f);
    EXPECT_FALSE(build->btnPackage->gameObject().activeSelf()) << "no reward chest for a finished room";
    build->ShowAreaRewards();
    EXPECT_FALSE(build->TipBoard()->activeSelf());

    // A level beyond the price table: the offered pieces stay locked and a tap spends nothing.
    Current()->UI.ClosePop();
    host.step(40);
    user.SetCurrentViewRoomIndex(1);
    TovanesteApp::SettingData->RoomLevelArray = {1, 9};
    build = OpenBuild();
    UIBuild::BuildIcon* sofa = build->IconOf(1);
    EXPECT_EQ(sofa->state, UIBuild::BuildIcon::BuildIconState::Lock);
    const int coins = user.Coins;
    build->OnClickIcon(*sofa);
    host.step(5);
    EXPECT_EQ(user.Coins, coins);
    EXPECT_EQ(UserRoomManager::Instance->GetFurniture(1, 1), nullptr);
}

// A piece whose template cannot grow still ends what waits on it.
TEST_F(HouseOnTheHome, APieceThatCannotGrowStillCallsBack) {
    ReachHome();
    const FurnitureData* sofa = RoomManager::GetFurniture(0, 1);
    ASSERT_NE(sofa, nullptr);
    ViewData plain;
    plain.resName = "room1_bg";  // a picture without grow parts
    int done = 0;
    UserRoomManager::Instance->RefreshFurniture(*sofa, plain, false, true, false, 0.0f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    ASSERT_NE(UserRoomManager::Instance->GetFurniturePrefab(*sofa), nullptr);
    EXPECT_EQ(UserRoomManager::Instance->GetFurniturePrefab(*sofa)->name(), "Obj1_room1_bg");
}

// The standalone viewer of a finished room: the pieces grow in one by one after half a second,
// the close button shows once the last has grown, and closing leaves the home screen's room its
// bundles.
TEST_F(HouseOnTheHome, TheRoomViewerGrowsAFinishedRoomAndLeavesTheHomeItsBundles) {
    ReachHome();
    RoomView::Reset();
    UserRoomManager& rooms = *UserRoomManager::Instance;
    for (int id : {1, 2, 3, 4}) ASSERT_TRUE(rooms.UnlockFurniture(0, id));
    RoomView::Init();
    ASSERT_TRUE(RoomView::HasInit);
    ASSERT_NE(RoomView::buttonClose, nullptr);
    int shown = 0;
    RoomView::LoadRoom(0, [&] { ++shown; });
    ASSERT_TRUE(host.pumpUntil([&] { return shown == 1; }, 120)) << "the home's room is loaded: shown at once";
    EXPECT_TRUE(RoomView::m_roomView->activeSelf());
    EXPECT_FALSE(RoomView::buttonClose->gameObject().activeSelf());
    auto grown = [] {
        int n = 0;
        for (const auto& slot : RoomView::furniture_Prefabs) n += slot ? 1 : 0;
        return n;
    };
    host.step(20);
    EXPECT_EQ(grown(), 0) << "nothing before half a second";
    ASSERT_TRUE(host.pumpUntil([&] { return RoomView::buttonClose->gameObject().activeSelf(); }, 300));
    EXPECT_EQ(grown(), 4);

    RoomView::Hide();
    EXPECT_FALSE(RoomView::m_roomView->activeSelf());
    EXPECT_EQ(grown(), 0);
    EXPECT_TRUE(GameBundleManager::HasLoaded("room/room1")) << "the home screen shows that room: its bundle stays";

    // Closed early: the pieces still to come never grow.
    RoomView::LoadRoom(0, {});
    host.step(40);
    RoomView::Hide();
    host.step(120);
    EXPECT_EQ(grown(), 0);
    RoomView::Reset();
}

// A re-style: the selector opens on the placed style; the same style again records nothing, another
// one is recorded and grown in; either way the screen returns to its flags.
TEST_F(HouseOnTheHome, AReStyleRecordsOnlyAnotherStyle) {
    ReachHome();
    UserRoomManager& rooms = *UserRoomManager::Instance;
    ASSERT_TRUE(rooms.UnlockFurniture(0, 1));
    rooms.LoadAvaliableRoomFurnitures(0);
    UIBuild* build = OpenBuild();
    UIBuild::BuildIcon* sofa = build->IconOf(1);
    ASSERT_EQ(sofa->state, UIBuild::BuildIcon::BuildIconState::Select);
    auto restyle = [&](int index) {
        build->OnClickIcon(*build->IconOf(1));
        ASSERT_TRUE(host.pumpUntil([&] { return build->CurrentState() == UIBuild::BuildState::Select && !build->IsEventLocked(); }, 300));
        EXPECT_EQ(build->SelectIndex(), 0) << "the placed style is highlighted";
        build->OnClickItem(index);
        build->OnClickSelect();
        ASSERT_TRUE(host.pumpUntil([&] { return FlowManager::Instance->PlayingContext() == nullptr && !build->IsEventLocked(); }, 600));
        EXPECT_EQ(build->CurrentState(), UIBuild::BuildState::Preview);
    };
    restyle(0);
    EXPECT_EQ(rooms.GetFurniture(0, 1)->currentObjId, 1) << "the same style: nothing recorded";
    restyle(2);
    EXPECT_EQ(rooms.GetFurniture(0, 1)->currentObjId, 3);
    EXPECT_EQ(ShownPieces(), (std::vector<std::string>{"Obj1_room1_sofa_3"}));
    EXPECT_FALSE(FocusBuildingCamera::isFocusing);
}

// The reward tip lays rewards out in rows of four, a "+" after each but the last of a row and the
// last of all.
TEST_F(HouseOnTheHome, TheRewardTipJoinsRewardsWithinARow) {
    ReachHome();
    BuildProgressRewardSetting::BuildProgressData room;
    room.roomId = 1;
    room.targets.commonReward.resize(5);
    for (CommonReward& reward : room.targets.commonReward) {
        reward.type = ResType::Coin;
        reward.count = 10;
    }
    TovanesteApp::SettingData->buildProgressRewardSetting.Datas.push_back(room);
    UIBuild* build = OpenBuild();
    build->ShowAreaRewards();
    ASSERT_TRUE(build->TipBoard()->activeSelf());
    const bool plus[] = {true, true, true, false, false};
    for (size_t i = 0; i < UIBuild::kRewardSlots; ++i) {
        UIBuild::RewardItem& slot = build->Reward(i);
        EXPECT_EQ(slot.transform->gameObject().activeSelf(), i < 5) << i;
        if (i < 5) {
            EXPECT_EQ(slot.addFlag->activeSelf(), plus[i]) << i;
        }
    }
    build->HideAreaRewards();
    EXPECT_FALSE(build->TipBoard()->activeSelf());
}

TEST(NextRoomPreview, ShowsTheNextRoomOrTheLastReleasedOneItself) {
    const int released = GlobalVars::CurrentStageToRoomConfig.MaxRoomCount;
    const int available = LocalUser::Current().AvailableRoomIndex;
    GlobalVars::CurrentStageToRoomConfig.MaxRoomCount = 3;
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 2}};
    for (const auto& [building, preview] : cases) {
        LocalUser::Current().AvailableRoomIndex = building;
        EXPECT_EQ(UINextRoom::PreviewRoomIndex(), preview) << "building " << building;
    }
    GlobalVars::CurrentStageToRoomConfig.MaxRoomCount = released;
    LocalUser::Current().AvailableRoomIndex = available;
}

TEST(RoomListPercent, RoundsTheSpentShareDown) {
    const std::pair<float, const char*> cases[] = {{0.0f, "0%"}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    for (const auto& [share, text] : cases) EXPECT_EQ(UIRoomList::PercentText(share), text) << share;
}

// Building the pieces of the first room and opening the next reach the second edition's service
// as "decor_room" (the coins paid for each piece) and "Unlock_room" (the new room's index); in the
// first edition the service is never started and records none of it.
class HouseOnTheHomeReports : public HouseOnTheHome, public ::testing::WithParamInterface<bool> {};

TEST_P(HouseOnTheHomeReports, BuiltPiecesAndANewRoomReachTheSecondEditionsServiceOnly) {
    const bool secondEdition = GetParam();
    ReachHome();
    ASSERT_NE(VedidEdadedovAnalytics::Instance, nullptr) << "the facade is made in every edition";
    VedidEdadedovService::Reset();
    if (secondEdition) VedidEdadedovService::Start({"app", "https://collect.test", "NORMAL", 0});

    UIBuild* build = OpenBuild();
    ASSERT_NE(build, nullptr);
    for (const int piece : {1, 3, 2, 4}) Buy(*build, piece);
    UINewItem* reveal = dynamic_cast<UINewItem*>(UIWindowManager::Instance->CurrentPop());
    ASSERT_NE(reveal, nullptr);
    int frame = 0;
    ASSERT_TRUE(host.pumpUntil([&] {
        if (++frame % 30 == 0 && RewardWindowUp() && reveal->getBtn) reveal->getBtn->onClick().invoke();
        return FlowManager::Instance->PlayingContext() == nullptr;
    }, 1800)) << "the build flow ended";
    ASSERT_TRUE(UserRoomManager::Instance->CheckNewRoomUnlock());
    UINextRoom* next = Current()->UI.Pop<UINextRoom>();
    host.step(40);
    ASSERT_NE(next, nullptr);
    next->UnlockNewRoom();

    std::vector<std::string> reports;
    for (const auto& record : VedidEdadedovService::Records()) {
        if (record.kind != "track" || (record.name != "decor_room" && record.name != "Unlock_room")) continue;
        ASSERT_EQ(record.properties.size(), 1u);
        reports.push_back(record.name + " " + record.properties[0].first + "=" + record.properties[0].second);
    }
    if (!secondEdition) {
        EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
    } else {
        EXPECT_EQ(reports, (std::vector<std::string>{"decor_room use_coins_num=100", "decor_room use_coins_num=300",
                                                     "decor_room use_coins_num=200", "decor_room use_coins_num=400",
                                                     "Unlock_room room_num=1"}));
    }
    VedidEdadedovService::Reset();
}

INSTANTIATE_TEST_SUITE_P(Editions, HouseOnTheHomeReports, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Second" : "First"; });

}  // namespace
}  // namespace tovanest
