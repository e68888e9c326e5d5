/*
 * Shows the furniture of the room in view as icons, sells pieces of the room under construction
 * for coins, and lets the player choose a style for a piece. OnPreShow enters Preview, where
 * RefreshAllBuildIcon gives the icons their states; a tap goes to OnClickIcon, which shows a tip,
 * starts a style change or books a purchase. ShowSelecter then opens the style selector, where
 * OnClickItem previews, OnClickSelect stores the choice and OnClickCancle puts the earlier style
 * back. These steps share furnitureData, currentId, selectId and selectIndex, and the last three
 * must return to -1 when the selector is left. m_blockHUD has to be set before another window
 * covers this one, because OnPreHide reads it.
 */
#include "furnishing/UIBuild.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "furnishing/FocusBuildingCamera.h"
#include "furnishing/RoomManager.h"
#include "furnishing/UIAcceptRoom.h"
#include "furnishing/UINotEnoughCoins.h"
#include "furnishing/UIRoomList.h"
#include "furnishing/UserRoomManager.h"
#include "ui/widgets/HomeHud.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/CommonReward.h"
#include "player/CommonRewards.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "player/UIResPanel.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

namespace {

// Puts the value in place of each "{0}". The search goes on behind the inserted text, so a value
// that itself holds "{0}" is not expanded again, which would loop forever.
std::string Format(std::string text, const std::string& value) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

// Null in gives null out, so the result of a failed Find can be passed straight through and the
// node simply stays unset.
platform::SceneObject* ObjectOf(platform::Transform* t) { return t ? &t->gameObject() : nullptr; }

// An unset node is skipped, so a layout without one of the optional nodes still works.
void SetActive(const platform::Ref<platform::SceneObject>& node, bool active) {
    if (platform::SceneObject* obj = node.get()) obj->setActive(active);
}

// True when the room in view is the one under construction, not when it is a finished one. The two
// indexes part as soon as the player looks at another room.
bool ViewingBuiltRoom() {
    const LocalUser& user = LocalUser::Current();
    return user.CurrentViewRoomIndex == user.AvailableRoomIndex;
}

}  // namespace

UIBuild::UIBuild() = default;

// The price depends on the room level as well as on the piece. An empty result means not for sale
// at that level, which callers must keep apart from a price of 0.
std::optional<int> UIBuild::Price(const FurnitureData& furniture) {
    return furniture.FindGold(RoomManager::GetRoomLevel(-1));
}

// ---- flags ----

namespace {

// The home screen's coin button stays away while the build screen is up (its coin counter is the
// resource panel's).
void SetCoinButtonShown(bool shown) {
    if (platform::Button* coin = HomeHud::CoinBtn()) coin->gameObject().setActive(shown);
}

}  // namespace

// Icons are reused from one refresh to the next, so both paths set the effects and the flag
// explicitly. Otherwise a piece just bought would keep the glow and price flag of its Build state.
void UIBuild::BuildIcon::SetValue(BuildIconState iconState, const FurnitureData& furniture) {
    state = iconState;
    furData = furniture;
    platform::UiImage* image = img.get();
    if (iconState != BuildIconState::Build) {
        if (image) {
            // Whatever is not Build or Lock gets the replace picture, which here means Select: a
            // piece that stands already and can change its style.
            AppExtensions::SetSprite(image, iconState == BuildIconState::Lock ? "c_build_locking" : "c_build_replace");
            image->setNativeSize();
        }
        SetActive(effect, false);
        SetActive(effectCircle, false);
        SetActive(flag, false);
        return;
    }
    if (image) {
        AppExtensions::SetSprite(image, furniture.iconResName);
        image->setNativeSize();
    }
    // RefreshAllBuildIcon gives Build to a piece only if it has a price, so the 0 is just a
    // fallback.
    const int price = UIBuild::Price(furniture).value_or(0);
    // The room under construction decides which of the two particle effects is used. The chosen
    // one is lit only if the coins cover the price; the other is switched off in either case.
    const RoomData* building = RoomManager::GetRoomByIndex(LocalUser::Current().AvailableRoomIndex);
    const bool circle = building && building->useCircleParticle;
    const bool glow = LocalUser::Current().Coins >= price;
    SetActive(circle ? effectCircle : effect, glow);
    SetActive(circle ? effect : effectCircle, false);
    SetActive(flag, true);
    if (platform::Text* text = cost.get()) text->setText(std::to_string(price));
}

