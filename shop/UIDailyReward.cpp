/*
 * Offers one rewarded video for a fixed bundle plus a random booster. OnPreShow draws the booster
 * and shows its picture; OnClickAds passes that same booster to the ad's completion, and
 * OnAdsComplete books the bundle and opens the reveal. The completion is static, so the payout
 * does not depend on the window still being there.
 */
#include "shop/UIDailyReward.h"

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "player/CommonRewards.h"
#include "player/GameItemImages.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The limits are exclusive: 33 gives the rainbow, 34 and 66 the bomb, 67 the line. The range is
// not checked, so any integer yields a booster.
GameItem UIDailyReward::BoosterOf(int r) {
    if (r < 34) return GameItem::ItemPreGame_Rainbow;
    if (r < 67) return GameItem::ItemPreGame_Bomb;
    return GameItem::ItemPreGame_Line;
}

void UIDailyReward::OnCreate() {
    adsBtn = GetChildComponent<platform::Button>("CollectBtn");
    closeBtn = GetChildComponent<platform::Button>("AbandonBtn");
    rewardImg = GetChildComponent<platform::UiImage>("Gift1");
    m_effect = Find("Effect_UIStage_AdsBtn", transform.get());
    AddClickEvent(adsBtn.get(), [this] { OnClickAds(); });
    AddClickEvent(closeBtn.get(), [] { Close(); });
}

void UIDailyReward::OnPreShow() {
    // The test hook comes first, then the app's seeded source. With neither, r is 1, which always
    // draws the rainbow.
    const int r = random ? random(1, 100) : (App::Instance != nullptr ? App::Instance->Seed.next(1, 100) : 1);
    m_randomItem = BoosterOf(r);
    if (platform::UiImage* image = rewardImg.get()) AppExtensions::SetSprite(image, GameItemImages::GetPurchasedItemImg(m_randomItem));
    // Asked with tracking so that the offer's showing is counted; the answer is not used.
    if (const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) static_cast<void>(ads->IsActive(kPlacement, true));
    // Written at each showing, whether or not the video is then watched.
    DB::SetInt("LastPopDailyRewardStage", LocalUser::Current().AvailabeStage);
    if (m_effect != nullptr) m_effect->gameObject().setActive(true);
}

void UIDailyReward::OnPreHide() {
    if (m_effect != nullptr) m_effect->gameObject().setActive(false);
}

void UIDailyReward::OnClickAds() {
    // A player for whom IsNeedWatchAds is false gets no video and no reward from this button.
    if (!LocalUser::Current().IsNeedWatchAds()) return;
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    // The ad answers in a later frame; its completion holds nothing of the window.
    const GameItem booster = m_randomItem;
    ads->ShowAds(kPlacement, [booster] { OnAdsComplete(booster); });
}

void UIDailyReward::OnAdsComplete(GameItem booster) {
    CommonRewards bundle;
    // The booster named in the money entry is only a filler for the field; the type makes it
    // diamonds.
    bundle.commonReward = {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, kMoney, 0},
                           CommonReward{ResType::Item, GameItem::Item_AddOneHeart, 1, 0},
                           CommonReward{ResType::Item, booster, 1, 0}};
    LocalUser& user = LocalUser::Current();
    // The ad count, the day's mark and the payout go through one booking. If it reports failure,
    // the reveal is not opened.
    const bool stored = StoredBooking::Run("The daily video reward", [&] {
        user.SetAdsCountToday(user.AdsCountToday() + 1);
        DB::SetInt("GetDailyReward", 1);
        bundle.Accept(kPlacement);
    });
    if (!stored) return;
    if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->Show(GameRewardManager::WindowMode::Pop);
}

void UIDailyReward::Close() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
