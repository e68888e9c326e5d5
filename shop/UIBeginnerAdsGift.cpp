/*
 * Shows how far the player has come through the gift's rewarded ads and starts the next ad on
 * request. OnCreate wires the buttons; OnPreShow fills in texts, locks and colours from the gift
 * manager, which holds the progress, so the window keeps no copy of it. A click goes through
 * OnAdsClick to the ad adapter, whose completion enters OnAdWatched: that tries the payout,
 * animates a lock, counts and logs the ad, then redraws the locks. Parts are looked up by name at
 * each use, and a missing one is skipped.
 */
#include "shop/UIBeginnerAdsGift.h"

#include <memory>
#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/PurchaseManager.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UIBeginnerAdsGift";
// The gift's value is shown as the price of this store product.
constexpr int kValuePurchaseCode = 2;

// May be null, so each caller checks the result before using it.
BeginnerAdsGiftManager* Gift() { return BeginnerAdsGiftManager::instance; }

// Accepts the null that Find gives for a part the template lacks, so callers can pass its result
// straight in.
void SetShown(platform::Transform* node, bool shown) {
    if (node != nullptr) node->gameObject().setActive(shown);
}

// Plays the one-shot burst over a lock. Without an effect manager or a lock nothing happens; an
// effect that did not bind is logged and dropped before it is placed.
void PlayUnlockEffect(platform::Transform* lock) {
    EffectManager* effects = EffectManager::Instance;
    if (effects == nullptr || lock == nullptr) return;
    std::shared_ptr<ParticleEffect> effect = effects->CreateEffect<ParticleEffect>(UIBeginnerAdsGift::kUnlockEffect);
    if (!effect->IsBound()) {
        GameDebug::LogError(kTag, std::string("missing effect ") + UIBeginnerAdsGift::kUnlockEffect);
        return;
    }
    // The offset is local to the lock the effect is attached to, so the target is set first.
    effect->SetTarget(*lock).SetLocalPosition({2.7f, 0.6f, 0.0f}).SetScale({100.0f, 100.0f, 1.0f});
    effect->Play();
}

}  // namespace

void UIBeginnerAdsGift::OnCreate() {
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    AddClickEvent("ButtonQuit", [this] { OnBackKey(); });
    AddClickEvent("ButtonBack", [this] { HideConfirmBoard(); });
    AddClickEvent("ButtonAds", [this] { OnAdsClick(); });
}

void UIBeginnerAdsGift::OnPreShow() {
    BeginnerAdsGiftManager* gift = Gift();
    if (gift == nullptr) return;
    // Records the stage at which the window was shown, which happens at each showing and not just
    // the first.
    gift->SetPopedInStage(LocalUser::Current().AvailabeStage);
    if (platform::Text* value = GetChildComponent<platform::Text>("DiscountCount")) {
        value->setText(PurchaseManager::GetStorePurchaseString(kValuePurchaseCode));
    }
    // The tip counts the current stage too, hence the + 1: a delta of 3 reads as 4, while a delta
    // of 0 switches to the separate last-chance text.
    const int left = gift->GetDeltaStage();
    if (platform::Text* tips = GetChildComponent<platform::Text>("Tips")) {
        tips->setText(left != 0 ? platform::format(LocalizationManager::GetLocalizationStr("UIBeginnerAdsGift_Tip"), left + 1)
                                : LocalizationManager::GetLocalizationStr("UIBeginnerAdsGift_TipLast"));
    }
    RefreshLocks();
    RefreshColours();
    // SwapBoards may have left the main board inactive and the confirm board active at the last
    // showing, so both are put back to their starting state here.
    if (platform::Transform* board = Find("ImageBG", transform.get())) {
        board->gameObject().setActive(true);
        board->setLocalScale({1.0f, 1.0f, 1.0f});
    }
    SetShown(Find("ConfirmBoard", transform.get()), false);
    // The two background effects exclude each other: 01 runs in the ordinary state, 02 on red
    // alert.
    const bool red = gift->IsRedAlert();
    SetShown(Find("UIEffect_BeginnerAdsGift01", transform.get()), !red);
    SetShown(Find("UIEffect_BeginnerAdsGift02", transform.get()), red);
}