// The slot whose style id equals the given id gets the selected frame. An id of -1, as left by a
// closed selector, is meant to match no style.
void UIBuild::FurnitureItem::Show(const FurnitureData::Item& item, int id) {
    if (platform::Transform* t = transform.get()) t->gameObject().setActive(true);
    if (platform::UiImage* frame = bg.get()) AppExtensions::SetSprite(frame, item.id == id ? "c_furniture_frame_selected" : "c_furniture_frame");
    std::string mini = item.view.resName;
    // Each search starts from the front again, so "p_" is removed wherever it stands, even inside
    // a word: "p_sofa_01" becomes "sofa_01_mini", but "p_lamp_2" becomes "lam2_mini". Picture
    // names have to follow this.
    for (size_t at = mini.find("p_"); at != std::string::npos; at = mini.find("p_")) mini.erase(at, 2);
    if (platform::UiImage* picture = icon.get()) AppExtensions::SetSprite(picture, mini + "_mini");
}

void UIBuild::FurnitureItem::Hide() {
    if (platform::Transform* t = transform.get()) t->gameObject().setActive(false);
}

// A null reward hides the whole slot. A count of 1 is shown by the icon alone, so the count text
// is switched off; it is switched on again for other counts because the slot is reused.
void UIBuild::RewardItem::Refresh(const CommonReward* reward, bool showAddFlag) {
    platform::Transform* t = transform.get();
    if (!t) return;
    t->gameObject().setActive(reward != nullptr);
    if (!reward) return;
    if (platform::UiImage* image = imageIcon.get()) AppExtensions::SetSprite(image, reward->GetIconStr(false));
    if (platform::Text* text = textCount.get()) {
        text->gameObject().setActive(reward->count != 1);
        if (reward->count != 1) text->setText(reward->GetCountStr());
    }
    SetActive(addFlag, showAddFlag);
}

// ---- creation and show ----

