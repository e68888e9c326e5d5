/*
 * Fills a recycling scroll list with one card per released room, newest at the top, plus a "coming
 * soon" card once every room is finished. The list hands over a cell and an index;
 * OnRoomObjCellScroll finds or makes the card for that cell and RefreshView paints it from the
 * player's progress. A tap on a card's view button goes through OnRoomChange, which stores the
 * viewed room and switches to it, after which the visible cells are redrawn. Materials and colours
 * are static and shared by the cards, so they must be set before cards are painted.
 */
#include "furnishing/UIRoomList.h"

#include <cmath>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/app/State.h"
#include "ui/widgets/HomeHud.h"
#include "player/GlobalVars.h"
#include "furnishing/RoomData.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UserRoomManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingVerticalList.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

// Null until RefreshMaterial first runs in OnCreate.
platform::Ref<platform::Material> UIRoomList::fontBlue;
platform::Ref<platform::Material> UIRoomList::fontGrey;
platform::Ref<platform::Material> UIRoomList::fontPurple;
platform::Ref<platform::Material> UIRoomList::imageGrey;
platform::Color UIRoomList::colorBlue{0.227451f, 0.250980f, 0.611765f, 1.0f};
platform::Color UIRoomList::colorGrey{0.265530f, 0.328484f, 0.367925f, 1.0f};
platform::Color UIRoomList::colorPurple{0.600000f, 0.160784f, 0.803922f, 1.0f};

namespace {

// Chooses between the two looks by skin index; with no skin set, the answer is false and the other
// look is used.
bool FirstEdition() {
    const AppSkin* skin = App::Skin();
    return skin && skin->Index == AppSkin::Solvane().Index;
}

tovanest::State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

void PopBuild() {
    if (tovanest::State* state = CurrentState()) state->UI.Pop<UIBuild>();
}

template <class T>
void SetShown(const platform::Ref<T>& node, bool active) {
    if (T* t = node.get()) t->gameObject().setActive(active);
}

// An empty sprite name keeps the current picture and changes only the material, which RefreshView
// relies on for its second pass.
void Picture(const platform::Ref<platform::UiImage>& image, const std::string& sprite, const platform::Ref<platform::Material>& material) {
    platform::UiImage* target = image.get();
    if (!target) return;
    if (!sprite.empty()) AppExtensions::SetSprite(target, sprite);
    target->setMaterial(material);
}

std::string Format(std::string text, const std::string& value) {
    // The search resumes after the inserted text, so a value that itself contained "{0}" could not
    // loop forever. "Area {0}" with "3" becomes "Area 3".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) text.replace(at, 3, value);
    return text;
}

}  // namespace

std::string UIRoomList::PercentText(float share) {
    // Rounds down so that an unfinished room does not read as complete: 0.996 gives "99%".
    return std::to_string(static_cast<int>(std::floor(share * 100.0f))) + "%";
}

// Looks the parts up once per cell; the card keeps them while the cell is reused for other rooms.
void UIRoomList::RoomItem::Init(platform::Transform& cell) {
    transform = &cell;
    boardBottom = GetChildComponent<platform::UiImage>("BoardBottom", &cell);
    boardUp = GetChildComponent<platform::UiImage>("BoardUp", &cell);
    roomImg = GetChildComponent<platform::UiImage>("RoomImg", &cell);
    roomName = GetChildComponent<platform::Text>("RoomName", &cell);
    roomId = GetChildComponent<platform::Text>("RoomId", &cell);
    progress = GetChildComponent<platform::UiImage>("Progress", &cell);
    progressText = GetChildComponent<platform::Text>("ProgressText", &cell);
    btn = GetChildComponent<platform::Button>("ViewBtn", &cell);
    progressTrans = Find("ProgressBg", &cell);
    completeTrans = Find("CompleteTrans", &cell);
    lockTrans = GetChildComponent<platform::UiImage>("LockImg", &cell);
    loading = Find("Loading", &cell);
    selectedBtn = GetChildComponent<platform::Button>("Selected", &cell);
}

