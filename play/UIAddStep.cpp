/*
 * Runs the offer made when a level is out of moves, from filling the window to granting the moves
 * or ending the level. OnCreate finds the widgets and binds the buttons; OnPreShow stores the tier
 * in currentConfig and redraws, and AddStep later sells that stored entry. Diamonds and the
 * single-move ad grant their moves here through GameLogic::AddStepExtras, while the wheel is only
 * paid for here and then opened through OpenWheel. Widgets are tested before use, so a layout that
 * lacks one still shows the rest.
 */
#include "play/UIAddStep.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "ui/effects/GameExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "ui/adaptation/ScreenAdaption.h"
#include "board/stage/StageData.h"
#include "platform/scene/Color.h"
#include "platform/text/Format.h"
#include "platform/tween/Tweens.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/LevelWindow.h"
#include "play/UIAddStepDraw.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/UIShop.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UIAddStep";
constexpr int kFirstAdsMoveStage = 81;

QLPlugin::AdsAdapter* Ads() { return QuilloraPlugin::Ads(); }

// Without an ads adapter a placement counts as inactive, which hides the ad button and leaves the
// wheel at its diamond price.
bool PlacementActive(const char* placement, bool track) {
    const QLPlugin::AdsAdapter* ads = Ads();
    return ads != nullptr && ads->IsActive(placement, track);
}

StageData::StageDifficuty Difficulty() {
    return GlobalVars::CurStageData ? GlobalVars::CurStageData->Difficuty : StageData::StageDifficuty::Normal;
}

void SetActive(platform::SceneObject* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

// A null sprite name leaves the image as it is; the first row of kLooks relies on this for the two
// button images.
void SetSpriteOf(platform::UiImage* image, const char* sprite) {
    if (image != nullptr && sprite != nullptr) AppExtensions::SetSprite(image, sprite);
}

// Opens the shop over the offer, which comes back when the shop closes.
void OpenShop(const char* source) {
    // Set before the shop opens, so the source is already in place when the shop's own code runs.
    GlobalVars::PurchaseSource = source;
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        try {
            windows->PopSub<UIShop>();
        } catch (const std::exception& e) {
            GameDebug::LogError(kTag, e.what());
        }
    }
}

}  // namespace

// With five tiers, 0 purchases give index 0, 3 give 3 and 9 give 4. The empty case must be
// answered first, because std::clamp needs a low bound no higher than the high one, and 0 to -1
// breaks that.
int UIAddStep::TierIndex(int purchases, int tierCount) {
    if (tierCount <= 0) return -1;
    return std::clamp(purchases, 0, tierCount - 1);
}

platform::SceneObject* UIAddStep::Object(std::string_view name) {
    platform::Transform* found = Find(name, transform.get());
    return found != nullptr ? &found->gameObject() : nullptr;
}

void UIAddStep::OnCreate() {
    m_add5stepBtn = GetChildComponent<platform::Button>("Add5StepBtn");
    m_addStepDrawBtn = GetChildComponent<platform::Button>("AddStepDrawBtn");
    m_addStepAdsBtn = GetChildComponent<platform::Button>("AddStepAdsBtn");
    closeBtn = GetChildComponent<platform::Button>("CloseBtn");
    m_diamondText = GetChildComponent<platform::RichLabel>("DiamondTotalCount");
    m_drawCost = GetChildComponent<platform::RichLabel>("DrawCost");
    m_adsAddStepCount = GetChildComponent<platform::RichLabel>("AddStepText");
    m_tip = GetChildComponent<platform::RichLabel>("AddStepTip");
    m_titleImg = GetChildComponent<platform::UiImage>("TitleBoard");
    m_midBg = GetChildComponent<platform::UiImage>("MidBoard");
    m_bg = GetChildComponent<platform::UiImage>("Board");
    m_addStepAdsRedDotCount = GetChildComponent<platform::UiImage>("Step1");
    // The layout's names count from 1 and the array from 0, so index 0 holds AddStepGroup1. The
    // goal slots below follow the same pattern.
    for (int i = 0; i < kTierGroups; ++i) m_addstepRewardGroup[static_cast<std::size_t>(i)] = Object("AddStepGroup" + std::to_string(i + 1));
    for (int i = 0; i < kGoalSlots; ++i) {
        CollectTargetItem& slot = collectTargetItems[static_cast<std::size_t>(i)];
        platform::Transform* at = Find("CollectTarget" + std::to_string(i + 1), transform.get());
        // A slot the layout lacks keeps its null references, and RefreshGoals then changes nothing
        // for it.
        if (at == nullptr) continue;
        slot.trans = &at->gameObject();
        slot.img = at->gameObject().getComponent<platform::UiImage>();
        // Searched below the slot and not below the window, since the slots share the child name
        // "Count".
        slot.count = GetChildComponent<platform::RichLabel>("Count", at);
    }
    idleEffect = Object("Effect_UIStage_AdsBtn");
    if (transform) m_canvasGroup = transform->gameObject().getComponent<platform::CanvasGroup>();
    m_returnTipText = GetChildComponent<platform::CanvasGroup>("Text_Tip_Return");
    m_buttonMask = Object("ButtonMask");
    m_mask = Object("Mask");
    // This second mask hangs under the level's root, outside the window, so it needs its own
    // search. ShowBoardMask and FadeMasks treat it together with the window's mask.
    if (platform::SceneObject* root = GlobalVars::matchRoot.get()) {
        if (platform::Transform* mask = Find("Mask", &root->transform())) m_gameMask = &mask->gameObject();
    }
    AddClickEvent(m_buttonMask ? m_buttonMask->getComponent<platform::Button>() : nullptr, [this] { TogglePeek(); });
    AddClickEvent(m_add5stepBtn.get(), [this] { AddStep(); });
    AddClickEvent(m_addStepDrawBtn.get(), [this] { DrawStepByVideo(); });
    AddClickEvent(m_addStepAdsBtn.get(), [this] { AddStepByVideo(); });
    AddClickEvent(closeBtn.get(), [this] { OnClose(); });
}

