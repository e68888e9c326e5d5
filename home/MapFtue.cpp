/*
 * Offers the home screen's tutorials to the tutorial engine, each with a condition that decides
 * whether it may start. LoadFtue submits them in order of precedence; the conditions and actions
 * of the team and gift tutorials go through Hooks, which other features fill in.
 */
#include "home/MapFtue.h"

#include <vector>

#include "furnishing/FurnitureData.h"
#include "furnishing/RoomData.h"
#include "furnishing/RoomManager.h"
#include "furnishing/UserRoomManager.h"
#include "player/LocalUser.h"
#include "ui/tutorial/FtuePrepare.h"
#include "ui/tutorial/TriggerType.h"

namespace tovanest {
namespace {

// An unset hook counts as false, so its tutorial is not offered as due.
bool Ask(const std::function<bool()>& predicate) { return predicate && predicate(); }

void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

MapFtue::Features& MapFtue::Hooks() {
    static Features features;
    return features;
}

void MapFtue::LoadFtue(bool needPopAcceptRoom) {
    if (needPopAcceptRoom) return;
    const int stage = LocalUser::Current().AvailabeStage;

    FtueManager::Prepare()->Name("BuildFurniture").Stage(stage).Condition(CanBuildFirstFurniture).Trigger(TriggerType::ShowHUD);

    // The hooks are read when the engine calls these lambdas, so they may be installed after this
    // chain is built. The join source changes only if Trigger accepts the tutorial.
    if (FtueManager::Prepare()
            ->Name("OpenTeam")
            .Stage(stage)
            .Condition([] { return Ask(Hooks().teamActive); })
            .OnComplete([] { Run(Hooks().popTeamHelp); })
            .Trigger(TriggerType::ShowHUD)) {
        Run(Hooks().joinTeamFromFtue);
    }

    FtueManager::Prepare()
        ->Name("ShopDailyGift")
        .Stage(stage)
        .Condition([] { return Ask(Hooks().shopDailyGiftDue); })
        .OnStart([] { Run(Hooks().resetShopContent); })
        .Trigger(TriggerType::ShowHUD);
}

bool MapFtue::CanBuildFirstFurniture() {
    LocalUser& user = LocalUser::Current();
    const int roomIndex = user.AvailableRoomIndex;
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (roomIndex >= 1 || !rooms) return false;
    const UserRoomManager::UserRoom* record = rooms->GetUserRoom(roomIndex);
    if (!record || !record->furnitures.empty()) return false;

    // The list is rebuilt before it is read, so the first id below reflects the room's present
    // state.
    rooms->RefreshCanBuildList(roomIndex);
    const std::vector<int> canBuild = rooms->GetCanBuildFurnituresId(roomIndex);
    if (canBuild.empty()) return false;

    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) return false;
    for (const FurnitureData& furniture : room->furnitures) {
        // Exactly enough coins will do: 500 coins pay for a price of 500. An id missing from the
        // room's furniture falls through to false.
        if (furniture.id == canBuild.front()) return user.Coins >= furniture.GetGold(RoomManager::GetRoomLevel(-1));
    }
    return false;
}

}  // namespace tovanest
