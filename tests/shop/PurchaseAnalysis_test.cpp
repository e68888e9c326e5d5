// What a finished purchase reports: the bookkeeping of a completed order before any report, the
// revenue in US dollars through the currency price table, the first purchase's events, and the one
// event of a cancelled or failed order.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "social/AchievementPointManager.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

// Feeds hand-made orders and receipts to the purchase reports and reads what the recording
// analytics services heard. The reports are called directly, without a store purchase, so a test
// chooses the order's state and the receipt freely. Totals, points and the purchase source live
// outside the order and carry over from one report to the next, as do the recorded events; tests
// that run several cases therefore put back what they compare exactly. A completed order passes
// through OnBeforeComplete and then OnAnalysis, while cancelled and failed ones are given to
// OnAnalysis alone.
class PurchaseAnalysisTest : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        QuilloraPlugin::InitAdsAdapter();
        AttributionService::Reset();
        Load();
    }

    // A completed order of the middle gems (4.99) reported with `receipt`.
    Order Completed(const std::string& receipt) {
        // The order is copied out of the prepared purchase, which is never started, so no store
        // answer interferes. It has to be marked complete before the two calls, since the reports
        // depend on its state.
        Order order = PurchaseManager::BuyItem(9).m_order;
        order.state = State::Complete;
        PurchaseManager::OnBeforeComplete(order);
        PurchaseManager::OnAnalysis(order, receipt);
        return order;
    }

    // The payload is stored as a string, not as a nested object, so a reader has to parse twice:
    // the receipt first and then its payload. That allows a valid receipt around an unreadable
    // payload.
    static std::string Receipt(const std::string& payload) {
        platform::json::Value receipt = platform::json::Value::object();
        receipt["Store"] = "StandIn";
        receipt["Payload"] = payload;
        return platform::json::dumpCompact(receipt);
    }
    // The json field is once more JSON inside a string; the signature beside it is the one
    // expected later in the business event.
    static std::string GoodReceipt() { return Receipt(R"({"json":"{\"orderId\":\"GPA.1\"}","signature":"c2ln"})"); }

    static std::vector<std::string> Design() {
        std::vector<std::string> names;
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) names.push_back(e.name);
        return names;
    }
    static std::vector<std::string> Named() {
        std::vector<std::string> names;
        for (const FireBaseDimension::Event& e : QuilloraPlugin::Firebase()->Events()) names.push_back(e.name);
        return names;
    }
    // Searches on past events of the same name that lack the parameter. The marker returned at the
    // end keeps an absent parameter apart from one that was sent empty.
    static std::string Parameter(const std::string& event, const std::string& name) {
        for (const FireBaseDimension::Event& e : QuilloraPlugin::Firebase()->Events()) {
            if (e.name != event) continue;
            for (const auto& [key, value] : e.parameters) {
                if (key == name) return value;
            }
        }
        return "<none>";
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    AchievementPointManager points;
};

TEST_F(PurchaseAnalysisTest, ACompletedOrderWithoutAReceiptReportsOnlyThatAndChangesNoTotal) {
    // A receipt of blanks counts as none. OnBeforeComplete runs here too but is not given the
    // receipt, so the zeros below show that the totals are raised in OnAnalysis, after the receipt
    // has been looked at.
    for (const char* receipt : {"", "  "}) {
        // The list of events is compared whole, so the first case's event must be gone before the
        // second.
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        Completed(receipt);
        EXPECT_EQ(Design(), std::vector<std::string>{"Payment:TookenNull_Complete"});
        EXPECT_TRUE(Named().empty());
        EXPECT_EQ(PurchaseManager::TotalPurchase, 0);
        EXPECT_EQ(PurchaseManager::PurchaseCount, 0);
        EXPECT_EQ(points.PurchasePoints, 0);
        EXPECT_EQ(GlobalVars::PurchaseSource, "Test");
    }
}