void UIBuild::OnCreate() {
    selectorBoard = ObjectOf(Find("FurnitureSelector", transform.get()));
    // Searching below the selector board keeps the names "Item1" and so on from matching nodes
    // elsewhere in the window. Without a board the whole window is searched.
    platform::Transform* selectorRoot = selectorBoard ? &selectorBoard->transform() : transform.get();
    for (size_t i = 0; i < kStyleSlots; ++i) {
        platform::Transform* item = Find("Item" + std::to_string(i + 1), selectorRoot);
        FurnitureItem& slot = furnitureItems[i];
        slot.transform = item;
        slot.button = item ? item->gameObject().getComponent<platform::Button>() : nullptr;
        slot.bg = GetChildComponent<platform::UiImage>("ImageBG", item);
        slot.icon = GetChildComponent<platform::UiImage>("ImageIcon", item);
        // Node names count from 1 but the handler gets the index from 0, so "Item1" calls
        // OnClickItem(0). The index is captured by value, since the loop variable is gone by the
        // time of a click.
        AddClickEvent(slot.button.get(), [this, i] { OnClickItem(static_cast<int>(i)); });
    }
    buttonSelect = GetChildComponent<platform::Button>("ButtonSelect");
    AddClickEvent(buttonSelect.get(), [this] { OnClickSelect(); });

    m_progressBoard = ObjectOf(Find("ProgressBoard", transform.get()));
    m_progress = GetChildComponent<platform::UiImage>("Progress");
    m_progressText = GetChildComponent<platform::Text>("ProgressText");
    btnPackage = GetChildComponent<platform::Button>("Package");
    btnProgress = GetChildComponent<platform::Button>("ProgressBg");
    progressHead = ObjectOf(Find("Head", transform.get()));
    AddClickEvent(btnPackage.get(), [this] { ShowAreaRewards(); });
    AddClickEvent(btnProgress.get(), [this] { ShowAreaRewards(); });
    tipBoard = ObjectOf(Find("TipBoard", transform.get()));
    platform::Transform* tip = tipBoard ? &tipBoard->transform() : transform.get();
    tipContent = Find("TipContent", tip);
    textRewardTip = GetChildComponent<platform::Text>("TextRewardTip", tip);
    buttonCloseTip = GetChildComponent<platform::Button>("ButtonCloseTip", tip);
    AddClickEvent(buttonCloseTip.get(), [this] { HideAreaRewards(); });
    for (size_t i = 0; i < kRewardSlots; ++i) {
        platform::Transform* item = Find("RewardItem" + std::to_string(i + 1), tip);
        RewardItem& slot = rewardItems[i];
        slot.transform = item;
        slot.imageIcon = GetChildComponent<platform::UiImage>("RewardIcon", item);
        slot.textCount = GetChildComponent<platform::Text>("RewardCount", item);
        slot.addFlag = ObjectOf(item ? Find("ImageAdd", item) : nullptr);
    }
    const AppSkin* skin = App::Skin();
    // With another skin m_taskBtn stays unset, which is why RefreshProgress tests both the skin
    // and the button.
    if (skin && skin->Index == AppSkin::Solvane().Index) {
        m_taskBtn = GetChildComponent<platform::Button>("TaskBtn");
        AddClickEvent(m_taskBtn.get(), [this] {
            // Set before the window opens, so that OnPreHide already finds it and does not bring
            // the home HUD up under the task view.
            m_blockHUD = true;
            UIAcceptRoom::ShowTaskView();
        });
    }

    areaBoard = ObjectOf(Find("AreaBoard", transform.get()));
    m_btnClose = GetChildComponent<platform::Button>("ButtonBack");
    AddClickEvent(m_btnClose.get(), [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    });
    buttonShowArea = GetChildComponent<platform::Button>("ButtonShowArea");
    AddClickEvent(buttonShowArea.get(), [this] {
        m_blockHUD = true;
        if (tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr) state->UI.Pop<UIRoomList>();
    });

    furnitureIconsBoard = ObjectOf(Find("FurnitureIcons", transform.get()));
    if (platform::Transform* model = Find("DefaultIcon", transform.get())) {
        // The model is only a pattern for the copies and stays hidden itself. The copies are made
        // once here and then reused for whichever room is in view.
        model->gameObject().setActive(false);
        for (size_t i = 0; i < kIconCount; ++i) {
            platform::SceneObject& copy = platform::Scene::instantiate(model->gameObject(), model->parent());
            copy.setActive(false);
            BuildIcon& icon = buildIcons[i];
            icon.trans = &copy.transform();
            icon.btn = GetChildComponent<platform::Button>("Icon", &copy.transform());
            icon.img = GetChildComponent<platform::UiImage>("Icon", &copy.transform());
            icon.effect = ObjectOf(Find("Effect_UIBuild_Icon", &copy.transform()));
            icon.effectCircle = ObjectOf(Find("Effect_UIBuild_Icon_Circle", &copy.transform()));
            icon.flag = ObjectOf(Find("BuildFlag", &copy.transform()));
            icon.cost = GetChildComponent<platform::Text>("CoinCount", &copy.transform());
            // The handler looks up the slot when clicked, so it sees the state and furniture of
            // the latest refresh, not those at creation.
            AddClickEvent(icon.btn.get(), [this, i] { OnClickIcon(buildIcons[i]); });
        }
    }
    m_underBtn = GetChildComponent<platform::Button>("UnderBtn");
    AddClickEvent(m_underBtn.get(), [this] { OnBackKey(); });
    if (tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr) uiResPanel = state->UI.Get<UIResPanel>();
    // The parents are named from 1, so m_sortItem[2], under which OnPreShow places the resource
    // panel, is "Parent3".
    for (size_t i = 0; i < m_sortItem.size(); ++i) m_sortItem[i] = Find("Parent" + std::to_string(i + 1), transform.get());
}

void UIBuild::OnPreShow() {
    SetActive(areaBoard, false);
    SetActive(platform::Ref<platform::SceneObject>(furnitureIconsBoard), false);
    SetActive(selectorBoard, false);
    SetActive(m_progressBoard, false);
    // The state may still be Preview from the last show, and ChangeState refuses to enter the
    // state it is in. Going through None makes the icons refresh on this show too.
    m_curState = BuildState::None;
    ChangeState(BuildState::Preview);
    RefreshProgress();
    SetActive(tipBoard, false);
    SetCoinButtonShown(false);
    HomeHud::Hide();
    if (UIResPanel* panel = uiResPanel) {
        panel->ShowPanel(false, false, true, false, m_sortItem[2].get());
        // OnPreHide switches the resource panel off when another window covers this one, so it may
        // have to be switched on again here.
        if (panel->transform && !panel->transform->gameObject().activeSelf()) SetTopActive(&panel->transform->gameObject(), true);
    }
    // Cleared on each show, so that a later plain close brings the home HUD back.
    m_blockHUD = false;
}

