#pragma once

#include <map>
#include <string>
#include <vector>

#include "ads_analytics/AnalyticsStream.h"
#include "platform/json/Document.h"

namespace tovanest {

// The revenue-attribution service (a static class): milestone events, each named by one of the
// edition's event tokens, revenue events with their amount, currency, transaction id and
// partner parameters, and the ad revenue of each shown ad. Not there yet: the service's own kit;
// an event is only kept in TrackedTokens(), a revenue event in TrackedRevenues() and an ad's
// revenue in AdRevenues(), and all are told to the analytics stream (without the token, a secret
// of the edition).
class RevenueAttributionService {
public:
    RevenueAttributionService() = delete;

    struct Revenue {
        std::string token;
        double amount = 0;
        std::string currency;
        std::string transactionId;
        std::map<std::string, std::string> partnerParameters;
    };
    // One ad's revenue as the service takes it.
    struct AdRevenue {
        std::string source;  // the mediation kit that served the ad
        double amount = 0;
        std::string currency;
        std::string network;
        std::string adUnit;
        std::string placement;
    };

    static void TrackEvent(const std::string& token) {
        s_tokens.push_back(token);
        AnalyticsStream::Record("RevenueAttribution", "milestone", "event", {{"count", std::to_string(s_tokens.size())}});
    }
    // A revenue event is an event of its token as well.
    static void TrackRevenue(Revenue revenue) {
        s_tokens.push_back(revenue.token);
        AnalyticsStream::Record("RevenueAttribution", "revenue", "event",
                                {{"amount", std::to_string(revenue.amount)}, {"currency", revenue.currency}});
        s_revenues.push_back(std::move(revenue));
    }
    static void TrackAdRevenue(AdRevenue revenue) {
        AnalyticsStream::Record("RevenueAttribution", "adRevenue", revenue.source,
                                {{"amount", platform::json::shortestDouble(revenue.amount)},
                                 {"currency", revenue.currency},
                                 {"network", revenue.network},
                                 {"adUnit", revenue.adUnit},
                                 {"placement", revenue.placement}});
        s_adRevenues.push_back(std::move(revenue));
    }
    static const std::vector<std::string>& TrackedTokens() { return s_tokens; }
    static const std::vector<Revenue>& TrackedRevenues() { return s_revenues; }
    static const std::vector<AdRevenue>& AdRevenues() { return s_adRevenues; }
    static void Reset() {
        s_tokens.clear();
        s_revenues.clear();
        s_adRevenues.clear();
    }

private:
    static inline std::vector<std::string> s_tokens;
    static inline std::vector<Revenue> s_revenues;
    static inline std::vector<AdRevenue> s_adRevenues;
};

}  // namespace tovanest
