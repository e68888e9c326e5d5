/*
 * Turns a request to buy into an order, hands it to the store adapter, and books and delivers the
 * result. The builders look up the product, copy PurchaseSource and, for many types, the goods
 * into a PurchasePrepare; Start passes it to the adapter that Load created or ends it in Error.
 * Around a finished order, OnBeforeComplete takes a snapshot and UpdateTotals books the payment,
 * while a supplement goes through OnSupplementComplete to DeliverSupplement. The running total is
 * shared state: IsDoubleItem reads it to choose the pack that pays double.
 */
#include "shop/PurchaseManager.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <utility>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/text/Guid.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/GameUserItemManager.h"
#include "player/StoredBooking.h"
#include "shop/PiggyBankConfig.h"
#include "shop/PiggyBankManager.h"
#include "shop/PurchaseListeners.h"
#include "shop/PurchaseManagerCalls.h"
#include "shop/StoreIAP.h"
#include "shop/SubscribeManager.h"
#include "shop/VolatileGiftManager.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The purchase source of the order being built: "Default" (logged) when no feature set one.
void CheckPurchaseSource() {
    if (!Blank(GlobalVars::PurchaseSource)) return;
    GameDebug::LogError(PurchaseManager::kTag, "没有设置 GlobalVars.PurchaseSource ");
    GlobalVars::PurchaseSource = "Default";
}

// A new order for `product`; with no product the order has no purchaseId, and Start ends it in
// Error without a store call.
PurchaseOrder NewOrder(const PurchaseSetting::PurchaseItem* product, std::string title, PurchaseOrder::OrderType type,
                       std::string_view what) {
    PurchaseOrder order = PurchaseOrder::Create();
    order.title = std::move(title);
    order.type = type;
    order.purchaseSource = GlobalVars::PurchaseSource;
    if (product != nullptr) {
        order.purchaseId = product->purchaseId;
        order.price = product->price;
    } else {
        GameDebug::LogError(PurchaseManager::kTag, std::string(what) + ": the catalogue has no product for it, nothing to buy");
    }
    return order;
}

// The second list must not be the first one itself, because a vector cannot insert a range of its
// own elements.
void Append(std::vector<CommonReward>& gives, const std::vector<CommonReward>& more) { gives.insert(gives.end(), more.begin(), more.end()); }

// What an offer sells: its present, then its contents, the contents twice for the pack that pays
// double now.
std::vector<CommonReward> OfferGives(const PurchaseSetting::ShopItem& item) {
    std::vector<CommonReward> gives = item.present;
    Append(gives, item.contents.commonReward);
    // Only the contents are repeated: present A and contents B give A, B, B. The test uses the
    // total paid so far, so the same offer can yield different goods before and after another
    // purchase.
    if (PurchaseManager::IsDoubleItem(item.shopItemId)) Append(gives, item.contents.commonReward);
    return gives;
}

const PurchaseSetting::PurchaseItem* ProductOf(const PurchaseSetting::ShopItem* item) {
    return item != nullptr ? PurchaseSetting::Instance().GetPurchaseItem(item->purchaseCode) : nullptr;
}

// The title is the purchase code, not the shop item id, and RebuildGives later checks it against
// the product's code. An unknown offer still gives an order, so that Start can report the Error to
// the caller's callback. withGoods is false where the catalogue's contents are not what is paid
// out, as with the piggy's diamonds.
PurchasePrepare OfferOrder(int shopItemId, PurchaseOrder::OrderType type, bool withGoods) {
    CheckPurchaseSource();
    const PurchaseSetting::ShopItem* item = PurchaseSetting::Instance().GetShopItem(shopItemId);
    const std::string what = "Shop item " + std::to_string(shopItemId);
    if (item == nullptr) GameDebug::LogError(PurchaseManager::kTag, what + " is not in the catalogue");
    PurchaseOrder order = NewOrder(ProductOf(item), item ? std::to_string(item->purchaseCode) : std::string(), type, what);
    if (item != nullptr && withGoods && !order.purchaseId.empty()) order.gives = OfferGives(*item);
    return PurchasePrepare(std::move(order));
}

