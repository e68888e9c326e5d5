#pragma once

#include <map>
#include <string>
#include <vector>

#include "ads_analytics/AnalyticsStream.h"

namespace tovanest {

// The revenue-attribution service (a static class): milestone events, each named by one of the
// edition's event tokens, and revenue events with their amount, currency, transaction id and
// partner parameters. Not there yet: the service's own kit; an event is only kept in
// TrackedTokens() and a revenue event in TrackedRevenues(), and both are told to the analytics
// stream (without the token, a secret of the edition).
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
    static const std::vector<std::string>& TrackedTokens() { return s_tokens; }
    static const std::vector<Revenue>& TrackedRevenues() { return s_revenues; }
    static void Reset() {
        s_tokens.clear();
        s_revenues.clear();
    }

private:
    static inline std::vector<std::string> s_tokens;
    static inline std::vector<Revenue> s_revenues;
};

}  // namespace tovanest