TEST_F(PurchaseAnalysisTest, AReceiptThatIsNotJsonEndsTheReportsAfterTheBookkeeping) {
    // The first text fails as the receipt itself, the second one level deeper: its outer JSON
    // reads well and only the payload does not.
    for (const std::string& receipt : {std::string("not json"), Receipt("not json either")}) {
        SCOPED_TRACE(receipt);
        // Total, points and the tag that removes pop-up ads outlast a report. Without putting them
        // back, the second case would find 9.98 in the total, or pass on a tag left by the first.
        PurchaseManager::TotalPurchase = 0;
        points.PurchasePoints = 0;
        QuilloraPlugin::Ads()->UnTagPurchase();
        Completed(receipt);
        EXPECT_FLOAT_EQ(static_cast<float>(PurchaseManager::TotalPurchase), 4.99f);
        EXPECT_TRUE(QuilloraPlugin::Ads()->RemovedPopAds());
        EXPECT_EQ(points.PurchasePoints, 5);
        EXPECT_EQ(Design().back(), "Payment:InnerError");
        EXPECT_TRUE(LoggedError("not JSON"));
        EXPECT_EQ(GlobalVars::PurchaseSource, "Test") << "step 7 does not run";
    }
}

TEST_F(PurchaseAnalysisTest, TheFirstPurchaseHasItsOwnEventsAndLaterOnesRaiseTheRise) {
    Completed(GoodReceipt());
    EXPECT_TRUE(Has(Named(), "Purchase1st_Test"));
    EXPECT_TRUE(Has(Design(), "Payment:First:Test"));
    EXPECT_TRUE(Has(Named(), "ql_purchase_complete"));
    EXPECT_EQ(Parameter("ql_purchase_complete", "PreMoney"), "50");
    EXPECT_EQ(Parameter("ql_purchase_complete", "Source"), "Test");
    // The rise leaves the first purchase out: after two orders of 4.99 it holds 4.99, not 9.98,
    // and after one the key does not exist at all.
    EXPECT_FALSE(DB::HasKey("QL_PURCHASE_RISE"));
    EXPECT_EQ(GlobalVars::PurchaseSource, "") << "cleared after a completed purchase";
    ASSERT_EQ(QuilloraPlugin::GA()->Businesses().size(), 1u);
    EXPECT_EQ(QuilloraPlugin::GA()->Businesses()[0].itemType, "Shop");
    EXPECT_EQ(QuilloraPlugin::GA()->Businesses()[0].itemId, "2");
    EXPECT_EQ(QuilloraPlugin::GA()->Businesses()[0].signature, "c2ln");
    ASSERT_FALSE(AttributionService::TrackedEvents().empty());

    // The first report cleared the source, so it has to be set again or the order would carry the
    // default one. Resetting the plugins drops the recorded events but not the purchase count,
    // which is why the next order is a later purchase and not another first one.
    GlobalVars::PurchaseSource = "Again";
    QuilloraPlugin::Reset();
    QuilloraPlugin::RuntimeInit();
    Completed(GoodReceipt());
    EXPECT_FALSE(Has(Named(), "Purchase1st_Again"));
    EXPECT_TRUE(Has(Named(), "Purchase_Again"));
    EXPECT_FLOAT_EQ(DB::GetFloat("QL_PURCHASE_RISE", 0.0f), 4.99f);
    EXPECT_EQ(PurchaseManager::PurchaseCount, 2);
}

