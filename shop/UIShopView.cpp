/*
 * Builds the shop's rows once and then arranges them again on each refresh. Init finds the fixed
 * rows, clones a template for each offer it accepts and binds the buttons. Refresh decides which
 * rows show, moves those into the scroll content in order and parks the rest under the view's
 * root, so it needs Init to have run first. A purchase runs from a row's button through
 * PurchaseManager to a callback that grants the rewards and keeps no hold on the view.
 */
#include "shop/UIShopView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/anim/Animation.h"
#include "platform/render/Material.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/StoredBooking.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/UIShopViewBattlePass.h"
#include "shop/UIShopViewCalls.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindow.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UIShopView";

// An empty text counts as blank too, since all_of is true for an empty range. The span from '\t'
// to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Accepts a null root, so lookups can be chained: a part missing from the template gives null
// here, an empty Ref in the row and a skipped call in the setters.
platform::Transform* FindIn(platform::Transform* root, std::string_view name) {
    return root != nullptr ? UIWindow::Find(name, root) : nullptr;
}

template <class T>
platform::Ref<T> ComponentIn(platform::Transform* root, std::string_view name) {
    return platform::Ref<T>(root != nullptr ? UIWindow::GetChildComponent<T>(name, root) : nullptr);
}

platform::Ref<platform::SceneObject> ObjectIn(platform::Transform* root, std::string_view name) {
    platform::Transform* found = FindIn(root, name);
    return platform::Ref<platform::SceneObject>(found ? &found->gameObject() : nullptr);
}

// The price text "Text" under the row's "BuyBtn".
platform::Ref<platform::Text> PriceIn(platform::Transform* row) {
    // The search starts at the button and not at the row, so another node named "Text" elsewhere
    // in the row cannot be taken for the price.
    return ComponentIn<platform::Text>(FindIn(row, "BuyBtn"), "Text");
}

void SetActive(platform::SceneObject* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

void SetActive(platform::Transform* row, bool active) {
    if (row != nullptr) row->gameObject().setActive(active);
}

template <class T>
void SetText(const platform::Ref<T>& label, const std::string& text) {
    if (T* l = label.get()) l->setText(text);
}

template <class T>
void SetActive(const platform::Ref<T>& component, bool active) {
    if (T* c = component.get()) c->gameObject().setActive(active);
}

void SetSprite(const platform::Ref<platform::UiImage>& image, const std::string& sprite) {
    if (platform::UiImage* i = image.get()) AppExtensions::SetSprite(i, sprite);
}

bool AdsRemoved() {
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    return ads != nullptr && ads->RemovedPopAds();
}

// Both arguments are localization keys, not finished texts. If there is no box to show, the tips
// key goes to the log, so the failed purchase still leaves a trace.
void ShowFailBox(const char* title, const char* tips) {
    UIWindowManager* windows = UIWindowManager::Instance;
    UIMessageBox* box = windows ? windows->Get<UIMessageBox>() : nullptr;
    if (box == nullptr) {
        GameDebug::LogError(kTag, std::string(tips) + ": no message box to show it");
        return;
    }
    box->SetTitle(LocalizationManager::GetLocalizationStr(title))
        .SetTips(LocalizationManager::GetLocalizationStr(tips))
        .SetCenterButton(nullptr)
        .ShowMessage();
}

}  // namespace

// ---- rows ----

void UIShopView::CoinItem::Fill() {
    const std::vector<CommonReward>& rewards = shopItem.contents.commonReward;
    // The first reward alone sets the amount shown; an offer without rewards shows 0. When the
    // item pays double, a single count of 100 puts 200 in the main label and 100 in the second
    // one, which is hidden otherwise.
    const int single = rewards.empty() ? 0 : rewards.front().count;
    const bool doubled = PurchaseManager::IsDoubleItem(shopItem.shopItemId);
    SetActive(doubleTag.get(), doubled);
    SetActive(fakeDiamondCount, doubled);
    SetText(count, std::to_string(doubled ? single * 2 : single));
    if (doubled) SetText(fakeDiamondCount, std::to_string(single));
    SetText(price, PurchaseManager::GetStorePurchaseString(shopItem.purchaseCode));
}

void UIShopView::CoinItem::Hide() { SetActive(transform.get(), false); }