// The caller supplies the goods and the source, which overwrites the global; a blank source still
// becomes "Default". Without a product the goods are left out.
PurchasePrepare CodeOrder(int purchaseCode, const std::vector<CommonReward>& rewards, const std::string& source,
                          PurchaseOrder::OrderType type) {
    GlobalVars::PurchaseSource = source;
    CheckPurchaseSource();
    const PurchaseSetting::PurchaseItem* product = PurchaseSetting::Instance().GetPurchaseItem(purchaseCode);
    PurchaseOrder order = NewOrder(product, std::to_string(purchaseCode), type, "Purchase code " + std::to_string(purchaseCode));
    if (product != nullptr) order.gives = rewards;
    return PurchasePrepare(std::move(order));
}

// The VIP manager the layer's load made.
std::unique_ptr<SubscribeManager>& OwnedSubscribe() {
    static std::unique_ptr<SubscribeManager> owned;
    return owned;
}

void ShowInitFailBox() {
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        if (UIMessageBox* box = windows->Get<UIMessageBox>()) {
            box->SetTitle("").SetTips(LocalizationManager::GetLocalizationStr("UI_InitPurchaseFail")).SetCenterButton(nullptr).ShowMessage();
            return;
        }
    }
    GameDebug::LogError(PurchaseManager::kTag, "UI_InitPurchaseFail: no message box to show it");
}

void Grant(const std::vector<CommonReward>& gives, const std::string& source) {
    for (const CommonReward& reward : gives) reward.Accept(source);
}

void Reveal() {
    if (GameRewardManager* rewards = GameRewardManager::Instance) {
        // The check keeps an empty reward window from opening after a delivery that left nothing
        // to reveal.
        if (rewards->HasReward()) rewards->Show(GameRewardManager::WindowMode::Pop);
    }
}

}  // namespace

// ---- load ----

void PurchaseManager::Load(std::function<void()> callback) {
    ++PurchaseManagerCalls::LoadCount;
    TotalPurchase = DB::GetFloat(kTotalPurchaseKey, 0.0f);
    PurchaseCount = DB::GetInt("PurchaseCount", 0);
    LastPurchaseItem = DB::GetString("LastPurchaseItem", "");
    LastPurchaseTime = DB::HasKey("LastPurchaseTime") ? platform::DateTime(DB::GetLong("LastPurchaseTime"), platform::DateTimeKind::Local)
                                                      : GlobalVars::TimeNow();
    // The player's record hears of every completed purchase.
    static const int playerListener = AddOnBuyAnalytics(
        [](const PurchaseOrder& order, const std::string&) { LocalUser::Current().OnBuyAnalytics(static_cast<int>(order.state)); });
    (void)playerListener;
    // Runs before the new adapter is made, so a repeated Load drops the old adapter and the owned
    // VIP manager first. The listener above sits in a static local and is registered once, however
    // often Load runs.
    Unload();
    purchaseApi = std::make_unique<StoreIAP>(BillingService::Current());
    if (SubscribeManager::Instance == nullptr) OwnedSubscribe() = std::make_unique<SubscribeManager>();
    for (const PurchaseSetting::PurchaseItem& item : PurchaseSetting::Instance().GetPurchaseItems()) purchaseApi->AddProduct(item);
    purchaseApi->InitPurchase(std::move(callback));
    // The total just read from DB decides this, so a player who paid in an earlier session is
    // marked as a buyer again.
    if (TotalPurchase > 0) {
        App::SetUserType(App::UserType::Purchased);
        App::AddHighValueUserScore("Purchase");
    }
}

void PurchaseManager::Unload() {
    purchaseApi.reset();
    OwnedSubscribe().reset();
}

// ---- builders ----

