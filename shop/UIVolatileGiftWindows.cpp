// The two timed gift windows: the package window and the first-day gift window. Each reads the
// current package again when it shows.

#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/CountDownManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "shop/PurchaseManager.h"
#include "shop/PurchaseSetting.h"
#include "shop/UIFirstDayGift.h"
#include "shop/UIVolatileGift.h"
#include "shop/VolatileGiftManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

void ClosePop() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// OnCreate's lookups can come back null, so this helper and SetText skip a missing node and the
// rest of the window still gets filled.
void SetActive(platform::Transform* node, bool active) {
    if (node != nullptr) node->gameObject().setActive(active);
}

void SetText(platform::Text* text, const std::string& value) {
    if (text != nullptr) text->setText(value);
}

// A null parent gives null without a search, so lookups can be chained: when a bag is not found,
// its button, price, icons and counts all end up null, and the fill code skips them.
template <class T>
T* Under(platform::Transform* parent, std::string_view name) {
    return parent ? UIWindow::GetChildComponent<T>(name, parent) : nullptr;
}

// The catalogue product of the gift's price; none (logged by the caller's price text) without one.
const PurchaseSetting::PurchaseItem* Product(const GiftItem& gift) {
    return PurchaseSetting::Instance().GetPurchaseItemByPrice(gift.price);
}

// The gift holds only a price; the store's text is asked for by the code of the catalogue product
// at that price. Without such a product the label is empty.
std::string PriceText(const GiftItem& gift) {
    const PurchaseSetting::PurchaseItem* product = Product(gift);
    return product ? PurchaseManager::GetStorePurchaseString(product->code) : std::string();
}

void Buy(const GiftItem& gift, const char* source) {
    if (VolatileGiftManager* manager = VolatileGiftManager::Instance) manager->BuyGift(gift, source);
}

}  // namespace

// ---- UIVolatileGift ----

void UIVolatileGift::OnCreate() {
    textTitle = GetChildComponent<platform::Text>("TextTitle");
    buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    bag1 = Find("GiftBag1", transform.get());
    bag2 = Find("GiftBag2", transform.get());
    // Binds one bag by writing through references to the members, so both bags must use the same
    // node names and differ only in the root that is searched.
    auto bindBag = [](platform::Transform* bag, platform::Button*& buy, platform::Text*& price, platform::Text*& discount,
                      std::array<platform::UiImage*, kSlots>& icons, std::array<platform::Text*, kSlots>& counts) {
        buy = Under<platform::Button>(bag, "ButtonBuy");
        // The price label sits below the buy button rather than directly below the bag, so the
        // button has to be found first.
        price = buy ? Under<platform::Text>(&buy->transform(), "TextPrice") : nullptr;
        discount = Under<platform::Text>(bag, "TextDiscount");
        for (int i = 0; i < kSlots; ++i) {
            // Nodes count from one and the arrays from zero: index 0 is "Item1" and index 6 is
            // "Item7". The icon is a component of the slot itself, while the count is looked up
            // below it.
            platform::Transform* slot = bag ? Find("Item" + std::to_string(i + 1), bag) : nullptr;
            icons[static_cast<size_t>(i)] = slot ? slot->gameObject().getComponent<platform::UiImage>() : nullptr;
            counts[static_cast<size_t>(i)] = Under<platform::Text>(slot, "TextCount");
        }
    };
    bindBag(bag1, buttonBuy1, textPrice1, textDiscount1, icons1, counts1);
    bindBag(bag2, buttonBuy2, textPrice2, textDiscount2, icons2, counts2);
    AddClickEvent(buttonClose, [this] { OnBackKey(); });
    // The handler reads the member at the moment of the click, so it sells the gift that the
    // latest Refresh copied there.
    AddClickEvent(buttonBuy1, [this] { Buy(giftItem1, "VolatileGift"); });
    AddClickEvent(buttonBuy2, [this] { Buy(giftItem2, "VolatileGift"); });
}

void UIVolatileGift::OnPreShow() {
    Refresh();
    SetActive(Find("RemoveAdsFlag", transform.get()), LocalUser::Current().RemoveADS == 0);
}

