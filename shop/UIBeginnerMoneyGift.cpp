/*
 * Presents the current starter offer and starts its purchase. OnPreShow reads the offer from the
 * gift manager and lays out the discount, price and reward slots, using ShowReward for a slot's
 * contents and ScaleSlot for the later slots' size. It ends by forcing one OnUpdate, which
 * afterwards rewrites the countdown when the whole second changes. The buy button hands the
 * purchase to the manager and opens the reward reveal when the order completes.
 */
#include "shop/UIBeginnerMoneyGift.h"

#include <cmath>
#include <string>

#include "framework/app/AppExtensions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/PurchaseManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// The unlimited-time items and their pictures on a slot.
const char* InfiniteSprite(const CommonReward& reward) {
    // The type is tested first because gameItem holds some value even for a money reward, where it
    // means nothing.
    if (reward.type != ResType::Item) return nullptr;
    switch (reward.gameItem) {
        case GameItem::Item_InfiniteRainbow: return "c_flag_rainbow_1";
        case GameItem::Item_InfiniteHeart: return "heart";
        case GameItem::Item_InfiniteBomb: return "c_flag_bomb_big_1";
        case GameItem::Item_InfiniteLine: return "c_flag_bomb_1";
        case GameItem::Item_CollectDouble: return "c_flag_double";
        // Null sends ShowReward down its ordinary path, with the reward's own icon and count.
        default: return nullptr;
    }
}

// Told apart from the other unlimited items because it has its own time label and a smaller
// picture in the compact layout.
bool IsInfiniteHeart(const CommonReward& reward) { return reward.type == ResType::Item && reward.gameItem == GameItem::Item_InfiniteHeart; }

void SetShown(platform::Transform* node, bool shown) {
    if (node != nullptr) node->gameObject().setActive(shown);
}

platform::Text* TextOf(platform::Transform& slot, const char* name) { return UIWindow::GetChildComponent<platform::Text>(name, &slot); }

void SetText(platform::Transform& slot, const char* name, const std::string& text) {
    if (platform::Text* label = TextOf(slot, name)) label->setText(text);
}

}  // namespace

void UIBeginnerMoneyGift::OnCreate() {
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    // Neither this handler nor the completion captures the window: they reach the managers through
    // their instances and the home screen through the static refreshHud.
    AddClickEvent("Button_Money", [] {
        BeginnerMoneyGiftManager* gift = BeginnerMoneyGiftManager::Instance;
        if (gift == nullptr) return;
        gift->ClaimRewards([](PurchaseOrder::OrderState state) {
            // An order that ends in another state changes nothing here, and the window stays as it
            // was.
            if (state != PurchaseOrder::OrderState::Complete) return;
            if (refreshHud) refreshHud();
            if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->Show(GameRewardManager::WindowMode::Pop);
        });
    });
}

void UIBeginnerMoneyGift::OnPreShow() {
    BeginnerMoneyGiftManager* gift = BeginnerMoneyGiftManager::Instance;
    if (gift == nullptr) return;
    // Stamps the time at each showing, whichever way the window was opened.
    gift->SetLastGiftPopTime();
    const BeginnerGiftRewardsSettingData::RewardItem& offer = gift->GetCurReward();
    const int number = gift->GetCurGiftIndex();
    if (platform::Text* discount = GetChildComponent<platform::Text>("DiscountCount")) discount->setText(std::to_string(offer.discount) + "%");
    // Gift number 2 has its own background and badge; any other number uses the first set.
    const bool second = number == 2;
    SetShown(Find("MidBg_2", transform.get()), second);
    SetShown(Find("MidBg_1", transform.get()), !second);
    if (platform::UiImage* badge = GetChildComponent<platform::UiImage>("Discount")) AppExtensions::SetSprite(badge, second ? "sig_daze" : "sig_dazhe2");

    const std::string price = PurchaseManager::GetStorePurchaseString(offer.purchaseCode);
    // The node names run against the layout: "new" is shown for an offer with an old price and
    // goes with oldMoneyText and MoneyText, while "old" is shown for a single price, written to
    // newMoneyText.
    const bool crossedOut = offer.oldPrice > 0;
    SetShown(Find("new", transform.get()), crossedOut);
    SetShown(Find("old", transform.get()), !crossedOut);
    if (crossedOut) {
        if (platform::Text* old = GetChildComponent<platform::Text>("oldMoneyText")) old->setText(platform::format("{0}", offer.oldPrice) + "$");
        if (platform::Text* money = GetChildComponent<platform::Text>("MoneyText")) money->setText(price);
    } else if (platform::Text* plain = GetChildComponent<platform::Text>("newMoneyText")) {
        plain->setText(price);
    }

    const int count = static_cast<int>(offer.rewards.size());
    // Compact means that all the slots are in use: 8 rewards keep the wide spacing of 53, 9 get
    // 15. Rewards past the ninth get no slot.
    const bool compact = count >= kSlotCount;
    for (int k = 0; k < kSlotCount; ++k) {
        platform::Transform* slot = Find("RewardItem_" + std::to_string(k + 1), transform.get());
        if (slot == nullptr) continue;
        // Slots are switched both on and off, since an earlier showing may have had an offer with
        // a different number of rewards.
        const bool shown = k < count;
        slot->gameObject().setActive(shown);
        if (!shown) continue;
        const CommonReward& reward = offer.rewards[static_cast<size_t>(k)];
        ShowReward(*slot, reward);
        // Applies from the fifth slot on, and in the wide layout too, so that sizes left by a
        // compact offer are undone. It must follow ShowReward, which sets an unlimited item's
        // picture back to full scale.
        if (k >= 4) ScaleSlot(*slot, reward, compact);
    }
    if (platform::HorizontalLayoutGroup* row = GetChildComponent<platform::HorizontalLayoutGroup>("Reward_Hor1")) {
        row->setSpacing(compact ? kCompactSpacing : kWideSpacing);
    }
    // No countdown second has been written for this showing yet; without the reset, a value equal
    // to the last one shown would be skipped.
    m_shownSeconds = -1;
    OnUpdate();
}

