// The booster bar of the in-level top bar: the four slots, selection mode with the dimming around
// the board, the spending of a booster that took effect, and the slide of the bottom bar.
#include "play/UIGameTop.h"

#include <array>
#include <functional>
#include <string>

#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/GameMode.h"
#include "board/hits/GameUitil.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "ui/animation/PresetPlayer.h"
#include "board/stage/StageData.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/UIBuyItem.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/IfWindowAlive.h"
#include "player/LocalUser.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/adaptation/ScreenAdaption.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

namespace {

// An absent transform is passed on as a null object and not skipped here, so the preset call with
// its done callback is made in both cases.
void PlayMaskPreset(const char* preset, platform::Transform* on, std::function<void()> done = {}) {
    PresetPlayer::Play(preset, on != nullptr ? &on->gameObject() : nullptr, std::move(done));
}

GameUserItemManager* Items() { return GameUserItemManager::Instance; }

}  // namespace

// None stands alike for missing settings, a negative index and an index past the configured list,
// so callers have one value to test. With three boosters configured, index 3 gives None and
// RefreshItem hides the fourth slot.
GameItem UIGameTop::SlotBooster(int index) {
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    if (settings == nullptr || index < 0 || index >= static_cast<int>(settings->InGameBoosters.size())) return GameItem::None;
    return settings->InGameBoosters[static_cast<std::size_t>(index)];
}

// A slot with no unlock stage to read counts as locked. Reaching the unlock stage is enough: with
// a value of 10, stage 9 is locked and stage 10 is open.
bool UIGameTop::SlotLocked(int index) {
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    if (settings == nullptr || index < 0 || index >= static_cast<int>(settings->InGameBoosterLevel.size())) return true;
    return LocalUser::Current().AvailabeStage < settings->InGameBoosterLevel[static_cast<std::size_t>(index)];
}

// A look-up may come back empty; that part then stays unset, and the methods below test for it.
// The dimming has two halves: m_mask in this window and game_Mask under the match root, with the
// canvas on game_Mask's parent.
void UIGameTop::BindBoosterBar() {
    m_mask = Child("Mask");
    if (GlobalVars::matchRoot) {
        game_Mask = Child("Mask", &GlobalVars::matchRoot->transform());
        if (game_Mask && game_Mask->parent()) maskCanvas = game_Mask->parent()->gameObject().getComponent<platform::Canvas>();
    }
    // The four mask sides share SlotCount and this loop with the four slots; if the number of
    // slots changes, the sides need a loop of their own.
    const std::array<const char*, SlotCount> maskNames{"MaskUp", "MaskBottom", "MaskLeft", "MaskRight"};
    for (int i = 0; i < SlotCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // Child searches from the window's root when it gets no parent, so the test on m_mask
        // keeps these names from being looked up outside the mask.
        maskButtons[s] = m_mask ? ChildComponent<platform::Button>(maskNames[s], m_mask.get()) : nullptr;
        if (maskButtons[s]) AddClickEvent(maskButtons[s].get(), [this] { OnClickMask(); });
        // Slot objects count from 1 and indexes from 0: index 0 is InGameItem1. The parts are
        // searched under their own slot because each slot is asked for the same names.
        platform::Transform* slot = Child("InGameItem" + std::to_string(i + 1));
        if (slot == nullptr) continue;
        m_itemBtn[s] = slot->gameObject().getComponent<platform::Button>();
        m_countBg[s] = ChildComponent<platform::UiImage>("ImageCountBG", slot);
        m_itemImg[s] = Child("Icon", slot);
        m_lockImg[s] = Child("Lock", slot);
        m_itemCount[s] = ChildComponent<platform::RichLabel>("ItemCount", slot);
        if (m_itemBtn[s]) AddClickEvent(m_itemBtn[s].get(), [this, i] { OnClickBooster(i, false); });
    }
    m_infoBoard = Child("ImageInfo");
    m_infoIcon = ChildComponent<platform::UiImage>("ImageBoosterIcon");
    m_infoName = ChildComponent<platform::Text>("TextBoosterName");
    m_infoContent = ChildComponent<platform::Text>("TextBoosterDes");
    m_resortBtn = ChildComponent<platform::Button>("ResortItemBtn");
    m_boardBottom = Child("BoardBottom");
    SetActive(m_infoBoard.get(), false);
    SetActiveOf(m_resortBtn.get(), false);
    if (m_resortBtn) AddClickEvent(m_resortBtn.get(), [this] { OnClickResort(); });
}