// Without a current package this returns before it touches any label, so the window keeps what it
// showed before.
void UIVolatileGift::Refresh() {
    const VolatileGiftManager* manager = VolatileGiftManager::Instance;
    const PackageItem* package = manager ? manager->GetCurrentPackage() : nullptr;
    if (package == nullptr) return;
    const bool blank = package->name.find_first_not_of(" \t\r\n") == std::string::npos;
    SetText(textTitle, blank ? std::string() : LocalizationManager::GetLocalizationStr(package->name));
    // The gifts are copied because the buy handlers use them later, when the package pointer may
    // have changed. GetPackageWindow turns away packages of fewer than two gifts, which would
    // leave the second bag without new content.
    if (!package->gifts.empty()) giftItem1 = package->gifts[0];
    if (package->gifts.size() > 1) giftItem2 = package->gifts[1];
    auto fill = [manager](const GiftItem& gift, platform::Button* buy, platform::Text* price, platform::Text* discount,
                          const std::array<platform::UiImage*, kSlots>& icons, const std::array<platform::Text*, kSlots>& counts) {
        // The stored discount counts in tenths: 5 becomes 50 in this label.
        SetText(discount, platform::format("{0}", gift.discount * 10.0f) + "% OFF");
        // Stock is asked from the stored purchase count at each refresh, and this one answer
        // drives the price text, the button's state and its sprite, so the three agree.
        const bool onSale = manager->CanPurchaseGift(gift);
        SetText(price, onSale ? PriceText(gift) : LocalizationManager::GetLocalizationStr("UI_FestivalPack_Soldout"));
        if (buy != nullptr) {
            buy->setInteractable(onSale);
            if (auto* face = buy->gameObject().getComponent<platform::UiImage>()) AppExtensions::SetSprite(face, onSale ? "c_btn_shop" : "c_btn_red");
        }
        for (size_t i = 0; i < icons.size(); ++i) {
            // With three rewards, slots 0 to 2 are shown and 3 to 6 hidden. A hidden slot must
            // leave the loop before rewards[i] is read, since that index is past the end; rewards
            // after the seventh get no slot.
            const bool shown = i < gift.rewards.size();
            if (icons[i] == nullptr) continue;
            icons[i]->gameObject().setActive(shown);
            if (!shown) continue;
            AppExtensions::SetSprite(icons[i], gift.rewards[i].GetIconStr(false));
            SetText(counts[i], gift.rewards[i].GetCountStr());
        }
    };
    fill(giftItem1, buttonBuy1, textPrice1, textDiscount1, icons1, counts1);
    fill(giftItem2, buttonBuy2, textPrice2, textDiscount2, icons2, counts2);
}

void UIVolatileGift::OnBackKey() { ClosePop(); }

// ---- UIFirstDayGift ----

void UIFirstDayGift::OnCreate() {
    tip = GetChildComponent<platform::Text>("Tip");
    buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    transUserA = Find("FirstDayBG1", transform.get());
    transUserB = Find("FirstDayBG2", transform.get());
    time = GetChildComponent<platform::Text>("Time");
    m_firstDayType1 = GetChildComponent<platform::Button>("FirstDayGitrBuy1");
    m_firstDayType2_1 = GetChildComponent<platform::Button>("FirstDayGitrBuy2_1");
    m_firstDayType2_2 = GetChildComponent<platform::Button>("FirstDayGitrBuy2_2");
    AddClickEvent(buttonClose, [this] { OnBackKey(); });
    // The first two buttons sell the same gift and differ only in the source. The manager's
    // IsFirstDaySource compares these exact strings to end the offer after a purchase, so a
    // renamed source must be changed there too.
    AddClickEvent(m_firstDayType1, [this] { Buy(giftItems[0], "FirstDayGiftA"); });
    AddClickEvent(m_firstDayType2_1, [this] { Buy(giftItems[0], "FirstDayGiftB"); });
    AddClickEvent(m_firstDayType2_2, [this] { Buy(giftItems[1], "FirstDayGiftB"); });
}

void UIFirstDayGift::OnPreShow() {
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    // The flag is hidden only when an adapter exists and reports the pop-up ads as removed;
    // without an adapter it stays visible.
    SetActive(Find("RemoveAdsFlag", transform.get()), !(ads && ads->RemovedPopAds()));
    const VolatileGiftManager* manager = VolatileGiftManager::Instance;
    const PackageItem* package = manager ? manager->GetCurrentPackage() : nullptr;
    if (package == nullptr) return;
    // Bounded by both sizes, so a package with fewer gifts than the window holds leaves the
    // remaining entries as they were.
    for (size_t i = 0; i < giftItems.size() && i < package->gifts.size(); ++i) giftItems[i] = package->gifts[i];
    SetActive(transUserA, true);
    SetActive(transUserB, false);
    platform::Transform* buy = m_firstDayType1 ? &m_firstDayType1->transform() : nullptr;
    const PurchaseSetting::PurchaseItem* product = Product(giftItems[0]);
    SetText(Under<platform::Text>(buy, "TextPriceNew"), product ? PurchaseManager::GetStorePurchaseString(product->code) : std::string());
    // The same tenths as in the package window, here turned into a fraction: 5 is passed as 0.5.
    SetText(Under<platform::Text>(buy, "TextPriceOld"),
            product ? PurchaseManager::GetStoreBeforeDiscountString(product->code, giftItems[0].discount / 10.0f) : std::string());
    SetText(tip, LocalizationManager::GetLocalizationStr("UIFirstDayGift_Tip1"));
    // Fills the clock at once, so the window does not open with an old time text.
    OnUpdate();
}

void UIFirstDayGift::OnUpdate() {
    const CountDownManager* countDowns = CountDownManager::Instance;
    // The name and the clock type have to match those the manager starts the countdown with, or
    // its time would not be found here.
    SetText(time, countDowns ? countDowns->GetCountDownStr(VolatileGiftManager::kFirstDayCountDown, CountDownManager::CountDownType::Local)
                             : "00:00:00");
}

void UIFirstDayGift::OnBackKey() { ClosePop(); }

}  // namespace tovanest