void UIShopView::PackageItem::Fill() {
    // One test picks the whole style, so the outer board and its three inner boards stay matched.
    // A bgType other than 1 gets the second board's look.
    const bool second = shopItem.bgType == 1;
    SetSprite(bg, second ? "c_shop_board3" : "c_shop_board2");
    const std::string inner = second ? "c_shop_board3_bg_1" : "c_shop_board2_bg_1";
    SetSprite(bgNormal, inner);
    SetSprite(bgTimeLimit, inner);
    SetSprite(bgHeart, inner);
    SetText(priceText, PurchaseManager::GetStorePurchaseString(shopItem.purchaseCode));
    // Money goes to the diamond label and uses up no slot; coins and items take the slots in the
    // order they are listed. The slots start hidden and this shows those it fills, so the result
    // stays right on later calls because the row's offer does not change.
    size_t slot = 0;
    for (const CommonReward& reward : shopItem.contents.commonReward) {
        if (reward.type == ResType::Money) {
            SetText(diamondCount, std::to_string(reward.count));
        } else if (reward.type == ResType::Coin || reward.type == ResType::Item) {
            // Goes on instead of stopping when the slots are full, because a money reward may
            // still follow in the list and has its own label.
            if (slot >= item.size()) continue;
            SetActive(item[slot].get(), true);
            SetSprite(itemImage[slot], reward.GetIconStr(true));
            SetText(itemCount[slot], reward.GetCountStr());
            ++slot;
        }
    }
    // An offer without a head image keeps the template's.
    if (!shopItem.headImgResName.empty()) SetSprite(diamondIcon, shopItem.headImgResName);
    SetTitle();
}

void UIShopView::PackageItem::SetTitle() {
    SetText(name, shopItem.GetItemName());
    // The first edition's titles carry a shadow in the colour of the row's style, in the
    // language's own font.
    const AppSkin* skin = App::Skin();
    platform::Text* title = name.get();
    // No skin counts as the first edition. Under another skin the title's text is set and its
    // material is left alone.
    if (title == nullptr || (skin != nullptr && !AppSkin::op_Equality(skin, &AppSkin::Solvane()))) return;
    const std::string material =
        LocalizationManager::GetLanguageFont() + (shopItem.bgType == 1 ? "-shadow_purple" : "-shadow_blue");
    // A font without such a material keeps the one the title already has.
    if (platform::Ref<platform::Material> found = GameBundleManager::GetAsset<platform::Material>(material)) title->setMaterial(found);
}

void UIShopView::PackageItem::Hide() { SetActive(transform.get(), false); }

void UIShopView::PackageItem::PlayShowAnim() {
    platform::Transform* row = transform.get();
    platform::Animation* clip = row ? row->gameObject().getComponent<platform::Animation>() : nullptr;
    if (clip != nullptr) clip->play("AniShopShow");
}

void UIShopView::MoreOffersItem::Show() { SetActive(transform.get(), true); }
void UIShopView::MoreOffersItem::Hide() { SetActive(transform.get(), false); }
void UIShopView::BattlePassItem::Hide() { SetActive(transform.get(), false); }

void UIShopView::DailyGiftItem::Fill() {
    // The row is shown before the manager is checked, so without a manager it appears with the
    // template's own contents.
    SetActive(transform.get(), true);
    const ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance;
    if (gift == nullptr) return;
    const CommonReward reward = gift->GetReward();
    SetSprite(itemIcon, reward.GetIconStr(true));
    SetText(itemCount, reward.GetCountStr());
    // One flag drives the mark, the button and the effect, so the row offers the gift or shows it
    // as taken, but not both. ClaimDailyGift calls this again right after claiming to switch them.
    const bool taken = gift->ClaimedToday();
    SetActive(claimed.get(), taken);
    SetActive(buttonGet, !taken);
    SetActive(effect.get(), !taken);
}

void UIShopView::DailyGiftItem::Update() {
    platform::Transform* row = transform.get();
    ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance;
    // A parked row is inactive, so its countdown text is not rewritten every frame while it is out
    // of sight.
    if (row == nullptr || gift == nullptr || !row->gameObject().activeInHierarchy()) return;
    SetText(claimCountDown, gift->GetClaimTimeStr());
}

void UIShopView::DailyGiftItem::Hide() { SetActive(transform.get(), false); }

// ---- the view ----

UIShopView::~UIShopView() {
    // The listener exists only if Init made package rows. It is removed with the same object and
    // method it was added with; left in place, a later language change would call into a destroyed
    // view.
    if (listening) {
        MessageCenter::Instance().RemoveListener(MessageName::ON_LANGUAGE_CHANGE,
                                                 MessageCenter::MessageNoParam::Bind(this, &UIShopView::OnLanguageChange));
    }
    UIShopViewCalls::Forget(this);
}