TEST_F(PurchaseAnalysisTest, RevenueIsScaledByTheCountrysRatioWhateverItsCase) {
    // The entry is in lower case and only in the first list; the second is empty, so a halved
    // price also shows which of the two is read here.
    flags->strings["CurrencyPriceConfig"] = R"({"CurrencyPrice":[{"countryCode":"in","ratio":0.5}],"CurrencyPriceIOS":[]})";
    struct Case {
        const char* country;
        const char* value;
        int cents;
    };
    // Half of 4.99 is 2.495, and its half cent is not rounded up: 249 is expected, not 250. A
    // country without an entry and a blank one both keep the catalogue price.
    const Case cases[] = {{"IN", "2.495", 249}, {"in", "2.495", 249}, {"DE", "4.99", 499}, {" ", "4.99", 499}};  // 4.99 is 499 cents, not 498
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Creates the address data before the next line reaches into it, and leaves nothing of the
        // previous case.
        IpDetector::UserIpData.emplace();
        IpDetector::UserIpData->CountryCode = c.country;
        PurchaseManager::TotalPurchase = 0;
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        RevenueAttributionService::Reset();
        const Order order = Completed(GoodReceipt());
        EXPECT_FLOAT_EQ(static_cast<float>(PurchaseManager::TotalPurchase), 4.99f) << "totals in catalogue dollars";
        EXPECT_EQ(Parameter("purchase", "value"), c.value);
        ASSERT_EQ(QuilloraPlugin::GA()->Businesses().size(), 1u);
        EXPECT_EQ(QuilloraPlugin::GA()->Businesses()[0].amount, c.cents);
        // The second attribution kit hears the same revenue, with the order's id and its source.
        ASSERT_NE(App::Skin(), nullptr);
        ASSERT_EQ(RevenueAttributionService::TrackedRevenues().size(), 1u);
        const RevenueAttributionService::Revenue& revenue = RevenueAttributionService::TrackedRevenues()[0];
        EXPECT_EQ(revenue.token, App::Skin()->AdjustKey_Purchase);
        EXPECT_FLOAT_EQ(static_cast<float>(revenue.amount), std::stof(c.value));
        EXPECT_EQ(revenue.currency, "USD");
        EXPECT_EQ(revenue.transactionId, order.orderId);
        // Compared with the order's own source because the first case clears the global one, so
        // the later orders are built with the default.
        EXPECT_EQ(revenue.partnerParameters, (std::map<std::string, std::string>{{"source", order.purchaseSource}}));
    }
}

TEST_F(PurchaseAnalysisTest, AnUnreadableRemoteTableIsLoggedAndTheCataloguePriceReported) {
    flags->strings["CurrencyPriceConfig"] = "{oops";
    IpDetector::UserIpData.emplace();
    // This country had a ratio in the test above; with the table unreadable it must fall back to
    // the full 4.99.
    IpDetector::UserIpData->CountryCode = "IN";
    Completed(GoodReceipt());
    EXPECT_TRUE(LoggedError("CurrencyPriceConfig远程配置加载失败"));
    EXPECT_EQ(Parameter("purchase", "value"), "4.99");
    EXPECT_TRUE(CurrencyPriceConfig::Config().empty());
}

TEST_F(PurchaseAnalysisTest, ACancelOrAnErrorSendsItsOneEvent) {
    struct Case {
        State state;
        const char* receipt;
        std::vector<std::string> events;
    };
    // Lists are compared whole and in order. A failed order with a blank receipt sends the missing
    // receipt's event ahead of the error; with any text, even an empty object, the error stands
    // alone. A waiting order has not ended and sends nothing.
    const Case cases[] = {{State::Cancel, "", {"Payment:UserCancel"}},
                          {State::Error, "", {"Payment:TookenNull", "Payment:Error"}},
                          {State::Error, "{}", {"Payment:Error"}},
                          {State::Waiting, "", {}}};
    for (const Case& c : cases) {
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        Order order = PurchaseManager::BuyItem(8).m_order;
        order.state = c.state;
        PurchaseManager::OnAnalysis(order, c.receipt);
        EXPECT_EQ(Design(), c.events);
        EXPECT_TRUE(Named().empty());
        EXPECT_EQ(GlobalVars::PurchaseSource, "Test") << "the source stays";
        EXPECT_EQ(PurchaseManager::TotalPurchase, 0);
    }
}

}  // namespace
}  // namespace tovanest::shoptest