void UIGameTop::RefreshItem() {
    for (int i = 0; i < SlotCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const GameItem booster = SlotBooster(i);
        // A slot the settings give no booster stays hidden.
        if (m_itemBtn[s]) m_itemBtn[s]->gameObject().setActive(booster != GameItem::None);
        if (booster == GameItem::None) continue;
        const bool locked = SlotLocked(i);
        SetActiveOf(m_countBg[s].get(), !locked);
        SetActive(m_itemImg[s].get(), !locked);
        SetActive(m_lockImg[s].get(), locked);
        const int c = Items() != nullptr ? Items()->GetItemCount(booster) : 0;
        if (m_countBg[s]) AppExtensions::SetSprite(m_countBg[s].get(), c > 0 ? "g_item_number_bg" : "g_plus");
        if (platform::RichLabel* count = m_itemCount[s].get()) {
            count->gameObject().setActive(c > 0);
            if (c > 0) count->setText(std::to_string(c));
        }
    }
}

// The checks run in a fixed order: a running selection is ended first, then a locked slot only
// shows a tip, a held booster starts the selection, and one not held opens the purchase. With a
// booster in use, a tap on a different slot therefore cancels and does not switch; the new booster
// takes a second tap.
void UIGameTop::OnClickBooster(int index, bool force) {
    GameLogic* logic = GameLogic::Instance;
    if (!ValidSlot(index) || logic == nullptr) return;
    const bool timed = logic->gameArea && logic->gameArea->StageType == StageData::StageType::TimeReward;
    // In a timed level the slots react only while the level is started and playing. The purchase
    // callback passes force, so a bought booster is selected whatever the state of the clock.
    if (timed && !force && !(logic->IsStartTimeReward && logic->IsTimeRewardPlaying)) return;
    currentIndex = index;
    if (logic->UsingItem != GameItem::None) {
        OnUseItem(false);
        return;
    }
    if (SlotLocked(index)) {
        if (UIWindowManager* windows = UIWindowManager::Instance) {
            windows->Get<UIGameTips>()->ShowLocalizationTips("Tip_BoosterLocked", 2.0f);
        }
        return;
    }
    const GameItem booster = SlotBooster(index);
    if (booster == GameItem::None) return;
    if (Items() != nullptr && Items()->GetItem(booster) != nullptr) {
        m_isItemUsed = false;
        // UsingItem must be set before OnUseItem(true), which takes the info texts, the confirm
        // button and, through UIAreaMask, the mask layout from it. Clearing m_isItemUsed above
        // lets SelectTarget accept a tap again.
        logic->UsingItem = booster;
        OnUseItem(true);
        return;
    }
    // Not held: the purchase window, and once bought the slot is redrawn and selected at once.
    UIBuyItem::ShowBuyItem(booster, IfWindowAlive(*this, [this, index] {
        RefreshItem();
        OnClickBooster(index, true);
    }));
}

