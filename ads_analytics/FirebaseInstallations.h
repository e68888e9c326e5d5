#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tovanest {

// The installation-token member of the app-analytics service family (a static class): a token
// request answers later, completed with a token, faulted or cancelled.
// Not there yet: the service's own kit. This stand-in keeps the requests until a test answers the
// oldest (Answer).
class FirebaseInstallations {
public:
    struct Result {
        bool faulted = false;
        bool cancelled = false;
        std::string token;
    };
    using Callback = std::function<void(const Result&)>;

    FirebaseInstallations() = delete;

    static void GetTokenAsync(bool forceRefresh, Callback done);
    // Answers the oldest request; false when none waits.
    static bool Answer(const Result& result);

    static size_t Waiting() { return s_requests.size(); }
    static int ForcedRequests() { return s_forced; }
    static void Reset();

private:
    static inline std::vector<Callback> s_requests;
    static inline int s_forced = 0;
};

}  // namespace tovanest