void UIAddStep::OnPreShow() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->HideMask();
    if (m_returnTipText) m_returnTipText->setAlpha(0);
    const std::vector<AddStepConfig>& tiers = MatchConfig::Instance().addStepConfig;
    const GameLogic* logic = GameLogic::Instance;
    // Without a level the purchases count as none, which offers the first tier.
    const int tier = TierIndex(logic != nullptr ? logic->m_addStepTimes : 0, static_cast<int>(tiers.size()));
    if (tier >= 0) currentConfig = tiers[static_cast<std::size_t>(tier)];
    // Groups pair with tiers by index: tier 2 shows AddStepGroup3 alone, and -1 hides them all.
    for (int i = 0; i < kTierGroups; ++i) SetActive(m_addstepRewardGroup[static_cast<std::size_t>(i)].get(), i == tier);
    RefreshButtons();
    // The callback captures nothing of the window, so it can still run after the offer has closed.
    Timer::AddDelayFunc(3.0f, [] { GameAudioManager::UnPause(0.5f); });
    if (m_diamondText) GameExtensions::DONumber(m_diamondText.get(), static_cast<float>(LocalUser::Current().Money));
    RefreshLook();
    RefreshGoals();
    SetActive(idleEffect.get(), true);
}

void UIAddStep::OnPreHide() {
    GameAudioManager::PlaySound("sound_changefurniture");
    SetActive(idleEffect.get(), false);
}

// Gives the zero vector when the layout has no diamond button.
platform::Vector3 UIAddStep::AddStepBtnPos() const {
    const platform::Button* button = m_add5stepBtn.get();
    return button != nullptr ? button->gameObject().transform().position() : platform::Vector3{};
}

bool UIAddStep::AdsButtonShown() const {
    const LocalUser& user = LocalUser::Current();
    // The level's own limits are tested first, so the ads adapter is asked only when an ad move is
    // still possible. With 2 allowed and 1 taken, level 81 passes this test and level 80 does not.
    if (m_AdsAddStepCount >= m_eachGameAdsAddStep || GlobalVars::CurStageNum < kFirstAdsMoveStage ||
        user.Before100HappenedPurchase()) {
        return false;
    }
    return PlacementActive("AddStepB", true) && user.IsNeedWatchAds();
}