// A cell may have shown any other kind of card before, so every branch sets the visibility of each
// part explicitly instead of assuming a fresh cell.
void UIRoomList::RoomItem::RefreshView(UIRoomList& list, int index, bool finishObj) {
    if (finishObj) {
        // No room has index -1, so CardOfRoom cannot find this card when asked for a real room.
        roomIndex = -1;
        Picture(boardUp, "c_boardbanner3", nullptr);
        Picture(boardBottom, "c_board1_3", nullptr);
        Picture(roomImg, "staytuned_bg2", nullptr);
        if (platform::Text* name = roomName.get()) {
            name->setText(LocalizationManager::GetLocalizationStr("UIMyHome_CommingSoon"));
            name->setMaterial(fontPurple);
        }
        if (platform::Text* area = roomId.get()) {
            area->setText(LocalizationManager::GetLocalizationStr("UIRoomList_InProgress"));
            area->setColor(colorPurple);
        }
        SetShown(progressTrans, false);
        SetShown(completeTrans, false);
        SetShown(lockTrans, false);
        SetShown(selectedBtn, false);
        SetShown(loading, false);
        SetShown(btn, false);
        return;
    }
    roomIndex = index;
    const RoomData* room = RoomManager::GetRoomByIndex(index);
    Picture(boardUp, "c_boardbanner1", nullptr);
    Picture(boardBottom, "c_board1_1", nullptr);
    if (room) Picture(roomImg, "m_room" + std::to_string(room->id), nullptr);
    if (platform::Text* name = roomName.get()) name->setText(room ? LocalizationManager::GetLocalizationStr(room->roomName) : "");
    // Indexes start at 0 but the player sees areas from 1, so index 0 is area 1.
    if (platform::Text* area = roomId.get()) area->setText(Format(LocalizationManager::GetLocalizationStr("Area"), std::to_string(index + 1)));

    const LocalUser& user = LocalUser::Current();
    // The last room keeps the highest available index even when finished, so the index alone
    // cannot tell it from a room in progress. With index 4 available, 0 to 3 are complete, 5 is
    // locked, and 4 shows progress unless all rooms are finished.
    const bool allFinished = user.FinishAllRoom();
    const bool locked = index > user.AvailableRoomIndex;
    // Shared by complete and in-progress cards: the viewed room gets the selected button, the
    // others the view button. The list has a single selection effect, which is moved under the
    // viewed card and reset to its origin.
    auto viewBlock = [&] {
        const bool viewed = index == user.CurrentViewRoomIndex;
        if (viewed && list.effect_Select && selectedBtn) {
            list.effect_Select->setParent(&selectedBtn->transform(), false);
            list.effect_Select->setLocalPosition({});
            list.effect_Select->gameObject().setActive(true);
        }
        SetShown(selectedBtn, viewed);
        SetShown(btn, !viewed);
    };
    if (locked) {
        SetShown(completeTrans, false);
        SetShown(btn, false);
        SetShown(selectedBtn, false);
        SetShown(progressTrans, false);
        SetShown(lockTrans, true);
    } else if (index < user.AvailableRoomIndex || allFinished) {
        SetShown(completeTrans, true);
        viewBlock();
        SetShown(progressTrans, false);
        SetShown(lockTrans, false);
    } else {
        SetShown(completeTrans, false);
        viewBlock();
        SetShown(progressTrans, true);
        SetShown(lockTrans, false);
        const float share = UserRoomManager::Instance ? UserRoomManager::Instance->GetCurrentBuildPercent(user.AvailableRoomIndex) : 0.0f;
        if (platform::UiImage* bar = progress.get()) bar->setFillAmount(share);
        if (platform::Text* text = progressText.get()) {
            text->setText(PercentText(share));
        }
        // One effect object is enough, since only the card of the room being built reaches this
        // branch.
        if (list.effect_Progress && progressTrans) {
            list.effect_Progress->setParent(progressTrans.get(), false);
            list.effect_Progress->setLocalPosition({});
            list.effect_Progress->gameObject().setActive(true);
        }
    }
    // A second pass that leaves the sprites alone: it greys the images of a locked room and
    // removes the grey from a cell that showed one earlier.
    const platform::Ref<platform::Material> images = locked ? imageGrey : nullptr;
    Picture(boardBottom, "", images);
    Picture(boardUp, "", images);
    Picture(roomImg, "", images);
    Picture(lockTrans, "", images);
    if (platform::Text* name = roomName.get()) name->setMaterial(locked ? fontGrey : fontBlue);
    if (platform::Text* area = roomId.get()) area->setColor(locked ? colorGrey : colorBlue);
    SetShown(loading, false);
}