PurchasePrepare PurchaseManager::BuyItem(int shopItemId) {
    const PurchaseSetting::ShopItem* item = PurchaseSetting::Instance().GetShopItem(shopItemId);
    const bool gift = item != nullptr && item->packageType == PurchaseSetting::PackageType::Gift;
    return OfferOrder(shopItemId, gift ? OrderType::GiftPackage : OrderType::Shop, true);
}

PurchasePrepare PurchaseManager::Subscription() {
    return OfferOrder(PurchaseSetting::kSubscribeShopItemId, OrderType::Subscription, true);
}

// The product is found by price, since the caller passes no purchase code. The title carries the
// gift id, by which RebuildGives finds the gift and DeliverSupplement counts its purchases.
PurchasePrepare PurchaseManager::BuyVolatileGift(const std::string& giftId, float price, const std::vector<CommonReward>& rewards) {
    CheckPurchaseSource();
    const PurchaseSetting::PurchaseItem* product = PurchaseSetting::Instance().GetPurchaseItemByPrice(price);
    PurchaseOrder order = NewOrder(product, giftId, OrderType::VolatileGift, "Gift " + giftId);
    if (product != nullptr) order.gives = rewards;
    return PurchasePrepare(std::move(order));
}

PurchasePrepare PurchaseManager::BuyBattlePass(int shopItemId) { return OfferOrder(shopItemId, OrderType::BattlePass, false); }

// The diamonds are fixed in the order while it is built, so a supplement can pay them at a later
// time. With no piggy manager the order carries a count of 0.
PurchasePrepare PurchaseManager::BuyPiggyBank(int shopItemId) {
    PurchasePrepare prepare = OfferOrder(shopItemId, OrderType::PiggyBank, false);
    if (!prepare.m_order.purchaseId.empty()) {
        CommonReward money;
        money.type = ResType::Money;
        money.count = PiggyBankManager::Instance ? PiggyBankManager::Instance->CurDiamondCount() : 0;
        prepare.m_order.gives = {money};
    }
    return prepare;
}

PurchasePrepare PurchaseManager::BuyEndlessReward(int purchaseCode, const std::vector<CommonReward>& rewards, const std::string& source) {
    return CodeOrder(purchaseCode, rewards, source, OrderType::EndlessReward);
}

PurchasePrepare PurchaseManager::BuyBeginnerGiftReward(int purchaseCode, const std::vector<CommonReward>& rewards,
                                                       const std::string& source) {
    return CodeOrder(purchaseCode, rewards, source, OrderType::BeginnerGift);
}

// An order without a purchaseId ends in Error with no store call, a ready adapter receives the
// order, and in any other store state the failure box is shown and the order ends in Error. On the
// error ways the callback runs inside Start, so it must be set beforehand.
void PurchasePrepare::Start() {
    auto end = [this] {
        m_order.state = PurchaseOrder::OrderState::Error;
        if (m_onComplete) m_onComplete(m_order);
    };
    if (m_order.purchaseId.empty()) {
        GameDebug::LogError(PurchaseManager::kTag, "Order " + m_order.title + " sells no product; it ends in Error");
        end();
        return;
    }
    PurchaseInterface* api = PurchaseManager::purchaseApi.get();
    if (api != nullptr && api->GetInitState() == PurchaseInterface::PurchaseApiState::InitSuccess) {
        m_order.state = PurchaseOrder::OrderState::Waiting;
        // The callback goes first because the adapter ties it to the next order it receives. It is
        // moved away here, so m_onComplete must not be used afterwards.
        api->OnComplete(std::move(m_onComplete));
        api->Purchase(m_order);
        return;
    }
    // A failed initialisation is started again, which can help a later attempt; this order still
    // ends in Error. One that is still running is left alone.
    if (api != nullptr && api->GetInitState() == PurchaseInterface::PurchaseApiState::InitFailue) api->InitPurchase(nullptr);
    ShowInitFailBox();
    end();
}

// ---- state ----

PurchaseManager::PurchaseState PurchaseManager::GetPurchaseState() {
    return purchaseApi ? purchaseApi->GetPurchaseState() : PurchaseState::None;
}