void UIAddStep::RefreshButtons() {
    // The spin is paid by an ad only when the placement is active and the player is due for ads;
    // otherwise the price in diamonds shows. DrawStepByVideo tests the same pair again at the tap,
    // because the answer may have changed since the window was drawn.
    const bool freeSpin = PlacementActive("AddStep", true) && LocalUser::Current().IsNeedWatchAds();
    if (platform::Transform* wheel = m_addStepDrawBtn ? &m_addStepDrawBtn->gameObject().transform() : nullptr) {
        wheel->gameObject().setActive(true);
        if (platform::Transform* ads = Find("AdsPart", wheel)) ads->gameObject().setActive(freeSpin);
        if (platform::Transform* money = Find("MoneyPart", wheel)) money->gameObject().setActive(!freeSpin);
    }
    if (!freeSpin && m_drawCost) m_drawCost->setText(std::to_string(MatchConfig::Instance().addStepDrawConfig));

    const bool adsMove = AdsButtonShown();
    if (m_addStepAdsBtn) m_addStepAdsBtn->gameObject().setActive(adsMove);
    if (!adsMove) return;
    // AddStepByVideo grants this same field, so the number on the button and the moves received
    // agree.
    m_CurrentStepCount = 1;
    if (m_adsAddStepCount) {
        const std::string text = LocalizationManager::GetLocalizationStr("UI_Btn_AdsAddStep");
        // The pattern comes from the localized texts, and one that does not fit its argument makes
        // format throw. The raw text is shown then, so a bad translation does not stop the window
        // from opening.
        try {
            m_adsAddStepCount->setText(platform::format(text, m_CurrentStepCount));
        } catch (const std::exception& e) {
            GameDebug::LogError(kTag, std::string("UI_Btn_AdsAddStep: ") + e.what());
            m_adsAddStepCount->setText(text);
        }
    }
    SetActive(Object("bg"), true);
    // The badge's sprite is chosen by the ad moves left: 2 allowed and 1 taken gives
    // "g_addstepdraw_bg001". With none left AdsButtonShown is false and this line is not reached.
    const std::string badge = "g_addstepdraw_bg00" + std::to_string(m_eachGameAdsAddStep - m_AdsAddStepCount);
    SetSpriteOf(m_addStepAdsRedDotCount.get(), badge.c_str());
}

void UIAddStep::RefreshLook() {
    struct Look {
        const char* title;
        const char* mid;
        const char* board;
        const char* close;
        const char* buy;
        const char* wheel;
        platform::Color tip;
    };
    static constexpr Look kLooks[] = {
        {"c_boardbanner1", "g_bar5_1", "c_board1_1", "c_close_btn1", nullptr, nullptr, {35 / 255.0f, 118 / 255.0f, 170 / 255.0f, 1}},
        {"c_boardbanner2", "g_bar5_2", "c_board1_2", "c_close_btn2", "c_btn_green_red", "c_btn_yellow_red",
         {204 / 255.0f, 39 / 255.0f, 69 / 255.0f, 1}},
        {"c_boardbanner3", "g_bar5_3", "c_board1_3", "c_close_btn3", "c_btn_green_purple", "c_btn_yellow_purple",
         {153 / 255.0f, 41 / 255.0f, 205 / 255.0f, 1}},
    };
    // The difficulty's value is the row of kLooks, held to 0..2 so that a value past the table
    // takes the last row instead of reading beyond it.
    const int d = std::clamp(static_cast<int>(Difficulty()), 0, 2);
    const Look& look = kLooks[d];
    const AppSkin* skin = App::Skin();
    const bool secondEdition = skin != nullptr && skin->Equals(&AppSkin::Skin2());
    SetSpriteOf(m_titleImg.get(), look.title);
    SetSpriteOf(m_midBg.get(), look.mid);
    // With the second skin the board and the close button are left alone, while the other images
    // and the tip's colour still follow the difficulty.
    if (!secondEdition) {
        SetSpriteOf(m_bg.get(), look.board);
        SetSpriteOf(closeBtn ? closeBtn->gameObject().getComponent<platform::UiImage>() : nullptr, look.close);
    }
    SetSpriteOf(m_add5stepBtn ? m_add5stepBtn->gameObject().getComponent<platform::UiImage>() : nullptr, look.buy);
    SetSpriteOf(m_addStepDrawBtn ? m_addStepDrawBtn->gameObject().getComponent<platform::UiImage>() : nullptr, look.wheel);
    if (m_tip) m_tip->setColor(look.tip);
}

void UIAddStep::RefreshGoals() {
    const GameLogic* logic = GameLogic::Instance;
    const GameArea* area = logic != nullptr ? logic->gameArea.get() : nullptr;
    for (int i = 0; i < kGoalSlots; ++i) {
        CollectTargetItem& slot = collectTargetItems[static_cast<std::size_t>(i)];
        const auto s = static_cast<std::size_t>(i);
        // A level may have fewer goals than there are slots, and an entry may be empty, so both
        // are tested before the pointer is taken.
        const StageData::CollectItem* goal =
            area != nullptr && s < area->CollectTargets.size() && area->CollectTargets[s] ? &*area->CollectTargets[s] : nullptr;
        // Only unfinished goals show. A goal keeps the slot of its own index, so when the first is
        // finished slot 0 is hidden and the second stays in slot 1.
        const bool shown = goal != nullptr && goal->target != GameElements::None && !goal->IsFinished();
        SetActive(slot.trans.get(), shown);
        if (!shown) continue;
        SetSpriteOf(slot.img.get(), GameUitil::GetCollectIcon(goal->target, goal->color).c_str());
        if (slot.count) {
            slot.count->setText("<color=#F8AB16>" + std::to_string(goal->currentNum) + "</color>/" + std::to_string(goal->targetNum));
        }
    }
}

