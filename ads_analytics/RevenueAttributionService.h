#pragma once

#include <string>
#include <vector>

namespace tovanest {

// The revenue-attribution service (a static class): milestone events, each named by one of the
// edition's event tokens. Not there yet: the service's own kit; an event is only kept in
// TrackedTokens().
class RevenueAttributionService {
public:
    RevenueAttributionService() = delete;

    static void TrackEvent(const std::string& token) { s_tokens.push_back(token); }
    static const std::vector<std::string>& TrackedTokens() { return s_tokens; }
    static void Reset() { s_tokens.clear(); }

private:
    static inline std::vector<std::string> s_tokens;
};

}  // namespace tovanest