// m_isUsingItem guards both directions, so a second call with the same value neither makes another
// slot copy nor plays the masks again. Ending a selection also resets UsingItem to None; a caller
// that needs the booster afterwards has to keep it beforehand.
void UIGameTop::OnUseItem(bool isUsing) {
    GameLogic* logic = GameLogic::Instance;
    if (isUsing == m_isUsingItem || logic == nullptr) return;
    if (isUsing) {
        m_isUsingItem = true;
        const GameItem item = logic->UsingItem;
        SetActive(m_infoBoard.get(), true);
        if (m_infoIcon) AppExtensions::SetSprite(m_infoIcon.get(), GameUitil::GetPurchasedItemImgBig(item));
        if (m_infoName) m_infoName->setText(LocalizationManager::GetLocalizationStr(ToString(item)));
        if (m_infoContent) m_infoContent->setText(LocalizationManager::GetLocalizationStr("Des_" + ToString(item)));
        if (item == GameItem::ItemInGame_Resort) SetActiveOf(m_resortBtn.get(), true);
        platform::Button* slot = m_itemBtn[static_cast<std::size_t>(currentIndex)].get();
        // The copy gets the slot's position after its new parent, so it lies over the original. It
        // takes no clicks and hides its shadow, and m_slotCopy keeps hold of it until the
        // selection ends.
        if (slot != nullptr && m_frontPart) {
            platform::SceneObject& copy = platform::Scene::instantiate(slot->gameObject(), m_frontPart.get());
            copy.transform().setPosition(slot->transform().position());
            if (platform::Transform* shadow = UIWindow::Find("Shadow", &copy.transform())) shadow->gameObject().setActive(false);
            if (auto* button = copy.getComponent<platform::Button>()) button->setInteractable(false);
            m_slotCopy = &copy;
        }
        ShowMask(false);
        if (GameLogic::m_gameMode == GameMode::League) {
            if (VedidEdadedovAnalytics* analytics = VedidEdadedovAnalytics::Instance) {
                analytics->Track_champion_progress(GlobalVars::CurStageNum, "UseItem", ToString(item));
            }
        }
        // HasPopUI stays set as long as the selection lasts; the branch below clears it, so a
        // selection has to end through OnUseItem(false).
        logic->HasPopUI = true;
    } else {
        m_isUsingItem = false;
        SetActive(m_infoBoard.get(), false);
        SetActiveOf(m_resortBtn.get(), false);
        logic->UsingItem = GameItem::None;
        if (platform::SceneObject* copy = m_slotCopy.get()) platform::Scene::destroy(*copy);
        m_slotCopy = nullptr;
        HideMask({});
        logic->HasPopUI = false;
    }
}

// The cell is recorded before the checks, so SelectedTargets also lists taps that had no effect. A
// booster call that returns false still ends the selection, but then no item is spent and no sound
// plays.
void UIGameTop::SelectTarget(int x, int y) {
    m_selectedTargets.emplace_back(x, y);
    GameLogic* logic = GameLogic::Instance;
    if (m_isItemUsed || logic == nullptr) return;
    logic->ClearHelpPoint();
    // Kept in a local because OnUseItem(false) below resets UsingItem to None before the item is
    // spent.
    const GameItem booster = logic->UsingItem;
    bool applied = false;
    const char* sound = nullptr;
    switch (booster) {
        case GameItem::ItemInGame_Hammer:
            applied = logic->HammerEat(x, y);
            sound = "sound_usehammer";
            break;
        case GameItem::ItemInGame_EatLineHor:
            applied = logic->InGameBoosterLineHorEat(x, y);
            sound = "sound_useeatlinehor";
            break;
        case GameItem::ItemInGame_EatLineVer:
            applied = logic->InGameBoosterLineVerEat(x, y);
            sound = "sound_useeatlinever";
            break;
        default:
            return;  // the shuffle is confirmed with its own button
    }
    if (applied) {
        GameAudioManager::PlaySound(sound);
        m_isItemUsed = true;
    }
    OnUseItem(false);
    if (m_isItemUsed) {
        if (Items() != nullptr) Items()->UseItem(booster, 1, "InGame");
        RefreshItem();
    }
}

// Not there yet: the "Effect_BigResort" pooled effect and its two flying presets; the board
// reshuffles without them.
void UIGameTop::OnClickResort() {
    GameLogic* logic = GameLogic::Instance;
    // After OnUseItem(false) at the end UsingItem is None, so a second press stops here and spends
    // no further item.
    if (logic == nullptr || logic->UsingItem != GameItem::ItemInGame_Resort) return;
    logic->EffectStateResort();
    SetActiveOf(m_resortBtn.get(), false);
    if (Items() != nullptr) Items()->UseItem(GameItem::ItemInGame_Resort, 1, "InGame");
    RefreshItem();
    OnUseItem(false);
}

void UIGameTop::OnClickMask() {
    GameLogic* logic = GameLogic::Instance;
    if (logic != nullptr && logic->UsingItem != GameItem::None) OnUseItem(false);
}