void UIAddStep::TogglePeek() {
    if (!m_canvasGroup) return;
    // Anything but exactly 0 counts as shown: 1 leads to 0, and 0 leads back to 1. Events are
    // locked until the fade ends, since a toggle in the middle of it would read a value in between
    // and fade out again.
    const float target = m_canvasGroup->alpha() == 0 ? 1.0f : 0.0f;
    constexpr float kFade = 0.3f;
    LockEvent();
    platform::Tweens::fade(*m_canvasGroup, target, kFade).onComplete([this] { UnLockEvent(); });
    platform::SceneObject* board = Object("Board");
    if (target == 0) {
        if (m_returnTipText) {
            platform::Tweens::fade(*m_returnTipText, 1.0f, kFade).onComplete([this] {
                // As the last sibling the mask lies over the faded window, so the next tap lands
                // on it and brings the offer back.
                if (m_buttonMask) m_buttonMask->transform().setAsLastSibling();
            });
        }
        ShowBoardMask();
        SetActive(board, false);
    } else {
        // Moved behind the window's other parts again, so that it no longer covers the offer's
        // buttons.
        if (m_buttonMask) m_buttonMask->transform().setAsFirstSibling();
        if (m_returnTipText) platform::Tweens::fade(*m_returnTipText, 0.0f, kFade);
        // The masks stay active until their fade is over, whereas the board comes back at once and
        // appears with the window's own fade.
        FadeMasks(0.0f, true);
        SetActive(board, true);
    }
}

void UIAddStep::ShowBoardMask() {
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    // An aspect below the default one makes the hole a cell larger both ways: an area of 9 by 9
    // cells would get a hole of 10 by 10.
    const int extra = screen.Aspect < screen.DefaultAspect ? 1 : 0;
    const float w = GameLogic::BLOCKWIDTH * static_cast<float>(GameLogic::BlockAreaWidth + extra);
    const float h = GameLogic::BLOCKHEIGHT * static_cast<float>(GameLogic::BlockAreaHeight + extra);
    for (platform::SceneObject* mask : {m_mask.get(), m_gameMask.get()}) {
        if (mask != nullptr) mask->transform().setLocalPosition({0.0f, -100.0f, 0.0f});
    }
    if (m_mask) {
        // A size delta is measured against the anchors: for a part stretched over its parent, -h
        // makes it h shorter than the parent, and -w below makes it w narrower.
        if (platform::Transform* y = Find("Mask_Y", &m_mask->transform())) y->setSizeDelta({0.0f, -h});
        if (platform::Transform* x = Find("Mask_X", &m_mask->transform())) {
            x->setSizeDelta({-w, 0.0f});
            for (const char* side : {"MaskLeft", "MaskRight"}) {
                // The side pieces keep their own width and take only the hole's height.
                if (platform::Transform* t = Find(side, x)) t->setSizeDelta({t->sizeDelta().x, h});
            }
        }
    }
    // This mask gets the hole's size itself, not the negative deltas used for the window's mask.
    if (m_gameMask) m_gameMask->transform().setSizeDelta({w, h});
    FadeMasks(0.6f, false);
}

void UIAddStep::FadeMasks(float alpha, bool hideAfter) {
    for (platform::SceneObject* mask : {m_mask.get(), m_gameMask.get()}) {
        if (mask == nullptr) continue;
        // A mask has to be active before it fades in; one that fades out is switched off only when
        // the fade has ended.
        if (!hideAfter) mask->setActive(true);
        platform::CanvasGroup* group = mask->getComponent<platform::CanvasGroup>();
        // Without a canvas group there is nothing to fade, so the mask is switched at once.
        if (group == nullptr) {
            if (hideAfter) mask->setActive(false);
            continue;
        }
        // The callback asks this reference at the fade's end instead of keeping the raw pointer,
        // because the mask may no longer be there by then.
        platform::Ref<platform::SceneObject> held(mask);
        auto tween = platform::Tweens::fade(*group, alpha, 0.3f);
        if (hideAfter) tween.onComplete([held] {
            if (platform::SceneObject* m = held.get()) m->setActive(false);
        });
    }
}

