#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "shop/PurchaseSetting.h"

namespace platform {
class Button;
class SceneObject;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The shop list, one class for its two hosts: the shop window UIShop (a short list: two packages,
// two diamond packs and a more-offers row that opens the rest) and the home screen's shop page
// (every row, and the only host of the daily gift's row). The offer rows are cloned once, from the
// catalogue of the moment the view is built; a refresh only places, shows, hides and fills them.
// Rows in order: remove ads (while ads are not removed), the battle-pass ticket (one package row
// less beside it), the daily gift at the top when it goes first this week, the packages, the
// diamond packs, more offers, and the daily gift at the end otherwise. An offer at its purchase
// limit is never shown.
class UIShopView {
public:
    enum class PopFrom : unsigned char { UIShop = 0, HUDShopBoard = 1 };
    using ButtonBinder = std::function<void(platform::Button*, std::function<void()>)>;

    // A diamond pack.
    struct CoinItem {
        PurchaseSetting::ShopItem shopItem;
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::Text> count;
        platform::Ref<platform::Text> price;
        platform::Ref<platform::SceneObject> doubleTag;
        platform::Ref<platform::Text> fakeDiamondCount;
        platform::Ref<platform::Button> btn;
        void Fill();
        void Hide();
    };

    // A package of 8 or 9 rewards.
    struct PackageItem {
        static constexpr int kSlots = 8;
        PurchaseSetting::ShopItem shopItem;
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::UiImage> bg;
        platform::Ref<platform::UiImage> bgNormal;
        platform::Ref<platform::UiImage> bgTimeLimit;
        platform::Ref<platform::UiImage> bgHeart;
        platform::Ref<platform::UiImage> diamondIcon;
        platform::Ref<platform::Text> name;
        platform::Ref<platform::Text> diamondCount;
        platform::Ref<platform::Text> priceText;
        std::array<platform::Ref<platform::SceneObject>, kSlots> item;
        std::array<platform::Ref<platform::UiImage>, kSlots> itemImage;
        std::array<platform::Ref<platform::Text>, kSlots> itemCount;
        platform::Ref<platform::Button> btn;
        void Fill();
        void SetTitle();
        void Hide();
        // Plays the row's clip "AniShopShow".
        void PlayShowAnim();
    };

    struct MoreOffersItem {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::Button> buttonExtra;
        void Show();
        void Hide();
    };

    struct BattlePassItem {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::Button> buttonGet;
        platform::Ref<platform::Text> textPrice;
        void Hide();
    };

    struct DailyGiftItem {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::UiImage> itemIcon;
        platform::Ref<platform::Text> itemCount;
        platform::Ref<platform::Button> buttonGet;
        platform::Ref<platform::SceneObject> claimed;
        platform::Ref<platform::Text> claimCountDown;
        platform::Ref<platform::SceneObject> effect;
        void Fill();
        void Update();
        void Hide();
    };

    UIShopView() = default;
    UIShopView(const UIShopView&) = delete;
    UIShopView& operator=(const UIShopView&) = delete;
    ~UIShopView();

    // Builds the rows inside the host's node `transform` (its "Content" and the row templates);
    // `addClick` binds a button through the host's click handling.
    void Init(PopFrom from, platform::Transform* transform, ButtonBinder addClick);
    // Orders, shows and fills the rows; `extraView` shows every row.
    void Refresh(bool extraView);
    // Per frame: the daily gift row's countdown.
    void Update();
    // Scrolls the list back to its top.
    void ResetContent();
    // Buys an offer; its completion grants the goods, raises the offer's counter and shows them.
    void OnBuyItem(const PurchaseSetting::ShopItem& shopItem);

    bool ShowsDailyGiftRow() const { return from == PopFrom::HUDShopBoard; }
    platform::Transform* Host() const { return transform.get(); }

    // The host's part of the daily gift: after a claim (the home page refreshes and marks the
    // visit), and whether the gift was claimed during this visit (read after a purchase).
    std::function<void()> onDailyGiftClaimed;
    std::function<bool()> dailyGiftConverted;

    // What the rows hold, for the host and for tests.
    const std::vector<std::unique_ptr<PackageItem>>& Packages() const { return packageItems; }
    const std::vector<std::unique_ptr<CoinItem>>& Coins() const { return coinItems; }
    const DailyGiftItem& DailyGift() const { return dailyGiftItem; }
    const BattlePassItem& BattlePass() const { return battlePassItem; }
    platform::Transform* Content() const { return content.get(); }

    PopFrom from = PopFrom::UIShop;

private:
    void ClaimDailyGift();
    void Place(platform::Transform* row, int& position);
    void Park(platform::Transform* row);
    void OnLanguageChange();

    platform::Ref<platform::Transform> transform;
    platform::Ref<platform::Transform> content;
    platform::Ref<platform::Transform> coinTemplate;
    platform::Ref<platform::Transform> package8Template;
    platform::Ref<platform::Transform> package9Template;
    platform::Ref<platform::Transform> moreOffersTemplate;
    platform::Ref<platform::Transform> battlePassTemplate;
    platform::Ref<platform::Transform> dailyGiftTemplate;
    std::vector<std::unique_ptr<PackageItem>> packageItems;
    std::vector<std::unique_ptr<CoinItem>> coinItems;
    MoreOffersItem moreOffersItem;
    BattlePassItem battlePassItem;
    DailyGiftItem dailyGiftItem;
    platform::Ref<platform::Transform> noAdsItem;
    ButtonBinder addClick;
    bool listening = false;
};

}  // namespace tovanest