bool PurchaseManager::IsSubscribe(int purchaseCode) {
    const PurchaseSetting::PurchaseItem* product = PurchaseSetting::Instance().GetPurchaseItem(purchaseCode);
    return product != nullptr && purchaseApi && purchaseApi->IsSubscribe(product->purchaseId);
}

void PurchaseManager::Restore(std::function<void(bool)> onRestore) {
    if (purchaseApi) {
        purchaseApi->Restore(std::move(onRestore));
    } else if (onRestore) {
        onRestore(false);
    }
}

// ---- price texts ----

std::string PurchaseManager::GetStorePurchaseString(int purchaseCode) {
    const PurchaseSetting::PurchaseItem* product = PurchaseSetting::Instance().GetPurchaseItem(purchaseCode);
    if (product == nullptr) {
        GameDebug::LogError(kTag, "Purchase code " + std::to_string(purchaseCode) + " is not in the catalogue; no price to show");
        return "";
    }
    // The store's text counts only after a successful initialisation; a blank one, as for a
    // product the store does not know, gives way to the catalogue's own text.
    if (purchaseApi && purchaseApi->GetInitState() == PurchaseApiState::InitSuccess) {
        std::string store = purchaseApi->GetPurchasePrice(product->purchaseId);
        if (!Blank(store)) return store;
    }
    return product->priceStr;
}

std::string PurchaseManager::GetStoreBeforeDiscountString(int purchaseCode, float /*discountPrecent*/) {
    // Replaces the number in the store's text and keeps what surrounds it. "$4.99" yields the
    // digits 4.99, rounded up to 5, doubled to 10 and less 0.01, so the result is "$9.99".
    const std::string text = GetStorePurchaseString(purchaseCode);
    static const std::regex number(R"(\d+\.?\d*)");
    std::string digits;
    // Joining the pieces drops a thousands comma: "$1,234.56" is found as 1 and 234.56 and becomes
    // 1234.56, which leads to 2469.99 below.
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) digits += it->str();
    if (digits.empty()) return text;
    const float parsed = std::strtof(digits.c_str(), nullptr);
    const int whole = static_cast<int>(std::ceil(parsed));
    const float doubled = static_cast<float>(whole) * 2.0f - 0.01f;
    std::string shortest = std::to_string(doubled);
    // The shortest text that reads back as the same single-precision value.
    for (int precision = 1; precision <= 9; ++precision) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(doubled));
        // Nine significant digits are enough to restore a finite single-precision value, so the
        // loop finds a text by then; 9.99 is found at three.
        if (std::strtof(buffer, nullptr) == doubled) {
            shortest = buffer;
            break;
        }
    }
    const std::string grouped = FormatMoney(digits);
    std::string result = text;
    // The spelling with a comma, as in "$1,234.56", is looked for first, then the plain digits, as
    // in "$1234.56". When neither appears, as in "4,99 €" whose digits join to 499, the text comes
    // back unchanged.
    if (const size_t at = result.find(grouped); at != std::string::npos) {
        result.replace(at, grouped.size(), FormatMoney(shortest));
    } else if (const size_t plain = result.find(digits); plain != std::string::npos) {
        result.replace(plain, digits.size(), shortest);
    }
    return result;
}

std::string PurchaseManager::FormatMoney(const std::string& money) {
    std::string sign;
    std::string body = money;
    if (!body.empty() && body.front() == '-') {
        sign = "-";
        body.erase(0, 1);
    }
    const size_t dot = body.find('.');
    std::string integer = body.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : body.substr(dot);
    // Up to three whole digits need no comma, so the original text goes back with its sign:
    // "-12.5" stays "-12.5".
    if (integer.size() < 4) return money;
    std::string grouped;
    const size_t lead = integer.size() % 3;
    for (size_t i = 0; i < integer.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0) grouped += ',';
        grouped += integer[i];
    }
    return sign + grouped + rest;
}