// Call this once for a view: the cloned rows are appended to the lists, so a second call would add
// every offer again. The rows stay hidden until Refresh places them.
void UIShopView::Init(PopFrom popFrom, platform::Transform* root, ButtonBinder binder) {
    ++UIShopViewCalls::Of(this).InitCount;
    from = popFrom;
    transform = platform::Ref<platform::Transform>(root);
    // Stored before the null check and before `bind` below, which reads it for every button.
    addClick = std::move(binder);
    if (root == nullptr) {
        GameDebug::LogError(kTag, "the shop list has no node to live in; it stays empty");
        return;
    }
    // A button missing from the template is passed over, and without a binder the rows still show
    // but their taps do nothing.
    auto bind = [this](const platform::Ref<platform::Button>& button, std::function<void()> action) {
        if (button && addClick) addClick(button.get(), std::move(action));
    };
    content = platform::Ref<platform::Transform>(FindIn(root, "Content"));
    coinTemplate = platform::Ref<platform::Transform>(FindIn(root, "CoinItem"));
    package8Template = platform::Ref<platform::Transform>(FindIn(root, "PackageItem1"));
    package9Template = platform::Ref<platform::Transform>(FindIn(root, "PackageItem2"));
    if (!content) GameDebug::LogError(kTag, "the shop list has no \"Content\"; no row is shown");

    moreOffersTemplate = platform::Ref<platform::Transform>(FindIn(root, "MoreOffersItem"));
    moreOffersItem.transform = moreOffersTemplate;
    moreOffersItem.buttonExtra = ComponentIn<platform::Button>(moreOffersTemplate.get(), "BtnMoreOffers");
    moreOffersItem.Hide();
    // The extended list is the same Refresh with its limits lifted, and that refresh also parks
    // this row.
    bind(moreOffersItem.buttonExtra, [this] { Refresh(true); });

    battlePassTemplate = platform::Ref<platform::Transform>(FindIn(root, "BattlePassItem"));
    battlePassItem.transform = battlePassTemplate;
    battlePassItem.buttonGet = ComponentIn<platform::Button>(battlePassTemplate.get(), "BuyBtn");
    battlePassItem.textPrice = ComponentIn<platform::Text>(battlePassTemplate.get(), "Cost");
    battlePassItem.Hide();
    bind(battlePassItem.buttonGet, [] {
        // The hook is looked up at the tap, not here, so it may be set after the shop has been
        // built.
        if (UIShopViewBattlePass::openTicket) UIShopViewBattlePass::openTicket();
    });

    dailyGiftTemplate = platform::Ref<platform::Transform>(FindIn(root, "DailyGiftItem"));
    platform::Transform* gift = dailyGiftTemplate.get();
    dailyGiftItem.transform = dailyGiftTemplate;
    dailyGiftItem.itemIcon = ComponentIn<platform::UiImage>(gift, "Item");
    dailyGiftItem.itemCount = ComponentIn<platform::Text>(gift, "Count");
    dailyGiftItem.buttonGet = ComponentIn<platform::Button>(gift, "GetBtn");
    dailyGiftItem.claimed = ObjectIn(gift, "Claimed");
    dailyGiftItem.claimCountDown = ComponentIn<platform::Text>(gift, "ClaimCountDown");
    dailyGiftItem.effect = ObjectIn(gift, "UIEffect_ShopView_DailyGiftItem");
    dailyGiftItem.Hide();
    bind(dailyGiftItem.buttonGet, [this] { ClaimDailyGift(); });

    noAdsItem = platform::Ref<platform::Transform>(FindIn(root, "RemoveAds"));

    const PurchaseSetting& catalogue = PurchaseSetting::Instance();
    for (const PurchaseSetting::ShopItem& offer : catalogue.ShopItems) {
        // Gift offers and those with order 0 get no row. The next line also drops an offer whose
        // id has no purchase entry.
        if (offer.packageType == PurchaseSetting::PackageType::Gift || offer.order == 0) continue;
        if (catalogue.GetPurchaseItem(offer.shopItemId) == nullptr) continue;
        if (offer.packageType == PurchaseSetting::PackageType::None) {
            platform::Transform* templ = coinTemplate.get();
            if (templ == nullptr || templ->parent() == nullptr) continue;
            // The clone starts inactive under the template's parent. Refresh later moves it into
            // the list or parks it, so this first place does not decide where it appears.
            platform::SceneObject& clone = platform::instantiate(templ->gameObject(), templ->parent());
            clone.setActive(false);
            auto row = std::make_unique<CoinItem>();
            platform::Transform* t = &clone.transform();
            // The row holds its own copy of the offer, and the click handler below refers to that
            // copy. The row is allocated on its own, so its address stays the same while the
            // vector grows; storing rows by value would leave the handlers with dangling
            // references.
            row->shopItem = offer;
            row->transform = platform::Ref<platform::Transform>(t);
            row->count = ComponentIn<platform::Text>(t, "DiamondCount");
            row->price = PriceIn(t);
            row->doubleTag = ObjectIn(t, "DiscountTag");
            row->fakeDiamondCount = ComponentIn<platform::Text>(t, "FakeDiamondCount");
            row->btn = ComponentIn<platform::Button>(t, "BuyBtn");
            const PurchaseSetting::ShopItem& kept = row->shopItem;
            bind(row->btn, [this, &kept] { OnBuyItem(kept); });
            coinItems.push_back(std::move(row));
            continue;
        }
        const size_t rewards = offer.contents.commonReward.size();
        // The number of rewards selects the layout: 8 takes "PackageItem1", and any other count
        // takes "PackageItem2". An offer with 7 is therefore logged and still gets a row, in the
        // layout meant for 9.
        if (rewards != 8 && rewards != 9) GameDebug::LogError(kTag, "商店礼包配置错误：" + std::to_string(offer.shopItemId));
        platform::Transform* templ = rewards == 8 ? package8Template.get() : package9Template.get();
        if (templ == nullptr || templ->parent() == nullptr) continue;
        platform::SceneObject& clone = platform::instantiate(templ->gameObject(), templ->parent());
        clone.setActive(false);
        auto row = std::make_unique<PackageItem>();
        platform::Transform* t = &clone.transform();
        row->shopItem = offer;
        row->transform = platform::Ref<platform::Transform>(t);
        row->bg = ComponentIn<platform::UiImage>(t, "Bg");
        row->bgNormal = ComponentIn<platform::UiImage>(t, "BgNormal");
        row->bgTimeLimit = ComponentIn<platform::UiImage>(t, "BgTimeLimit");
        row->bgHeart = ComponentIn<platform::UiImage>(t, "BgHeart");
        row->diamondIcon = ComponentIn<platform::UiImage>(t, "DiamondIcon");
        row->name = ComponentIn<platform::Text>(t, "Title");
        row->diamondCount = ComponentIn<platform::Text>(t, "DiamondCount");
        row->priceText = PriceIn(t);
        for (int i = 0; i < PackageItem::kSlots; ++i) {
            // Slot nodes are named from 1 while the arrays count from 0, so "Item1" fills index 0.
            // Each slot is hidden here, because Fill shows slots but does not hide any.
            platform::Transform* slot = FindIn(t, "Item" + std::to_string(i + 1));
            row->item[static_cast<size_t>(i)] = platform::Ref<platform::SceneObject>(slot ? &slot->gameObject() : nullptr);
            row->itemImage[static_cast<size_t>(i)] = ComponentIn<platform::UiImage>(slot, "Img");
            row->itemCount[static_cast<size_t>(i)] = ComponentIn<platform::Text>(slot, "Count");
            SetActive(slot, false);
        }
        row->btn = ComponentIn<platform::Button>(t, "BuyBtn");
        const PurchaseSetting::ShopItem& kept = row->shopItem;
        bind(row->btn, [this, &kept] { OnBuyItem(kept); });
        packageItems.push_back(std::move(row));
    }
    // Hidden after the cloning, and Refresh does not place these three. The other templates
    // differ: they are the rows themselves, and Refresh shows them directly.
    SetActive(coinTemplate.get(), false);
    SetActive(package8Template.get(), false);
    SetActive(package9Template.get(), false);
    // Only package rows have a title that follows the language, so without any there is nothing to
    // listen for.
    if (!packageItems.empty()) {
        MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE,
                                              MessageCenter::MessageNoParam::Bind(this, &UIShopView::OnLanguageChange));
        listening = true;
    }
}