void UIBuild::OnPreHide() {
    // The home HUD returns when the screen is really left. When a window opened from here covers
    // it, m_blockHUD keeps the HUD away and the next line hides the resource panel as well.
    if (!HomeHud::IsActive() && !m_blockHUD) HomeHud::Show();
    if (m_blockHUD && uiResPanel && uiResPanel->transform) SetTopActive(&uiResPanel->transform->gameObject(), false);
    for (BuildIcon& icon : buildIcons) {
        if (platform::Transform* t = icon.trans.get()) t->gameObject().setActive(false);
    }
    SetActiveWithAlpha(furnitureIconsBoard.get(), false);
    SetTopActive(m_progressBoard.get(), false);
    SetBottomActive(areaBoard.get(), false);
    SetBottomActive(selectorBoard.get(), false);
    // A focus that an interrupted sequence left on would refuse every later focus.
    FocusBuildingCamera::ResetFocus();
}

// The coin button comes back once the hide is over, whether the screen was closed or just covered;
// OnPreShow takes it away again.
void UIBuild::OnHideOver() { SetCoinButtonShown(true); }

// Also runs for a tap on the under button. Back from a style change cancels it, but back from the
// selector of a piece just bought confirms the style shown, since that purchase is already booked.
void UIBuild::OnBackKey() {
    switch (m_curState) {
        case BuildState::Preview:
            break;
        case BuildState::Select:
            OnClickCancle();
            // OnClickCancle runs the finish callback, which may have gone back to Preview already;
            // a second change to the same state would be logged as an error.
            if (m_curState != BuildState::Preview) ChangeState(BuildState::Preview);
            break;
        case BuildState::BuildSelect:
            OnClickSelect();
            break;
        case BuildState::None:
        case BuildState::Build:
            ChangeState(BuildState::Preview);
            break;
    }
}

// ---- states ----

void UIBuild::ChangeState(BuildState state) {
    if (state == m_curState) {
        GameDebug::LogError("BuildState", "Can't change same state twice!");
        return;
    }
    // Stored before the work below, so code called from here sees the new state.
    m_curState = state;
    switch (state) {
        case BuildState::Preview:
            RefreshAllBuildIcon();
            SetActiveWithAlpha(furnitureIconsBoard.get(), true);
            SetTopActive(m_progressBoard.get(), true);
            SetBottomActive(areaBoard.get(), true);
            SetBottomActive(selectorBoard.get(), false);
            break;
        case BuildState::BuildSelect:
        case BuildState::Select: {
            if (state == BuildState::BuildSelect) {
                // A piece just bought starts with its first style. For an existing piece the
                // stored style is used, or 1 if there is no record.
                currentId = 1;
            } else {
                const UserRoomManager::FurnitureInfo* info =
                    UserRoomManager::Instance ? UserRoomManager::Instance->GetFurniture(LocalUser::Current().CurrentViewRoomIndex, furnitureData.id)
                                              : nullptr;
                currentId = info ? info->currentObjId : 1;
            }
            SetBottomActive(selectorBoard.get(), true);
            SetBottomActive(areaBoard.get(), false);
            SetActiveWithAlpha(furnitureIconsBoard.get(), false);
            RefreshFurnitureItems();
            // Style ids are taken as positions counted from 1, so id 3 selects index 2.
            // OnClickItem ignores an index equal to selectIndex, so selectIndex must be -1 here
            // for the first preview to appear.
            OnClickItem(currentId - 1);
            SetTopActive(m_progressBoard.get(), true);
            break;
        }
        case BuildState::None:
        case BuildState::Build:
            break;
    }
}

// May be called in Preview as well, where ChangeState alone would log an error.
void UIBuild::BackState() {
    if (m_curState != BuildState::Preview) ChangeState(BuildState::Preview);
}

// Switches the node on or off at once, without a fade, and leaves a node alone that is already in
// the wanted state. SetTopActive and SetBottomActive do exactly the same.
void UIBuild::SetActiveWithAlpha(platform::SceneObject* node, bool active) {
    if (node && node->activeSelf() != active) node->setActive(active);
}
void UIBuild::SetTopActive(platform::SceneObject* node, bool active) { SetActiveWithAlpha(node, active); }
void UIBuild::SetBottomActive(platform::SceneObject* node, bool active) { SetActiveWithAlpha(node, active); }

