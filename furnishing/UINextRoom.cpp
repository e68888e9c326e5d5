/*
 * Shows a picture of the room to open and, on the next button, opens it. UnlockNewRoom first
 * refuses while the room's bundles download, then has UserRoomManager open the room, closes the
 * window and switches the home screen if it shows another room.
 */
#include "furnishing/UINextRoom.h"

#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "player/GlobalVars.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UserRoomManager.h"
#include "furnishing/RoomScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

void UINextRoom::OnCreate() {
    buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    btnNext = GetChildComponent<platform::Button>("NextBtn");
    roomImg = GetChildComponent<platform::UiImage>("RoomImg");
    AddClickEvent(buttonClose.get(), [this] { OnBackKey(); });
    AddClickEvent(btnNext.get(), [this] { UnlockNewRoom(); });
}

// Keeps the index within the released rooms: with 10 rooms, 4 previews 5, but 9 stays 9 because
// there is no room 10.
int UINextRoom::PreviewRoomIndex() {
    const int available = LocalUser::Current().AvailableRoomIndex;
    return available == GlobalVars::CurrentStageToRoomConfig.MaxRoomCount - 1 ? available : available + 1;
}

void UINextRoom::OnPreShow() {
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_chapter");
    if (platform::UiImage* image = roomImg.get()) {
        AppExtensions::SetSprite(image, "m_room" + std::to_string(RoomOrderConfig::Instance().GetRoomId(PreviewRoomIndex())));
    }
}

void UINextRoom::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

void UINextRoom::UnlockNewRoom() {
    const int roomId = RoomOrderConfig::Instance().GetRoomId(LocalUser::Current().AvailableRoomIndex + 1);
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    // Either of the room's two bundles still downloading is enough to refuse, and the window stays
    // open for another try.
    if (GameBundleManager::IsDownloadingBundle(RoomManager::RoomBundle(roomId)) ||
        GameBundleManager::IsDownloadingBundle(RoomManager::InitialBundle(roomId))) {
        if (UIGameTips* tips = state ? state->UI.Get<UIGameTips>() : nullptr) {
            tips->ShowTextTips(LocalizationManager::GetLocalizationStr("Tips_RoomPreLoading"), 2.0f);
        }
        return;
    }
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (!rooms) return;
    rooms->UnlockNewRoom();
    OnBackKey();
    // Read again after the unlock, so that the comparison below uses the index as the unlock left
    // it.
    const int available = LocalUser::Current().AvailableRoomIndex;
    // The cast gives null both for a missing state and for a state other than the home screen, and
    // then no switch is made.
    const auto* home = dynamic_cast<const RoomScreen*>(state);
    if (home && home->GetCurrentRoomIndex() != available) rooms->OnRoomChange(available);
}

}  // namespace tovanest