bool PurchaseManager::IsDoubleItem(int shopItemId) {
    // In single precision a paid 4.99 is not below 4.99f, so that total moves on to item 9. The
    // last bound is compared in double, where a single-precision 19.99 is about 19.9899998 and
    // still counts as below, so item 10 holds at that total.
    const float total = static_cast<float>(TotalPurchase);
    if (total < 4.99f) return shopItemId == 8;
    if (total < 9.99f) return shopItemId == 9;
    if (static_cast<double>(total) < 19.99) return shopItemId == 10;
    return false;
}

// ---- the adapter's reports ----

void PurchaseManager::OnBeforeComplete(const PurchaseOrder& order) {
    if (order.state != OrderState::Complete) return;
    // This must run before the goods are granted, or Report would log the same balance as before
    // and after.
    m_tmpMoney = LocalUser::Current().Money;
    m_tmpItemCount = GameUserItemManager::Instance ? GameUserItemManager::Instance->GetNormalItemCount() : 0;
}

void PurchaseManager::UpdateTotals(const PurchaseOrder& order) {
    // Adding in single precision keeps the total in memory equal to the one SetFloat stores, so
    // IsDoubleItem decides alike after a restart.
    TotalPurchase = static_cast<float>(TotalPurchase) + order.price;
    LastPurchaseTime = GlobalVars::TimeNow();
    LastPurchaseItem = order.purchaseId;
    PurchaseCount += 1;
    StoredBooking::Run("The purchase totals", [&] {
        DB::SetFloat(kTotalPurchaseKey, static_cast<float>(TotalPurchase));
        DB::SetLong("LastPurchaseTime", LastPurchaseTime.ticks());
        DB::SetString("LastPurchaseItem", LastPurchaseItem);
        DB::SetInt("PurchaseCount", PurchaseCount);
    });
}

// Works out again from the catalogue and the player's record what a paid order is owed. An empty
// result means that the order's fields do not fit together or that its type carries no goods. The
// endless and beginner types differ: they return the order's own goods.
std::vector<CommonReward> PurchaseManager::RebuildGives(const PurchaseOrder& order) {
    const PurchaseSetting& catalogue = PurchaseSetting::Instance();
    const PurchaseSetting::PurchaseItem* product = catalogue.GetPurchaseItem(order.purchaseId);
    if (product == nullptr) return {};
    switch (order.type) {
        case OrderType::Shop:
        case OrderType::ShopPackage:
        case OrderType::GiftPackage:
        case OrderType::Subscription: {
            // OfferOrder gives these orders the purchase code as title, so a title that names
            // another code gets nothing.
            if (order.title != std::to_string(product->code)) return {};
            const PurchaseSetting::ShopItem* item = order.type == OrderType::Subscription ? catalogue.GetSubscribeItem() : nullptr;
            // A subscription starts with the catalogue's subscribe offer and skips the search;
            // otherwise the first offer with this code is taken.
            for (const PurchaseSetting::ShopItem& offer : catalogue.ShopItems) {
                if (item != nullptr) break;
                if (offer.purchaseCode == product->code) item = &offer;
            }
            return item != nullptr && item->purchaseCode == product->code ? OfferGives(*item) : std::vector<CommonReward>{};
        }
        case OrderType::PiggyBank: {
            // Negative counts add nothing, and the sum is capped at the most of the player's
            // present level: goods of 500 and 300 with a most of 600 give 600. A level outside the
            // table gives 0.
            int count = 0;
            for (const CommonReward& reward : order.gives) {
                if (reward.type == ResType::Money) count += std::max(0, reward.count);
            }
            const std::vector<int>& most = PiggyBankConfig::Instance().maxReward;
            const int level = LocalUser::Current().PiggyLevel;
            count = level >= 0 && level < static_cast<int>(most.size()) ? std::min(count, most[level]) : 0;
            CommonReward money;
            money.type = ResType::Money;
            money.count = count;
            return {money};
        }
        case OrderType::BattlePass: return {};
        case OrderType::VolatileGift: {
            // The gift of the order's title, sold at this product's price.
            const std::optional<GiftItem> gift = VolatileGiftManager::FindGift(order.title);
            // Both pointers come from the catalogue, so comparing them asks whether the gift's
            // price leads to the very product that was paid.
            if (!gift || catalogue.GetPurchaseItemByPrice(gift->price) != product) return {};
            return gift->rewards;
        }
        case OrderType::EndlessReward:
        case OrderType::BeginnerGift:
            // Not there yet: the tables of the endless chain and the beginner gifts; until their
            // features rebuild these goods, the order's own goods are kept.
            return order.gives;
    }
    return {};
}