UIBuild::BuildIcon* UIBuild::IconOf(int furnitureId) {
    for (BuildIcon& icon : buildIcons) {
        // Hidden icons are passed over because they can still hold furniture data from a room
        // viewed earlier, whose ids may be the same.
        if (icon.trans && icon.trans->gameObject().activeSelf() && icon.furData.id == furnitureId) return &icon;
    }
    return nullptr;
}

void UIBuild::RefreshAllBuildIcon() {
    const LocalUser& user = LocalUser::Current();
    const RoomData* room = RoomManager::GetRoomByIndex(user.CurrentViewRoomIndex);
    for (BuildIcon& icon : buildIcons) {
        // Icons are hidden first, so those beyond this room's furniture count do not stay up from
        // a larger room.
        if (platform::Transform* t = icon.trans.get()) t->gameObject().setActive(false);
    }
    if (!room) return;
    UserRoomManager* rooms = UserRoomManager::Instance;
    const bool building = user.CurrentViewRoomIndex == user.AvailableRoomIndex;
    if (building && rooms) {
        // The list is rebuilt before it is read, so that a purchase just made counts. For another
        // room it is left as it was, and the state choice below does not look at it.
        rooms->RefreshCanBuildList(user.AvailableRoomIndex);
        m_canBuildInt = rooms->GetCanBuildFurnituresId(user.AvailableRoomIndex);
    }
    // Looked up for the room under construction, which is enough: the record is read only when
    // that room is the one in view.
    const UserRoomManager::UserRoom* record = rooms ? rooms->FindUserRoom(user.AvailableRoomIndex) : nullptr;
    for (size_t i = 0; i < room->furnitures.size() && i < kIconCount; ++i) {
        const FurnitureData& piece = room->furnitures[i];
        BuildIcon& icon = buildIcons[i];
        platform::Transform* t = icon.trans.get();
        if (!t) continue;
        t->gameObject().setActive(true);
        platform::Vector3 at = piece.buildPos;
        // A build position closer than about 0.00001 to the origin counts as not set, and the icon
        // goes to the position of the piece's base view instead.
        if (at.x * at.x + at.y * at.y + at.z * at.z < 9.99999944e-11f) at = piece.baseView.pos;
        t->setLocalPosition(at);
        t->gameObject().setName("build_flag" + std::to_string(piece.id));
        BuildIcon::BuildIconState state = BuildIcon::BuildIconState::Lock;
        // In a room other than the one under construction every piece can change style. In that
        // room, a piece on record becomes Select, one that is on the can-build list and has a
        // price becomes Build, and the rest stay Lock.
        if (!building || (record && record->GetFurniture(piece.id))) {
            state = BuildIcon::BuildIconState::Select;
        } else if (std::find(m_canBuildInt.begin(), m_canBuildInt.end(), piece.id) != m_canBuildInt.end() && Price(piece)) {
            // A piece without a price at the build level stays locked: it is not for sale.
            state = BuildIcon::BuildIconState::Build;
        }
        icon.SetValue(state, piece);
    }
}

// Takes a share from 0 to 1 for both kinds of bar. A filled image takes it directly; another is
// resized, so with m_progressWidth at 400 a share of 0.5 gives a width of 200.
void UIBuild::SetBar(float share) {
    platform::UiImage* bar = m_progress.get();
    if (!bar) return;
    if (bar->type() == platform::ImageType::Filled) {
        bar->setFillAmount(share);
    } else {
        bar->rectTransform().setSizeDelta({share * m_progressWidth, 66.0f});
    }
}

// Returns the bar's own unit, not always a share: the fill amount for a filled image, the width
// for a resized one. Do not pass the result to SetBar without converting it.
float UIBuild::Bar() const {
    const platform::UiImage* bar = m_progress.get();
    if (!bar) return 0.0f;
    if (bar->type() == platform::ImageType::Filled) return bar->fillAmount();
    return bar->rectTransform().sizeDelta().x;
}