// ShowMask calls this before it makes the mask visible, since a new layout switches m_mask off.
// The layout depends on the stage number and on whether the shuffle is selected; with both
// unchanged the previous one is kept.
void UIGameTop::UIAreaMask() {
    GameLogic* logic = GameLogic::Instance;
    bool changed = false;
    if (GlobalVars::CurStageNum != lastStage) {
        lastStage = GlobalVars::CurStageNum;
        lastFullMask = false;
        changed = true;
    }
    const bool full = logic != nullptr && logic->UsingItem == GameItem::ItemInGame_Resort;
    if (full != lastFullMask) {
        lastFullMask = full;
        changed = true;
    }
    if (!changed) return;
    ++m_maskLayouts;
    SetActive(m_mask.get(), false);
    const platform::Vector3 place{0.0f, -100.0f, 0.0f};
    if (m_mask) m_mask->setLocalPosition(place);
    if (game_Mask) game_Mask->setLocalPosition(place);
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    // On a screen with a smaller aspect than the default the size gains one block each way: a
    // board 9 cells wide is given 10 block widths. For the shuffle both sizes are 0.
    const int k = screen.Aspect < screen.DefaultAspect ? 1 : 0;
    const float w = full ? 0.0f : GameLogic::BLOCKWIDTH * static_cast<float>(GameLogic::BlockAreaWidth + k);
    const float h = full ? 0.0f : GameLogic::BLOCKHEIGHT * static_cast<float>(GameLogic::BlockAreaHeight + k);
    if (m_mask) {
        // h is negated here and w below, while game_Mask and the heights of the two sides take the
        // positive values; a change to the formulas above reaches all of them.
        if (platform::Transform* maskY = Child("Mask_Y", m_mask.get())) maskY->setSizeDelta({0.0f, -h});
        if (platform::Transform* maskX = Child("Mask_X", m_mask.get())) {
            maskX->setSizeDelta({-w, 0.0f});
            for (const char* side : {"MaskLeft", "MaskRight"}) {
                if (platform::Transform* t = Child(side, maskX)) t->setSizeDelta({t->sizeDelta().x, h});
            }
        }
    }
    if (game_Mask) game_Mask->setSizeDelta({w, h});
}

// The full argument decides only the canvas's sorting order. The size of the layout follows
// UsingItem, which therefore has to be current when this is called.
void UIGameTop::ShowMask(bool full) {
    UIAreaMask();
    if (platform::Canvas* canvas = maskCanvas.get()) canvas->setSortingOrder(full ? 100 : -6);
    SetActive(m_mask.get(), true);
    PlayMaskPreset("Dialog_MaskShow", game_Mask.get());
    PlayMaskPreset("Dialog_MaskShow", m_mask.get());
}

// m_mask is switched off only when its hiding preset reports the end, after the action has run, so
// the preset stays visible until then.
void UIGameTop::HideMask(std::function<void()> action) {
    PlayMaskPreset("Dialog_MaskHide", m_mask.get(), [this, action = std::move(action)] {
        if (action) action();
        SetActive(m_mask.get(), false);
    });
    PlayMaskPreset("Dialog_MaskHide", game_Mask.get());
}

void UIGameTop::PlayHideBottom() {
    // Both slides share m_tween, and the running one is killed first so that two tweens don't move
    // the bar at once. Hidden means local y -300, shown means 0.
    if (m_tween.isActive()) m_tween.kill();
    if (m_boardBottom) {
        m_tween = platform::Tweens::moveLocal(*m_boardBottom, {0.0f, -300.0f, 0.0f}, 0.3f);
        m_tween.setEase(platform::Ease::InFlash);
    }
}

void UIGameTop::PlayShowBottom() {
    if (m_tween.isActive()) m_tween.kill();
    if (m_boardBottom) {
        m_tween = platform::Tweens::moveLocal(*m_boardBottom, {0.0f, 0.0f, 0.0f}, 0.3f);
        m_tween.setEase(platform::Ease::OutFlash);
    }
}

}  // namespace tovanest