void UIShopView::OnLanguageChange() {
    // Parked rows are renewed as well. Only the title changes; the prices and counts stay as the
    // last Refresh filled them.
    for (const std::unique_ptr<PackageItem>& row : packageItems) row->SetTitle();
}

// Puts a row at the next index and shows it. The position moves on only when a row was really
// placed, so a missing row leaves no gap: if the first row is null, the next one still gets index
// 0.
void UIShopView::Place(platform::Transform* row, int& position) {
    platform::Transform* list = content.get();
    if (row == nullptr || list == nullptr) return;
    if (row->parent() != list) row->setParent(list, false);
    row->setSiblingIndex(position++);
    row->gameObject().setActive(true);
}

// Hides a row and also takes it out of the list, so that the children left in the content are the
// placed rows and their indexes run on without hidden ones in between. Place brings it back when
// it is wanted again.
void UIShopView::Park(platform::Transform* row) {
    platform::Transform* root = transform.get();
    if (row == nullptr || root == nullptr) return;
    if (row->parent() != root) row->setParent(root, false);
    row->gameObject().setActive(false);
}

// Lays out the list from top to bottom, with `position` carried from row to row. The order of the
// blocks below is the order on screen, so moving one of them moves its rows. Each row is either
// placed or parked, which clears what an earlier call left behind.
void UIShopView::Refresh(bool extraView) {
    ++UIShopViewCalls::Of(this).RefreshCount;
    // A missing purchase source is logged under the name of the opener, and the list is still
    // built.
    if (Blank(GlobalVars::PurchaseSource)) {
        GameDebug::LogError(from == PopFrom::UIShop ? "UIShop" : "HUDShopBoard", "没有设置购买来源!");
    }
    if (!transform || !content) return;
    int position = 0;

    if (AdsRemoved()) Park(noAdsItem.get());
    else Place(noAdsItem.get(), position);

    // Counts the package places used in the short list, the battle pass included. With the pass on
    // sale one package offer can follow it; without the pass two can.
    int packages = 0;
    if (UIShopViewBattlePass::OnSale()) {
        Place(battlePassItem.transform.get(), position);
        const PurchaseSetting::ShopItem* ticket = UIShopViewBattlePass::shopItem ? UIShopViewBattlePass::shopItem() : nullptr;
        SetText(battlePassItem.textPrice, ticket ? PurchaseManager::GetStorePurchaseString(ticket->purchaseCode) : std::string());
        ++packages;
    } else {
        Park(battlePassItem.transform.get());
    }

    const ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance;
    // The daily gift belongs to the home screen's board, so the shop window parks it even while
    // the gift is active.
    const bool giftShown = gift != nullptr && gift->IsActive() && from == PopFrom::HUDShopBoard;
    const bool giftFirst = giftShown && gift->PopGiftItemFirst();
    // A gift that is shown but does not come first is neither placed nor parked here; it gets its
    // place after the other rows, at the end of the list.
    if (!giftShown) {
        Park(dailyGiftItem.transform.get());
    } else if (giftFirst) {
        Place(dailyGiftItem.transform.get(), position);
        dailyGiftItem.Fill();
    }

    for (const std::unique_ptr<PackageItem>& row : packageItems) {
        // An offer stopped by its limit is parked without using a place. With offers A, B and C
        // and A at its limit, the short list shows B and C. The extended list drops the count but
        // still leaves A out.
        if ((extraView || packages < 2) && !row->shopItem.LimitCheck()) {
            Place(row->transform.get(), position);
            row->Fill();
            ++packages;
        } else {
            Park(row->transform.get());
        }
    }
    // Diamond rows have a count of their own, so the short list can hold two of them however many
    // packages came before.
    int coins = 0;
    for (const std::unique_ptr<CoinItem>& row : coinItems) {
        if ((extraView || coins < 2) && !row->shopItem.LimitCheck()) {
            Place(row->transform.get(), position);
            row->Fill();
            ++coins;
        } else {
            Park(row->transform.get());
        }
    }
    if (extraView) Park(moreOffersItem.transform.get());
    else Place(moreOffersItem.transform.get(), position);

    if (giftShown && !giftFirst) {
        Place(dailyGiftItem.transform.get(), position);
        dailyGiftItem.Fill();
    }

    platform::Transform* list = content.get();
    // The layout has to be rebuilt first, because the group's preferred height depends on the rows
    // just moved. The content then takes that height, so the scroll range fits the rows shown, and
    // its width is kept.
    platform::Layout::rebuildImmediate(*list);
    if (const platform::LayoutGroup* group = list->gameObject().getComponent<platform::LayoutGroup>()) {
        list->setSizeDelta({list->sizeDelta().x, group->preferredHeight()});
    }
}

