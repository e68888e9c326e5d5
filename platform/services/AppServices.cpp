/*
 * Records link and quit requests in the current ServiceState and passes quits on to its runtime.
 */
#include "platform/services/AppServices.h"

#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/services/ServiceState.h"

namespace platform {

void AppServices::openURL(const std::string& url) {
    if (url.empty()) {
        Log::error("openURL: the link is empty; nothing was opened");
        return;
    }
    ServiceState& state = ServiceState::current();
    state.openedUrls.push_back(url);
    // The runtime can be absent, so it is tested before its options are read.
    if (state.runtime && state.runtime->options().mode == RunMode::Realtime) Log::info("Open URL: " + url);
}

void AppServices::quit(int code) {
    ServiceState& state = ServiceState::current();
    // Recorded before the runtime check, so a quit that reaches no runtime still appears in
    // quitRequests.
    state.quitRequests.push_back(code);
    if (!state.runtime) {
        Log::error("quit(" + std::to_string(code) + "): no runtime is running");
        return;
    }
    state.runtime->requestQuit(code);
}

const std::vector<std::string>& AppServices::openedURLs() { return ServiceState::current().openedUrls; }

const std::vector<int>& AppServices::quitRequests() { return ServiceState::current().quitRequests; }

}  // namespace platform
