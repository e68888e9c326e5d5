/*
 * Plays the part of a store in memory: it takes the game's requests, answers through a single
 * Listener and records what was asked. Initialize registers the products, and a successful
 * AnswerInit builds m_known from them; a product outside that list cannot be reported paid.
 * ReportPaid enters the product in unconfirmed, where it stays for replay until
 * ConfirmPendingPurchase takes it out, at once if the listener answers Complete. The scripted
 * fields, set directly or by LoadScript, decide which answers to Initialize and InitiatePurchase
 * come on their own.
 */
#include "shop/BillingService.h"

#include <algorithm>
#include <utility>

#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/device/Files.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "BillingService";

}  // namespace

BillingService& BillingService::Current() {
    static BillingService service;
    return service;
}

const BillingService::Product* BillingService::Find(const std::string& productId) const {
    for (const Product& product : m_known) {
        if (product.id == productId) return &product;
    }
    return nullptr;
}

// The pointer leads into m_known, which a successful AnswerInit rebuilds, so it must not be kept
// across one.
BillingService::Product* BillingService::Known(const std::string& productId) {
    return const_cast<Product*>(std::as_const(*this).Find(productId));
}

void BillingService::Schedule(std::function<void()> answer) {
    // The service answers in a later frame, on the game's thread.
    Timer::AddDelayFunc(-1.0f, std::move(answer));
}

void BillingService::Initialize(Listener* listener, std::vector<std::pair<std::string, ProductType>> products) {
    ++initializeCount;
    m_listener = listener;
    registered = std::move(products);
    // The answer is copied now, so a later change of initAnswer does not affect this request. The
    // listener check drops the answer when that listener has been detached or replaced in the
    // meantime. With None, the request waits until AnswerInit is called directly.
    if (initAnswer != InitAnswer::None) {
        const InitAnswer answer = initAnswer;
        Schedule([this, listener, answer] {
            if (m_listener == listener) AnswerInit(answer);
        });
    }
}

void BillingService::AnswerInit(InitAnswer answer) {
    if (m_listener == nullptr || answer == InitAnswer::None) return;
    if (answer == InitAnswer::Fail) {
        m_listener->OnInitializeFailed(initFailure, std::nullopt);
        return;
    }
    if (answer == InitAnswer::FailWithMessage) {
        m_listener->OnInitializeFailed(initFailure, initFailureMessage);
        return;
    }
    m_known.clear();
    for (const auto& [id, type] : registered) {
        auto sold = std::find_if(storeProducts.begin(), storeProducts.end(), [&](const Product& p) { return p.id == id; });
        // With a, b and c registered and only a and c on sale, m_known ends up holding a and c.
        if (sold == storeProducts.end()) continue;
        Product product = *sold;
        // The type comes from the game's registration; products read by LoadScript carry only the
        // default, Consumable.
        product.type = type;
        const bool holds = std::find(owned.begin(), owned.end(), id) != owned.end();
        product.hasReceipt = holds;
        if (holds) product = ReceiptFor(std::move(product));
        m_known.push_back(std::move(product));
    }
    Listener* listener = m_listener;
    listener->OnInitialized();
    // Purchases paid while the game was closed come back now, each until it is confirmed.
    const std::vector<std::string> replay = unconfirmed;
    for (const std::string& id : replay) {
        // A report may detach or replace the listener; the purchases not yet reported then stay
        // unconfirmed for the next initialisation.
        if (m_listener != listener) return;
        Product* product = Known(id);
        if (product == nullptr) continue;
        *product = ReceiptFor(*product);
        if (listener->ProcessPurchase(*product) == ProcessingResult::Complete) ConfirmPendingPurchase(id);
    }
}

BillingService::Product BillingService::ReceiptFor(Product product) {
    // Only empty fields are filled, so a replayed purchase that still has its id keeps it. On a
    // fresh service the first id made up for a product "coins" is "standin-coins-1"; the counter
    // is shared by all products.
    if (product.transactionId.empty()) product.transactionId = "standin-" + product.id + "-" + std::to_string(++m_nextTransaction);
    if (product.receipt.empty()) {
        platform::json::Value payload = platform::json::Value::object();
        payload["json"] = "{\"productId\":\"" + product.id + "\",\"orderId\":\"" + product.transactionId + "\"}";
        payload["signature"] = "standin-signature";
        platform::json::Value receipt = platform::json::Value::object();
        receipt["Store"] = "StandIn";
        receipt["TransactionID"] = product.transactionId;
        // The payload goes in as text, not as a nested object, so a reader has to parse it a
        // second time.
        receipt["Payload"] = platform::json::dumpCompact(payload);
        product.receipt = platform::json::dumpCompact(receipt);
    }
    product.hasReceipt = true;
    return product;
}

void BillingService::InitiatePurchase(const std::string& productId, const std::string& payload) {
    purchases.emplace_back(productId, payload);
    // The request is on record already; with None it stays open until one of the Report methods is
    // called.
    if (purchaseAnswer == PurchaseAnswer::None) return;
    const PurchaseAnswer answer = purchaseAnswer;
    Listener* listener = m_listener;
    Schedule([this, listener, answer, productId] {
        if (m_listener != listener) return;
        if (answer == PurchaseAnswer::Paid) ReportPaid(productId);
        else if (answer == PurchaseAnswer::Cancelled) ReportCancelled(productId);
        else ReportFailed(productId, PurchaseFailureReason::PaymentDeclined);
    });
}