void UIShopView::Update() {
    ++UIShopViewCalls::Of(this).UpdateCount;
    dailyGiftItem.Update();
}

void UIShopView::ResetContent() {
    ++UIShopViewCalls::Of(this).ResetContentCount;
    platform::Transform* list = content.get();
    // The scroll view is reached upward from the content, through the viewport to its parent. If
    // the nodes are nested in another way, nothing is scrolled.
    platform::Transform* viewport = list ? list->parent() : nullptr;
    platform::Transform* scroll = viewport ? viewport->parent() : nullptr;
    platform::ScrollRect* rect = scroll ? scroll->gameObject().getComponent<platform::ScrollRect>() : nullptr;
    if (rect == nullptr) return;
    // The speed is cleared first, as a list still gliding would drift away from the position set
    // next, where 1 is the top.
    rect->setVelocity({0.0f, 0.0f});
    rect->setVerticalNormalizedPosition(1.0f);
}

void UIShopView::ClaimDailyGift() {
    ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance;
    // The claimed state is checked again at the tap, so a second tap on the same day grants
    // nothing.
    if (gift == nullptr || gift->ClaimedToday()) return;
    gift->ClaimReward();
    dailyGiftItem.Fill();
    // Runs once the gift is booked and the row redrawn, so the listener finds the claimed state in
    // place.
    if (onDailyGiftClaimed) onDailyGiftClaimed();
    GameRewardManager* rewards = GameRewardManager::Instance;
    platform::UiImage* icon = dailyGiftItem.itemIcon.get();
    // The reveal is handed the gift's icon, and is left out when there is no icon or no reward
    // waiting. The claim itself already stands by then.
    if (rewards != nullptr && icon != nullptr && rewards->HasReward()) rewards->ShowByIdleAnim(icon->gameObject(), false);
}