void UIRoomList::OnCreate() {
    buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    AddClickEvent(buttonClose.get(), [this] { OnBackKey(); });
    m_roomScroll = GetChildComponent<platform::RecyclingVerticalList>("RoomScroll");
    if (platform::RecyclingVerticalList* scroll = m_roomScroll.get()) {
        // A template already set on the list is kept; otherwise the "RoomCell" child serves as
        // one.
        if (!scroll->cellTemplate()) {
            if (platform::Transform* cell = Find("RoomCell", &scroll->transform())) scroll->setCellTemplate(&cell->gameObject());
        }
        scroll->setCellCallback([this](platform::Ref<platform::SceneObject> cell, int index) { OnRoomObjCellScroll(std::move(cell), index); });
    }
    RefreshMaterial();
    colorBlue = FirstEdition() ? platform::Color{0.137255f, 0.462745f, 0.666667f, 1.0f} : platform::Color{0.227451f, 0.250980f, 0.611765f, 1.0f};
    colorGrey = {0.265530f, 0.328484f, 0.367925f, 1.0f};
    colorPurple = {0.600000f, 0.160784f, 0.803922f, 1.0f};
    effect_Progress = Find("UIEffect_RoomList_Progress", transform.get());
    effect_Select = Find("UIEffect_RoomList_Select", transform.get());
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam::Bind(this, &UIRoomList::RefreshMaterial));
}

void UIRoomList::OnDestroy() {
    // Binds the same object and method as in OnCreate so that the listener can be matched; left
    // registered, it would be called on a destroyed window.
    MessageCenter::Instance().RemoveListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam::Bind(this, &UIRoomList::RefreshMaterial));
}

// The font materials carry the language's font name, so they are fetched again on a language
// change. Cards already painted take them up at their next RefreshView.
void UIRoomList::RefreshMaterial() {
    const std::string font = LocalizationManager::GetLanguageFont();
    fontBlue = GameBundleManager::GetMaterial(font + (FirstEdition() ? "-blue" : "-orange"));
    fontGrey = GameBundleManager::GetMaterial(font + "-grey");
    fontPurple = GameBundleManager::GetMaterial(font + "-purple");
    imageGrey = GameBundleManager::GetMaterial("image_grey_mat");
}

// The number of cells, not rooms: 10 rooms give 10, or 11 with the closing card.
int UIRoomList::Length() const { return GlobalVars::CurrentStageToRoomConfig.MaxRoomCount + m_addFinishItem; }

void UIRoomList::OnPreShow() {
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_chapter");
    platform::RecyclingVerticalList* scroll = m_roomScroll.get();
    if (scroll) scroll->setEnabled(true);
    // Must be set before Length is used below, because finishing the last room adds a cell and so
    // forces a refill.
    m_addFinishItem = LocalUser::Current().FinishAllRoom() ? 1 : 0;
    if (!scroll || scroll->totalCount() != Length()) m_needRefreshNextFrame = true;
    // Hidden until a card claims them in RefreshView; otherwise they could show at the place of an
    // earlier showing.
    SetShown(effect_Progress, false);
    SetShown(effect_Select, false);
}

// Redraws the cells even when the count is unchanged, since progress or the viewed room may have
// changed since the last showing.
void UIRoomList::OnShowOver() {
    if (platform::RecyclingVerticalList* scroll = m_roomScroll.get()) scroll->refreshCells();
}