// Fills one slot. Each branch sets the visibility of every label, both its own and the other
// kinds', because the slot may have held another kind of reward before.
void UIBeginnerMoneyGift::ShowReward(platform::Transform& slot, const CommonReward& reward) {
    platform::UiImage* picture = GetChildComponent<platform::UiImage>("Img_reward", &slot);
    if (const char* sprite = InfiniteSprite(reward)) {
        SetShown(Find("Txt_count", &slot), false);
        SetShown(Find("Txt_count_money", &slot), false);
        if (picture != nullptr) {
            AppExtensions::SetSprite(picture, sprite);
            picture->gameObject().transform().setLocalScale({1.0f, 1.0f, 1.0f});
        }
        // The unlimited heart hides the infinity mark and writes its time to its own label; the
        // other unlimited items show the mark and share Txt_infinitecount.
        const bool heart = IsInfiniteHeart(reward);
        SetShown(Find("Image_infinite", &slot), !heart);
        SetShown(Find("Txt_infinitecount", &slot), !heart);
        SetShown(Find("Txt_count_InfiniteHeart", &slot), heart);
        SetText(slot, heart ? "Txt_count_InfiniteHeart" : "Txt_infinitecount", reward.GetCountStr());
        return;
    }
    SetShown(Find("Image_infinite", &slot), false);
    SetShown(Find("Txt_infinitecount", &slot), false);
    SetShown(Find("Txt_count_InfiniteHeart", &slot), false);
    if (picture != nullptr) AppExtensions::SetSprite(picture, reward.GetIconStr(false));
    // Diamonds have a separate count label, and exactly one of the two count labels is visible.
    const bool diamonds = reward.type == ResType::Money;
    SetShown(Find("Txt_count_money", &slot), diamonds);
    SetShown(Find("Txt_count", &slot), !diamonds);
    SetText(slot, diamonds ? "Txt_count_money" : "Txt_count", reward.GetCountStr());
}

void UIBeginnerMoneyGift::ScaleSlot(platform::Transform& slot, const CommonReward& reward, bool compact) {
    if (platform::Transform* picture = Find("Img_reward", &slot)) {
        // In the compact layout an unlimited heart shrinks to 0.75 and any other picture to 0.9;
        // in the wide one all return to 1.
        const float scale = compact ? (IsInfiniteHeart(reward) ? 0.75f : 0.9f) : 1.0f;
        picture->setLocalScale({scale, scale, 1.0f});
    }
    // The plus sign moves with the spacing, 19 units closer to the slot when compact.
    if (platform::Transform* plus = Find("Img_add", &slot)) plus->setAnchoredPosition({compact ? -140.0f : -159.0f, -5.7f});
}

// Compares whole seconds: 59.9 and 59.2 seconds left both floor to 59, so the label is looked up
// and written once for the two.
void UIBeginnerMoneyGift::OnUpdate() {
    const BeginnerMoneyGiftManager* gift = BeginnerMoneyGiftManager::Instance;
    if (gift == nullptr) return;
    // The text changes once a second at most: it is only written then.
    const int64_t seconds = static_cast<int64_t>(std::floor(gift->TimeLeft().totalSeconds()));
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    if (platform::Text* time = GetChildComponent<platform::Text>("Text_Time")) time->setText(gift->GetCdStr());
}

void UIBeginnerMoneyGift::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