void PurchaseManager::OnSupplementComplete(const PurchaseOrder& order, std::function<void()> delivered, std::function<void()> booked) {
    // The order is captured by value because the action may run after the caller has returned.
    // delivered runs inside the booking together with the goods, booked runs afterwards and only
    // when the booking was stored, and Reveal follows either way.
    PurchaseListeners::AddUnExpectFlow([order, delivered = std::move(delivered), booked = std::move(booked)] {
        GameDebug::Log(kTag, "OnSupplementComplete");
        const bool stored = StoredBooking::Run("The delivery of order " + order.orderId, [&] {
            DeliverSupplement(order);
            if (delivered) delivered();
        });
        if (stored && booked) booked();
        Reveal();
    });
}

void PurchaseManager::DeliverSupplement(const PurchaseOrder& order) {
    if (order.state != OrderState::Complete) return;
    switch (order.type) {
        case OrderType::Shop:
        case OrderType::ShopPackage:
        case OrderType::GiftPackage: Grant(order.gives, "Shop_Code" + order.title); break;
        case OrderType::Subscription:
            if (purchaseApi) purchaseApi->OnSubscriptionSuccess(order.purchaseId);
            Grant(order.gives, "Subscribe_VIP");
            if (SubscribeManager::Instance) SubscribeManager::Instance->LogEventSubscribeBuy();
            break;
        case OrderType::VolatileGift:
            Grant(order.gives, "VolatileGift_" + order.title);
            DB::SetInt("Buy_Times_" + order.title, DB::GetInt("Buy_Times_" + order.title, 0) + 1);
            // A first-day gift paid while the game was closed ends the offer as its own road does;
            // else its window would sell it again.
            if (VolatileGiftManager::IsFirstDaySource(order.purchaseSource)) VolatileGiftManager::EndFirstDayGift();
            break;
        case OrderType::BattlePass:
            if (PurchaseListeners::battlePassSupplement) PurchaseListeners::battlePassSupplement(order);
            else GameDebug::Log(kTag, "A battle-pass ticket was paid; the battle pass takes it when it comes");
            break;
        case OrderType::PiggyBank:
            // The bank can be emptied before the grant here because the diamonds come from the
            // order's goods; the piggy's own callback reads the live count and must pay first.
            if (PiggyBankManager::Instance) PiggyBankManager::Instance->OnBuySuccess();
            Grant(order.gives, "PiggyBank_" + order.title);
            break;
        // Not there yet: the endless chain's and the beginner gift's own supplement (their managers
        // moving on past the paid offer); until they come only the goods are paid.
        case OrderType::EndlessReward:
        case OrderType::BeginnerGift: Grant(order.gives, order.purchaseSource); break;
    }
}

int PurchaseManager::AddOnBuyAnalytics(BuyAnalytics listener) {
    // The number is raised before it is stored, so the value returned is this entry's id, the one
    // to pass to RemoveOnBuyAnalytics.
    s_onBuyAnalytics.emplace_back(++s_nextListener, std::move(listener));
    return s_nextListener;
}

void PurchaseManager::RemoveOnBuyAnalytics(int id) {
    // An unknown id removes nothing. Report walks a copy of the list, so a listener may remove
    // itself from within its own call.
    std::erase_if(s_onBuyAnalytics, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace tovanest
