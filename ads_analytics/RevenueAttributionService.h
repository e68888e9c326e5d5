#pragma once

#include <string>
#include <vector>

#include "ads_analytics/AnalyticsStream.h"
#include "platform/json/Document.h"

namespace tovanest {

// The revenue-attribution service (a static class): milestone events, each named by one of the
// edition's event tokens, and the ad revenue of each shown ad. Not there yet: the service's own
// kit; an event is only kept in TrackedTokens() and told to the analytics stream (without its
// token, a secret of the edition), a revenue report kept in AdRevenues() and told to the stream.
class RevenueAttributionService {
public:
    RevenueAttributionService() = delete;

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
    static const std::vector<std::string>& TrackedTokens() { return s_tokens; }
    static void TrackAdRevenue(AdRevenue revenue) {
        AnalyticsStream::Record("RevenueAttribution", "adRevenue", revenue.source,
                                {{"amount", platform::json::shortestDouble(revenue.amount)},
                                 {"currency", revenue.currency},
                                 {"network", revenue.network},
                                 {"adUnit", revenue.adUnit},
                                 {"placement", revenue.placement}});
        s_revenues.push_back(std::move(revenue));
    }
    static const std::vector<AdRevenue>& AdRevenues() { return s_revenues; }
    static void Reset() {
        s_tokens.clear();
        s_revenues.clear();
    }

private:
    static inline std::vector<std::string> s_tokens;
    static inline std::vector<AdRevenue> s_revenues;
};

}  // namespace tovanest
