#pragma once

#include <string>
#include <vector>

#include "ads_analytics/AnalyticsStream.h"

namespace tovanest {

// The revenue-attribution service (a static class): milestone events, each named by one of the
// edition's event tokens. Not there yet: the service's own kit; an event is only kept in
// TrackedTokens() and told to the analytics stream (without its token, a secret of the edition).
class RevenueAttributionService {
public:
    RevenueAttributionService() = delete;

    static void TrackEvent(const std::string& token) {
        s_tokens.push_back(token);
        AnalyticsStream::Record("RevenueAttribution", "milestone", "event", {{"count", std::to_string(s_tokens.size())}});
    }
    static const std::vector<std::string>& TrackedTokens() { return s_tokens; }
    static void Reset() { s_tokens.clear(); }

private:
    static inline std::vector<std::string> s_tokens;
};

}  // namespace tovanest