void BillingService::ReportPaid(const std::string& productId, std::optional<std::string> receipt) {
    Product* product = Known(productId);
    if (m_listener == nullptr || product == nullptr) return;
    // Cleared so that ReceiptFor makes a new id; otherwise a product paid twice would keep the id
    // of its earlier purchase.
    product->transactionId.clear();
    product->receipt = receipt.value_or("");
    *product = ReceiptFor(*product);
    // A given receipt reaches the listener unaltered, even an empty one, which ReceiptFor has just
    // replaced.
    if (receipt) product->receipt = *receipt;
    // Entered before the listener hears of it, so a Pending answer leaves it here for replay. A
    // product has one entry however often it is paid.
    if (std::find(unconfirmed.begin(), unconfirmed.end(), productId) == unconfirmed.end()) unconfirmed.push_back(productId);
    if (product->type != ProductType::Consumable && std::find(owned.begin(), owned.end(), productId) == owned.end()) {
        owned.push_back(productId);
    }
    if (m_listener->ProcessPurchase(*product) == ProcessingResult::Complete) ConfirmPendingPurchase(productId);
}

void BillingService::ReportCancelled(const std::string& productId) { ReportFailed(productId, PurchaseFailureReason::UserCancelled); }

void BillingService::ReportFailed(const std::string& productId, PurchaseFailureReason reason) {
    const Product* product = Find(productId);
    if (m_listener == nullptr) return;
    // A product outside m_known still gets its failure report, with only the id filled in.
    Product unknown;
    unknown.id = productId;
    // Both fields are set before the call, so the listener can read them while it handles the
    // failure: a cancel gives 4 and an empty description.
    lastErrorCode = static_cast<int>(reason);
    failureDescription = reason == PurchaseFailureReason::UserCancelled ? std::string() : "The stand-in store refused the purchase";
    m_listener->OnPurchaseFailed(product ? *product : unknown, reason);
}

void BillingService::ConfirmPendingPurchase(const std::string& productId) {
    confirmations.push_back(productId);
    std::erase(unconfirmed, productId);
    // A consumable gives up its purchase record here, so its next purchase starts without one; the
    // other types keep theirs.
    if (Product* product = Known(productId); product != nullptr && product->type == ProductType::Consumable) {
        product->hasReceipt = false;
        product->receipt.clear();
        product->transactionId.clear();
    }
}

void BillingService::RestoreTransactions(std::function<void(bool)> onRestore) {
    ++restoreCount;
    Listener* listener = m_listener;
    for (const std::string& id : owned) {
        // These reports arrive within the call, not a frame later. Whether the loop ends early or
        // reports nothing, onRestore still hears restoreAnswer.
        if (m_listener != listener || listener == nullptr) break;
        Product* product = Known(id);
        if (product == nullptr) continue;
        *product = ReceiptFor(*product);
        if (listener->ProcessPurchase(*product) == ProcessingResult::Complete) ConfirmPendingPurchase(id);
    }
    if (onRestore) onRestore(restoreAnswer);
}

void BillingService::Detach(const Listener* listener) {
    // A late call from a listener that was already replaced leaves the new one registered.
    if (m_listener == listener) m_listener = nullptr;
}

bool BillingService::LoadScript(const std::string& path) {
    const auto text = platform::Files::readAllText(path);
    if (!text) {
        GameDebug::LogError(kTag, "The billing script " + path + " does not read: " + text.error);
        return false;
    }
    std::string error;
    const std::optional<platform::json::Value> script = platform::json::parse(text.value, &error);
    if (!script || !script->is_object()) {
        GameDebug::LogError(kTag, "The billing script " + path + " is not a JSON object: " + error);
        return false;
    }
    std::vector<Product> products;
    if (const auto list = script->find("products"); list != script->end() && list->is_array()) {
        for (const platform::json::Value& entry : *list) {
            Product product;
            product.id = platform::json::getString(entry, "id");
            if (product.id.empty()) continue;
            product.isoCurrencyCode = platform::json::getString(entry, "currency", "USD");
            product.price = platform::json::getDouble(entry, "price");
            product.priceText = platform::json::getString(entry, "priceText");
            product.title = platform::json::getString(entry, "title", product.id);
            product.freeTrial = platform::json::getBool(entry, "freeTrial");
            products.push_back(std::move(product));
        }
    }
    auto strings = [&](const char* key) {
        std::vector<std::string> out;
        if (const auto list = script->find(key); list != script->end() && list->is_array()) {
            for (const platform::json::Value& id : *list) {
                if (id.is_string()) out.push_back(id.get<std::string>());
            }
        }
        return out;
    };
    // A script of just {} means success and paid, though with no products to sell. Unknown words
    // fall to the same two answers, so a misspelt "fial" initialises successfully.
    const std::string init = platform::json::getString(*script, "init", "success");
    const std::string answer = platform::json::getString(*script, "answer", "paid");
    // m_known is not touched: the new products show only after the next successful AnswerInit.
    storeProducts = std::move(products);
    initAnswer = init == "fail" ? InitAnswer::Fail : init == "failWithMessage" ? InitAnswer::FailWithMessage
                 : init == "wait"                ? InitAnswer::None
                                                 : InitAnswer::Success;
    purchaseAnswer = answer == "cancelled" ? PurchaseAnswer::Cancelled : answer == "failed" ? PurchaseAnswer::Failed
                     : answer == "open"    ? PurchaseAnswer::None
                                           : PurchaseAnswer::Paid;
    // These join the purchases still unconfirmed, while owned is replaced as a whole: with a
    // waiting and a script that names a and b, the list becomes a, b.
    for (const std::string& id : strings("paidWhileClosed")) {
        if (std::find(unconfirmed.begin(), unconfirmed.end(), id) == unconfirmed.end()) unconfirmed.push_back(id);
    }
    owned = strings("owned");
    GameDebug::Log(kTag, "Billing script " + path + ": " + std::to_string(storeProducts.size()) + " products, init " + init +
                             ", purchases " + answer);
    return true;
}

}  // namespace tovanest