void UIShopView::OnBuyItem(const PurchaseSetting::ShopItem& shopItem) {
    // The callback can come after the view has gone, so it captures this copy and a copy of the
    // conversion check, and not `this` or the row's own offer.
    const PurchaseSetting::ShopItem offer = shopItem;
    auto converted = dailyGiftConverted;
    // The callback is attached before Start, so an order that finishes at once is still handled.
    PurchaseManager::BuyItem(offer.shopItemId)
        .OnComplete([offer, converted](PurchaseOrder& order) {
            switch (order.state) {
                // Nothing is granted or counted unless the order is complete. A cancelled order
                // and the remaining states each show their own message and leave.
                case PurchaseOrder::OrderState::Complete: break;
                case PurchaseOrder::OrderState::Cancel: ShowFailBox("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); return;
                default: ShowFailBox("Purchase_TipTitle_Error", "Purchase_Tip_Error"); return;
            }
            // The order carries what was bought: for the pack that paid double, its contents a
            // second time at its end, granted under their own source.
            const size_t single = offer.present.size() + offer.contents.commonReward.size();
            // Index from which the gives are the second payment. With no presents, one reward and
            // two gives, `single` is 1: give 0 is booked under "Shop_Code" and give 1 under
            // "ShopDouble_Code". With one give the mark is 1 as well, so none is booked as
            // doubled.
            const size_t doubledFrom = order.gives.size() > single ? single : order.gives.size();
            // The counter is keyed by the offer's order number, not its item id: order 3 counts in
            // "BuyCount3".
            const std::string counter = "BuyCount" + std::to_string(offer.order);
            // The grants and the purchase count go into one booking named after the order, so a
            // change to either belongs inside it. The body reads the locals by reference and must
            // finish before this callback returns.
            StoredBooking::Run("The shop's order " + order.orderId, [&] {
                for (size_t i = 0; i < order.gives.size(); ++i) {
                    order.gives[i].Accept((i < doubledFrom ? "Shop_Code" : "ShopDouble_Code") + order.title);
                }
                DB::SetInt(counter, DB::GetInt(counter, 0) + 1);
            });
            if (GameRewardManager* rewards = GameRewardManager::Instance) {
                // Shown after the booking, so the window reveals rewards the player already owns.
                if (rewards->HasReward()) rewards->Show(GameRewardManager::WindowMode::Pop);
            }
            // Asked when the purchase completes, not when it was started, and skipped if no check
            // was set. Each analytics service is tested separately, so one that is missing does
            // not silence the other.
            if (converted && converted()) {
                if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("dailygiftconversion");
                if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
                    firebase->LogEvent("dailygiftconversion", {{"shopItemId", std::to_string(offer.shopItemId)}});
                }
            }
        })
        .Start();
}

}  // namespace tovanest