void UIBuild::RefreshProgress() {
    const LocalUser& user = LocalUser::Current();
    const AppSkin* skin = App::Skin();
    const bool firstEdition = skin && skin->Index == AppSkin::Solvane().Index;
    // A room that is not under construction, or any room once all are finished, shows a full bar
    // with the completed text, and the package button is hidden.
    if (!ViewingBuiltRoom() || user.FinishAllRoom()) {
        if (btnPackage) btnPackage->gameObject().setActive(false);
        SetActive(progressHead, true);
        if (firstEdition && m_taskBtn) m_taskBtn->gameObject().setActive(false);
        SetBar(1.0f);
        if (platform::Text* text = m_progressText.get()) text->setText(LocalizationManager::GetLocalizationStr("UIWorldMap_Tip_Complete"));
        return;
    }
    if (btnPackage) btnPackage->gameObject().setActive(true);
    SetActive(progressHead, false);
    if (firstEdition && m_taskBtn) {
        const ModuleSwitch* switches = ModuleSwitch::Instance();
        // Both switches are needed for the task button, except in room 0, where
        // OpenAUserAcceptRoom alone is enough.
        const bool open = switches && switches->OpenAUserAcceptRoom.IsActive() &&
                          (switches->OpenAcceptRoom.IsActive() || user.CurrentViewRoomIndex == 0);
        m_taskBtn->gameObject().setActive(open);
    }
    UserRoomManager* rooms = UserRoomManager::Instance;
    SetBar(rooms ? rooms->GetCurrentBuildPercent(user.AvailableRoomIndex) : 0.0f);
    if (platform::Text* text = m_progressText.get()) {
        text->setText(rooms ? rooms->GetCurrentBuildProgressStr(user.AvailableRoomIndex) : "");
    }
}

// Starts the bar moving from its present value; OnUpdate does the rest. A call during a running
// move takes over from where the bar stands and replaces the earlier finish callback, which then
// does not run.
void UIBuild::ProgressDoWidth(float toPercent, float time, std::function<void()> finish) {
    m_startDoWidth = true;
    m_startTime = Timer::GetGameTimeSinceStartUp();
    m_fromWidth = Bar();
    const platform::UiImage* bar = m_progress.get();
    // The target is put in the same unit as Bar(), so that OnUpdate can interpolate between the
    // two.
    m_toWidth = (bar && bar->type() != platform::ImageType::Filled) ? toPercent * m_progressWidth : toPercent;
    m_duration = time;
    m_onDoWidthFinish = std::move(finish);
}

void UIBuild::OnUpdate() {
    if (!m_startDoWidth) return;
    // The share of time passed. A duration of 0 gives 2, so the move ends on the next update
    // without a division by zero.
    const float t = m_duration > 0.0f ? (Timer::GetGameTimeSinceStartUp() - m_startTime) / m_duration : 2.0f;
    const platform::UiImage* bar = m_progress.get();
    const bool filled = !bar || bar->type() == platform::ImageType::Filled;
    // Linear, held at the target once the time is up. From 0.2 to 0.6 over 2 seconds, t is 0.25
    // after half a second and the value is 0.2 + 0.25 * 0.4 = 0.3.
    const float value = t <= 1.0f ? m_fromWidth + t * (m_toWidth - m_fromWidth) : m_toWidth;
    // A resized bar is interpolated as a width, so it is turned back into a share for SetBar.
    SetBar(filled ? value : value / m_progressWidth);
    if (t > 1.0f) {
        m_startDoWidth = false;
        // The callback is taken out and the move ended before it runs, so it can itself start a
        // new ProgressDoWidth without that being cleared afterwards.
        std::function<void()> done = std::move(m_onDoWidthFinish);
        m_onDoWidthFinish = nullptr;
        if (done) done();
    }
}

// ---- a tap on a flag ----