void UIAddStep::AddStep() {
    GameLogic* logic = GameLogic::Instance;
    // Refused before any diamonds are taken: without a level nothing could receive the moves, and
    // an entry without moves would be paid for in vain.
    if (logic == nullptr || currentConfig.step <= 0) {
        GameDebug::LogError(kTag, "no moves to offer");
        return;
    }
    LocalUser& user = LocalUser::Current();
    // When the payment is refused nothing has been counted or granted yet, so the player can buy
    // diamonds and tap again.
    if (!user.UseMoney(currentConfig.price, "AddStep")) {
        OpenShop("AddStep");
        return;
    }
    LocalUser::RefreshUseMoney(currentConfig.price);
    const int total = DB::GetInt("TotalAddStepTime", 0) + 1;
    DB::SetInt("TotalAddStepTime", total);
    // The total is saved and runs across levels. Testing for exactly 2 adds the score at the
    // second purchase and not again at the third.
    if (total == 2) App::AddHighValueUserScore("AddStep");
    // The moves belong to the player from the moment the diamonds are gone.
    const AddStepConfig bought = currentConfig;
    // The window closes before the moves are granted, and the copy above keeps the bought entry
    // whatever happens to currentConfig in between.
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    logic->AddStepExtras(bought, false, false, false);
}

void UIAddStep::AddStepByVideo() {
    QLPlugin::AdsAdapter* ads = Ads();
    if (ads == nullptr) return;
    // The moves and the counters sit in the callback, so asking for the ad gives nothing by
    // itself. The level is looked up again inside it, because it may have ended while the ad ran.
    ads->ShowAds("AddStepB", [this] {
        GameLogic* logic = GameLogic::Instance;
        if (logic == nullptr) return;
        AddStepConfig config;
        config.step = m_CurrentStepCount;
        logic->AddStepExtras(config, true, false, false);
        LocalUser& user = LocalUser::Current();
        user.SetAdsCountToday(user.AdsCountToday() + 1);
        // Counts towards the level's limit that AdsButtonShown tests, until ClearDataEachGame sets
        // it back.
        ++m_AdsAddStepCount;
        GameLogic::HasWatchedAddStepAds = true;
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    });
}

void UIAddStep::OpenAddStepDraw(bool adsMode) {
    UIAddStepDraw* wheel = LevelWindow<UIAddStepDraw>();
    if (wheel == nullptr) return;
    // Set before Pop, so the wheel knows how it was paid for when it shows. The manager needs no
    // test here, since LevelWindow gives a window only when there is one.
    wheel->adsMode = adsMode;
    UIWindowManager::Instance->Pop(wheel);
}

void UIAddStep::DrawStepByVideo() {
    // Tested before the ad or the payment, so nothing is taken for a spin that cannot open.
    if (!OpenWheel) {
        GameDebug::LogError(kTag, "the add-step wheel is not there");
        return;
    }
    LocalUser& user = LocalUser::Current();
    if (PlacementActive("AddStep", false) && user.IsNeedWatchAds()) {
        if (QLPlugin::AdsAdapter* ads = Ads()) {
            ads->ShowAds("AddStep", [] {
                LocalUser& watcher = LocalUser::Current();
                watcher.SetAdsCountToday(watcher.AdsCountToday() + 1);
                GameLogic::HasWatchedAddStepAds = true;
                DB::SetInt("UIAddStepDraw_Count", DB::GetInt("UIAddStepDraw_Count", 0) + 1);
                // Tested once more because OpenWheel can be changed while the ad runs. The
                // callback uses nothing of this window, so it does not depend on the offer still
                // being there.
                if (OpenWheel) OpenWheel(true);
            });
        }
        // The ad path ends here whatever came of it, so a tap on an ad spin never goes on to take
        // diamonds.
        return;
    }
    const int price = MatchConfig::Instance().addStepDrawConfig;
    if (!user.UseMoney(price, "StepDraw")) {
        OpenShop("StepDraw");
        return;
    }
    LocalUser::RefreshUseMoney(price);
    // Both ways of paying raise the same saved count before the wheel opens, so the wheel already
    // finds this spin included.
    DB::SetInt("UIAddStepDraw_Count", DB::GetInt("UIAddStepDraw_Count", 0) + 1);
    OpenWheel(false);
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("StepDraw");
}

void UIAddStep::OnClose() {
    GameAudioManager::UnPause(0.5f);
    // ClosePop does not name a window, so it comes before GameReallyFail; called afterwards, it
    // could close one that the loss had just opened.
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    if (GameLogic* logic = GameLogic::Instance) logic->GameReallyFail();
}

// The back key declines the offer just as the close button does, so it loses the level.
void UIAddStep::OnBackKey() { OnClose(); }

}  // namespace tovanest