// Does the refill OnPreShow asked for, once, on the first update after it.
void UIRoomList::OnUpdate() {
    if (!m_needRefreshNextFrame) return;
    m_needRefreshNextFrame = false;
    platform::RecyclingVerticalList* scroll = m_roomScroll.get();
    if (!scroll) return;
    const int length = Length();
    scroll->setTotalCount(length);
    scroll->refreshCells();
    int start = LocalUser::Current().CurrentViewRoomIndex;
    // The upper bound is applied before the lower one, so an empty list ends at 0 and not at -1.
    if (start > length - 1) start = length - 1;
    if (start < 0) start = 0;
    scroll->refillCells(start);
}

void UIRoomList::OnPreHide() {
    SetShown(effect_Progress, false);
    SetShown(effect_Select, false);
}

void UIRoomList::OnHideOver() {
    // Switched off while hidden; OnPreShow enables it again.
    if (platform::RecyclingVerticalList* scroll = m_roomScroll.get()) scroll->setEnabled(false);
}

// Leaving the list leads to the build screen, the same as tapping the selected card.
void UIRoomList::OnBackKey() {
    if (tovanest::State* state = CurrentState()) state->UI.Pop<UIBuild>();
}

UIRoomList::RoomItem* UIRoomList::CardOf(const platform::SceneObject& cell) {
    auto found = m_roomItems.find(&cell);
    return found == m_roomItems.end() ? nullptr : found->second.get();
}

UIRoomList::RoomItem* UIRoomList::CardOfRoom(int roomIndex) {
    for (auto& [cell, card] : m_roomItems) {
        // Cards stay in the map after their cells are switched off and may still hold an old room
        // index, so only active cells count.
        if (card->roomIndex == roomIndex && card->transform && card->transform->gameObject().activeSelf()) return card.get();
    }
    return nullptr;
}

// Cards are kept by cell address, so a reused cell gets its existing card back and its click
// handlers are added only once.
void UIRoomList::OnRoomObjCellScroll(platform::Ref<platform::SceneObject> cell, int index) {
    platform::SceneObject* obj = cell.get();
    if (!obj || index >= Length()) return;
    RoomItem* card = CardOf(*obj);
    if (!card) {
        auto made = std::make_unique<RoomItem>();
        made->Init(obj->transform());
        card = made.get();
        // The handler reads roomIndex at the time of the tap, so it follows the cell from room to
        // room. The raw pointer stays good because the map owns the card through a unique_ptr, and
        // moving that does not move the card.
        AddClickEvent(card->btn.get(), [this, card] {
            if (OnRoomChange(card->roomIndex) && m_roomScroll) m_roomScroll->refreshCells();
        });
        AddClickEvent(card->selectedBtn.get(), [] { PopBuild(); });
        m_roomItems[obj] = std::move(made);
    }
    // Reverses the order. With 10 rooms and the closing card, Length is 11: cell 0 is the closing
    // card, cell 1 is room 9 and cell 10 is room 0. Without that card, cell 0 is room 9.
    card->RefreshView(*this, Length() - index - 1, index == 0 && m_addFinishItem == 1);
}

// Returns false, with nothing changed, while either bundle of the room downloads; the caller then
// skips its redraw.
bool UIRoomList::OnRoomChange(int roomIndex) {
    const int roomId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    if (GameBundleManager::IsDownloadingBundle(RoomManager::RoomBundle(roomId)) ||
        GameBundleManager::IsDownloadingBundle(RoomManager::InitialBundle(roomId))) {
        if (tovanest::State* state = CurrentState()) {
            if (UIGameTips* tips = state->UI.Get<UIGameTips>()) tips->ShowTextTips(LocalizationManager::GetLocalizationStr("Tips_RoomPreLoading"), 2.0f);
        }
        return false;
    }
    // Stored before anything is refreshed, because RefreshView compares each card with this index
    // to decide which one is selected.
    LocalUser::Current().SetCurrentViewRoomIndex(roomIndex);
    if (tovanest::State* state = CurrentState()) state->UI.ClosePop();
    HomeHud::RefreshBuildBtn();
    if (UserRoomManager::Instance) UserRoomManager::Instance->OnRoomChange(roomIndex);
    return true;
}

}  // namespace tovanest
