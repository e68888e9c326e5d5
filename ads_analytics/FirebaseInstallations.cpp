/*
 * Keeps token requests in arrival order and completes them one at a time from the front.
 */
#include "ads_analytics/FirebaseInstallations.h"

#include <utility>

namespace tovanest {

void FirebaseInstallations::GetTokenAsync(bool forceRefresh, Callback done) {
    if (forceRefresh) ++s_forced;
    s_requests.push_back(std::move(done));
}

bool FirebaseInstallations::Answer(const Result& result) {
    if (s_requests.empty()) return false;
    // Taken out of the list before it runs, so the callback may queue another request or call
    // Reset.
    Callback done = std::move(s_requests.front());
    s_requests.erase(s_requests.begin());
    if (done) done(result);
    return true;
}

void FirebaseInstallations::Reset() {
    s_requests.clear();
    s_forced = 0;
}

}  // namespace tovanest