void UIBuild::OnClickIcon(BuildIcon& icon) {
    if (m_building) return;  // a purchase plays: nothing else is taken until it ends
    if (icon.state == BuildIcon::BuildIconState::Lock) {
        if (tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr) {
            if (UIGameTips* tips = state->UI.Get<UIGameTips>()) {
                tips->ShowTextTips(Format(LocalizationManager::GetLocalizationStr("UIPreview_NotUnlockTip"),
                                          LocalizationManager::GetLocalizationStr(icon.furData.nickName)),
                                   1.0f);
            }
        }
        return;
    }
    // Kept as a copy, because the selector works on this piece long after the tap and the icon may
    // be refreshed meanwhile.
    furnitureData = icon.furData;
    if (icon.state == BuildIcon::BuildIconState::Select) {
        PlayChangeEffect();
        return;
    }
    const std::optional<int> price = Price(furnitureData);
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (!price || !rooms) return;  // not for sale (logged by the price lookup)
    LocalUser& user = LocalUser::Current();
    const int room = user.AvailableRoomIndex;
    enum class Outcome { NotEnoughCoins, Refused, Built };
    // The booking reports through these two variables, so windows, tracking and effects wait until
    // it is over. Refused is the starting value and stands if the piece could not be unlocked.
    Outcome outcome = Outcome::Refused;
    bool finishRoom = false;
    // The coins, the piece and, for the room's last piece, the room's reward are one booking: a
    // kill halfway never keeps the coins spent without the piece, nor the room's reward unpaid
    // (or paid again) once its last piece stands.
    StoredBooking::Run("The furnishing of piece " + std::to_string(furnitureData.id) + " in room " + std::to_string(room), [&] {
        if (!user.UseCoin(*price, "BuildFurniture")) {
            outcome = Outcome::NotEnoughCoins;
            return;
        }
        if (!rooms->UnlockFurniture(room, furnitureData.id)) {
            // Refused after the payment (a piece that is built already): the coins go back.
            user.AddCoin(*price, "BuildFurnitureRefund", true);
            return;
        }
        outcome = Outcome::Built;
        // Asked after the unlock, so the piece just bought counts towards the finished room.
        finishRoom = rooms->IsFinishedRoom(room);
        if (finishRoom) {
            rooms->FinishCurrentRoom(room);
            // Not there yet: the achievement points' room finish (AchievementPointManager has no
            // OnRoomFinish on main).
        }
    });
    if (outcome == Outcome::NotEnoughCoins) {
        m_blockHUD = true;
        if (tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr) state->UI.PopSub<UINotEnoughCoins>();
        return;
    }
    if (outcome != Outcome::Built) return;
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance) events->Track_decor_room(*price);
    // From here further icon taps are dropped until the flag is cleared.
    m_building = true;
    LockEvent();
    // Tells ShowSelecter to open BuildSelect instead of Select, and OnClickSelect that the piece
    // had no earlier style to return to.
    m_isUnlock = true;
    if (platform::SceneObject* flag = icon.flag.get()) m_coinToPos = flag->transform().position();
    PlayUnlockEffect(finishRoom);
    GameDebug::DebugTrace(TAG, "BuildFurniture:" + std::to_string(furnitureData.id) + " price:" + std::to_string(*price));
}

// ---- style selector ----

void UIBuild::RefreshFurnitureItems() {
    for (size_t i = 0; i < kStyleSlots; ++i) {
        // Slots beyond the piece's styles are hidden, as they may still show those of the piece
        // before.
        if (i < furnitureData.iconDatas.size()) {
            furnitureItems[i].Show(furnitureData.iconDatas[i], selectId);
        } else {
            furnitureItems[i].Hide();
        }
    }
}

// Previews a style without storing it; OnClickSelect does that. A tap on the style already shown
// or on a slot without one is ignored.
void UIBuild::OnClickItem(int index) {
    if (index == selectIndex || index < 0 || static_cast<size_t>(index) >= furnitureData.iconDatas.size()) return;
    selectIndex = index;
    selectId = furnitureData.iconDatas[static_cast<size_t>(index)].id;
    RefreshFurnitureItems();
    if (UserRoomManager* rooms = UserRoomManager::Instance) {
        rooms->RefreshFurniture(furnitureData, furnitureData.iconDatas[static_cast<size_t>(index)].view, false, false, false, 0.0f, {});
    }
}