void UIBeginnerAdsGift::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// Redraws everything that depends on progress: locks, bar, counter and button label. It runs at
// each showing and again after each watched ad. Without a manager the progress counts as 0 and
// every lock is drawn closed.
void UIBeginnerAdsGift::RefreshLocks() {
    const BeginnerAdsGiftManager* gift = Gift();
    const int progress = gift ? gift->CurProgress() : 0;
    // Once all ads are watched there is no further ad to offer, so nothing is reported.
    if (progress != BeginnerAdsGiftManager::kAdsNeeded) {
        // Asked with tracking: the placement's offer is reported.
        if (const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->IsActive(BeginnerAdsGiftManager::kPlacement, true);
    }
    for (int i = 0; i < BeginnerAdsGiftManager::kAdsNeeded; ++i) {
        // Template nodes count from 1 while i counts from 0. With progress 2, i = 0 and 1 open
        // Ani_Lock1 and Ani_Lock2, and Ani_Lock3 stays closed.
        platform::Transform* lock = Find("Ani_Lock" + std::to_string(i + 1), transform.get());
        if (lock == nullptr) continue;
        const bool open = i < progress;
        for (const char* closedPart : {"Lock1", "Lock", "Box_lock"}) SetShown(Find(closedPart, lock), !open);
        // Unlock1 and Unlock2 are hidden in both states; an open lock at rest shows Unlock3 alone.
        SetShown(Find("Unlock1", lock), false);
        SetShown(Find("Unlock2", lock), false);
        SetShown(Find("Unlock3", lock), open);
        platform::Animation* animation = lock->gameObject().getComponent<platform::Animation>();
        if (!open && animation != nullptr && animation->getClip(kLockIdleClip)) animation->play(kLockIdleClip);
    }
    if (platform::UiImage* bar = GetChildComponent<platform::UiImage>("Progress")) {
        // The cast keeps the division in floating point; as integers, 1 of 3 would give an empty
        // bar.
        bar->setFillAmount(static_cast<float>(progress) / BeginnerAdsGiftManager::kAdsNeeded);
    }
    if (platform::Text* text = GetChildComponent<platform::Text>("ProgressText")) {
        text->setText(std::to_string(progress) + "/" + std::to_string(BeginnerAdsGiftManager::kAdsNeeded));
    }
    // Indexed by the number of ads already watched, so it needs an entry for each value below
    // kAdsNeeded. The check that follows also skips the label at full progress, where no entry
    // exists.
    static constexpr const char* kAdsTexts[] = {"UIBeginnerAdsGift_Btn_Ads", "UIBeginnerAdsGift_Btn_Ads2", "UIBeginnerAdsGift_Btn_LastAds"};
    if (progress >= 0 && progress < BeginnerAdsGiftManager::kAdsNeeded) {
        if (platform::Text* label = GetChildComponent<platform::Text>("AdsText")) {
            label->setText(LocalizationManager::GetLocalizationStr(kAdsTexts[progress]));
        }
    }
}

// Picks between the ordinary and the red alert look for the listed images and the tip text. A
// missing manager gives the ordinary look.
void UIBeginnerAdsGift::RefreshColours() {
    const BeginnerAdsGiftManager* gift = Gift();
    const bool red = gift != nullptr && gift->IsRedAlert();
    // One row per image: the node to find, its ordinary sprite and its red alert sprite.
    struct Look {
        const char* node;
        const char* normal;
        const char* urgent;
    };
    static constexpr Look kLooks[] = {{"ImageBG", "c_board1_1", "c_board1_2"},
                                      {"ImageTitle", "c_boardbanner1", "c_boardbanner2"},
                                      {"ButtonClose", "c_close_btn1", "c_close_btn2"},
                                      {"MidBg", "a_safe_ad_b", "a_safe_ad_r"},
                                      {"ButtonAds", "c_btn_green_blue", "c_btn_green_red"}};
    for (const Look& look : kLooks) {
        if (platform::UiImage* image = GetChildComponent<platform::UiImage>(look.node)) AppExtensions::SetSprite(image, red ? look.urgent : look.normal);
    }
    if (platform::Text* tips = GetChildComponent<platform::Text>("Tips")) {
        tips->setColor(red ? platform::Color{0.816f, 0.2f, 0.11f, 1} : platform::Color{0.137f, 0.463f, 0.667f, 1});
    }
}

void UIBeginnerAdsGift::OnAdsClick() {
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    // The waiting tip appears only when no ad is ready and the player still has to watch ads. A
    // player for whom IsNeedWatchAds is false goes on to ShowAds even without a ready ad.
    if (!ads->IsActive(BeginnerAdsGiftManager::kPlacement, false) && LocalUser::Current().IsNeedWatchAds()) {
        UIWindowManager* windows = UIWindowManager::Instance;
        if (UIGameTips* tips = windows ? windows->Get<UIGameTips>() : nullptr) tips->ShowLocalizationTips("UI_Btn_WaitingAds", 2.0f);
        return;
    }
    // The completion may arrive after the window is gone. The weak pointer is tested before this
    // is touched, and it does not keep the window alive meanwhile.
    std::weak_ptr<UIWindow> alive = weak_from_this();
    ads->ShowAds(BeginnerAdsGiftManager::kPlacement, [this, alive] {
        if (alive.expired()) return;
        OnAdWatched();
    });
}

void UIBeginnerAdsGift::OnAdWatched() {
    BeginnerAdsGiftManager* gift = Gift();
    if (gift == nullptr) return;
    // A false result means the reward was not sent, so the window shows the lock opening instead.
    // CurProgress is read after the attempt and names the lock directly: progress 1 plays on
    // Ani_Lock1.
    if (!gift->TrySendReward()) {
        const int progress = gift->CurProgress();
        platform::Transform* lock = Find("Ani_Lock" + std::to_string(progress), transform.get());
        if (lock != nullptr) {
            platform::Animation* animation = lock->gameObject().getComponent<platform::Animation>();
            if (animation != nullptr && animation->getClip(kUnlockClip)) animation->play(kUnlockClip);
            PlayUnlockEffect(lock);
        }
    }
    LocalUser& user = LocalUser::Current();
    user.SetAdsCountToday(user.AdsCountToday() + 1);
    // The same progress number is the suffix of both analytics events and the log line, for
    // example watch2 at progress 2.
    const std::string watched = std::to_string(gift->CurProgress());
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("NewcommerAdsGift:watch" + watched);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("NewcommerAdsGift_watch" + watched);
    GameDebug::Log("AnalyticsLog", "NewcommerAdsGift:watch" + watched);
    if (refreshHud) refreshHud();
    // Comes after the unlock clip has been started, and brings the bar, the counter and the button
    // label up to the new progress.
    RefreshLocks();
}

void UIBeginnerAdsGift::ShowConfirmBoard() { SwapBoards("ImageBG", "ConfirmBoard"); }

void UIBeginnerAdsGift::HideConfirmBoard() { SwapBoards("ConfirmBoard", "ImageBG"); }

// Does nothing unless both boards exist, so a template without a confirm board keeps its main
// board on screen.
void UIBeginnerAdsGift::SwapBoards(const char* out, const char* in) {
    platform::Transform* leaving = Find(out, transform.get());
    platform::Transform* coming = Find(in, transform.get());
    if (leaving == nullptr || coming == nullptr) return;
    platform::SceneObject* comingObject = &coming->gameObject();
    platform::SceneObject* leavingObject = &leaving->gameObject();
    AgileManager::Mode2Agile* hide = AgileManager::Mode2("SubWindow_Hide_Common", leavingObject);
    hide->SetTimeScale(0.5f);
    // The incoming board is activated only once the outgoing one has finished hiding and is
    // switched off, so the two do not overlap. Its show animation starts after activation.
    hide->OnAllComplete([leavingObject, comingObject] {
        leavingObject->setActive(false);
        comingObject->setActive(true);
        AgileManager::Mode2("SubWindow_Show_Common", comingObject)->Play();
    });
    hide->Play();
}

}  // namespace tovanest
