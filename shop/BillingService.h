#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovanest {

// The platform's in-app billing service, which lives outside the game. Not there yet: a real
// store's billing kit. This stand-in keeps what a store keeps (the products it sells, the purchases
// paid and not yet confirmed, the subscriptions owned) and records what the game asked; tests and
// a developer settings file script its answers. Without a script it has no store to reach: its
// initialisation fails with a reason and a message.
class BillingService {
public:
    enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
    enum class InitializationFailureReason : int { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
    enum class PurchaseFailureReason : int {
        PurchasingUnavailable = 0,
        ExistingPurchasePending = 1,
        ProductUnavailable = 2,
        SignatureInvalid = 3,
        UserCancelled = 4,
        PaymentDeclined = 5,
        DuplicateTransaction = 6,
        Unknown = 7,
    };
    // What the game answers a paid report: confirmed now, or kept open until it confirms.
    enum class ProcessingResult : int { Complete = 0, Pending = 1 };

    struct Product {
        std::string id;
        ProductType type = ProductType::Consumable;
        bool availableToPurchase = true;
        std::string title;
        std::string description;
        std::string isoCurrencyCode = "USD";
        double price = 0.0;
        std::string priceText;
        std::string transactionId;  // of the purchase it holds
        bool hasReceipt = false;    // holds a purchase record
        std::string receipt;
        bool freeTrial = false;     // a subscription in its free-trial period
    };

    // The game's side of the reports (the store adapter).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnInitialized() = 0;
        virtual void OnInitializeFailed(InitializationFailureReason reason, std::optional<std::string> message) = 0;
        virtual ProcessingResult ProcessPurchase(const Product& product) = 0;
        virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    };

    // How the scripted service answers on its own, one frame after the game asks (the developer
    // settings file sets these; tests leave them off and report by hand).
    enum class InitAnswer { None, Success, Fail, FailWithMessage };
    enum class PurchaseAnswer { None, Paid, Cancelled, Failed };

    // The service the game talks to.
    static BillingService& Current();

    // ---- what the game asks ----
    void Initialize(Listener* listener, std::vector<std::pair<std::string, ProductType>> products);
    void InitiatePurchase(const std::string& productId, const std::string& payload);
    void ConfirmPendingPurchase(const std::string& productId);
    void RestoreTransactions(std::function<void(bool)> onRestore);
    // The listener goes away (the adapter is destroyed): no report reaches it any more.
    void Detach(const Listener* listener);
    // The registered products the store knows, once initialised.
    const std::vector<Product>& Products() const { return m_known; }
    const Product* Find(const std::string& productId) const;
    int lastErrorCode = 0;
    std::string failureDescription;

    // ---- the script ----
    // The products the store sells (the registered ones it does not list are unknown to it).
    std::vector<Product> storeProducts;
    InitAnswer initAnswer = InitAnswer::FailWithMessage;
    InitializationFailureReason initFailure = InitializationFailureReason::PurchasingUnavailable;
    std::string initFailureMessage = "No billing service on this device";
    PurchaseAnswer purchaseAnswer = PurchaseAnswer::None;
    bool restoreAnswer = true;
    // Products paid and not confirmed (a purchase paid while the game was closed): reported paid
    // right after the next initialisation, and again at each one until confirmed.
    std::vector<std::string> unconfirmed;
    // Non-consumables and subscriptions the player owns: reported as holding a purchase record.
    std::vector<std::string> owned;

    // Reports the initialisation: success with the known products, or failure.
    void AnswerInit(InitAnswer answer);
    // Reports the purchase of `productId` paid (with a made-up receipt unless one is given),
    // cancelled by the player, or failed for `reason`.
    void ReportPaid(const std::string& productId, std::optional<std::string> receipt = std::nullopt);
    void ReportCancelled(const std::string& productId);
    void ReportFailed(const std::string& productId, PurchaseFailureReason reason);

    // A developer settings file in the data folder ("billing.json"): the products, how the
    // service initialises and answers each purchase, and the purchases paid while the game was
    // closed. False (logged) when the file does not read; nothing is changed then.
    bool LoadScript(const std::string& path);
    static constexpr const char* kScriptFile = "billing.json";

    // ---- what was asked, for tests ----
    int initializeCount = 0;
    std::vector<std::pair<std::string, std::string>> purchases;  // product id, payload
    std::vector<std::string> confirmations;
    int restoreCount = 0;
    std::vector<std::pair<std::string, ProductType>> registered;

    // Back to a fresh stand-in (tests).
    void Reset() { *this = BillingService(); }

private:
    Product* Known(const std::string& productId);
    Product ReceiptFor(Product product);
    void Schedule(std::function<void()> answer);

    Listener* m_listener = nullptr;
    std::vector<Product> m_known;
    int m_nextTransaction = 0;
};

}  // namespace tovanest