// Confirms the previewed style. For a style change, onFinish is wrapped so that the return to
// Preview and the unlocking of input follow the caller's own callback; for a piece just bought,
// onFinish runs as ShowSelecter received it.
void UIBuild::OnClickSelect() {
    LockEvent();
    if (!m_isUnlock) {
        std::function<void()> then = std::move(onFinish);
        onFinish = [this, then = std::move(then)] {
            if (then) then();
            if (m_curState != BuildState::Preview) ChangeState(BuildState::Preview);
            UnLockEvent();
        };
        // The style is unchanged, so there is nothing to store or play, but the callback must
        // still run because it releases the lock taken above.
        if (currentId == selectId) {
            std::function<void()> done = std::move(onFinish);
            onFinish = nullptr;
            SetBottomActive(selectorBoard.get(), false);
            // Reset before the callback runs. If selectIndex stayed at 0, the next piece opening
            // on its first style would call OnClickItem(0) and be ignored.
            currentId = selectId = selectIndex = -1;
            m_isUnlock = false;
            if (done) done();
            return;
        }
    }
    UserRoomManager* rooms = UserRoomManager::Instance;
    const LocalUser& user = LocalUser::Current();
    if (rooms && selectIndex >= 0) {
        rooms->ChangeFurniture(user.CurrentViewRoomIndex, furnitureData.id, selectId);
        if (furnitureData.baseObj && furnitureData.keepBaseBeforeAgile) {
            // The preview already shows the new style, so the earlier look is applied first for
            // the change to start from: the base view for a piece just bought, otherwise the style
            // of currentId, where id 2 is index 1.
            const ViewData* before = m_isUnlock ? &furnitureData.baseView
                                                : (currentId >= 1 && static_cast<size_t>(currentId) <= furnitureData.iconDatas.size()
                                                       ? &furnitureData.iconDatas[static_cast<size_t>(currentId - 1)].view
                                                       : nullptr);
            if (before) rooms->RefreshFurniture(furnitureData, *before, true, false, false, 0.0f, {});
        }
        rooms->RefreshFurniture(furnitureData, furnitureData.iconDatas[static_cast<size_t>(selectIndex)].view, false, true, true, 0.0f,
                                std::move(onFinish));
    } else if (onFinish) {
        // With no style selected or no room manager nothing will play, so the callback runs at
        // once; otherwise input would stay locked after a style change.
        std::function<void()> done = std::move(onFinish);
        done();
    }
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep the
    // old callback from running again.
    onFinish = nullptr;
    SetBottomActive(selectorBoard.get(), false);
    currentId = selectId = selectIndex = -1;
    m_isUnlock = false;
}

// Puts the style from before the preview back and stores nothing. The finish callback runs here as
// well, after the selection is reset, and is not told that the change was cancelled. The state is
// left to the caller.
void UIBuild::OnClickCancle() {
    if (UserRoomManager* rooms = UserRoomManager::Instance;
        rooms && currentId >= 1 && static_cast<size_t>(currentId) <= furnitureData.iconDatas.size()) {
        rooms->RefreshFurniture(furnitureData, furnitureData.iconDatas[static_cast<size_t>(currentId - 1)].view, true, false, false, 0.0f, {});
    }
    std::function<void()> done = std::move(onFinish);
    onFinish = nullptr;
    currentId = selectId = selectIndex = -1;
    m_isUnlock = false;
    if (done) done();
}

void UIBuild::ShowSelecter(std::function<void()> finish) {
    // Stored before the state change, so the callback is in place by the time the selector is up.
    onFinish = std::move(finish);
    ChangeState(m_isUnlock ? BuildState::BuildSelect : BuildState::Select);
}

// ---- reward tip ----

void UIBuild::ShowAreaRewards() {
    if (!ViewingBuiltRoom()) return;
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (!rooms) return;
    const int room = LocalUser::Current().AvailableRoomIndex;
    const RoomData* data = RoomManager::GetRoomByIndex(room);
    const UserRoomManager::UserRoom* record = rooms->FindUserRoom(room);
    const size_t built = record ? record->furnitures.size() : 0;
    const size_t total = data ? data->furnitures.size() : 0;
    // The sizes are unsigned, so the comparison guards the subtraction from wrapping. With 10
    // pieces and 7 built, 3 are left; without a record none count as built.
    const int left = total > built ? static_cast<int>(total - built) : 0;
    if (platform::Text* text = textRewardTip.get()) {
        text->setText(Format(LocalizationManager::GetLocalizationStr("UI_BuildRewardTip"), std::to_string(left)));
    }
    const std::vector<CommonReward>& rewards = rooms->GetRoomReward(room).commonReward;
    for (size_t i = 0; i < kRewardSlots; ++i) {
        const bool has = i < rewards.size();
        // A plus sign joins a reward to the next one in its row of four, so the last of a row and
        // the last reward have none. With 6 rewards, indexes 0, 1, 2 and 4 get it.
        const bool plus = has && i + 1 < rewards.size() && (i + 1) % 4 != 0;
        rewardItems[i].Refresh(has ? &rewards[i] : nullptr, plus);
    }
    SetActive(tipBoard, true);
}

void UIBuild::HideAreaRewards() { SetActive(tipBoard, false); }

}  // namespace tovanest
