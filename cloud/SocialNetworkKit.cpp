/*
 * Initialisation finishes inside the call: the flag is set before the callback runs, so the
 * callback already finds the kit initialised; an empty callback is simply skipped.
 */
#include "cloud/SocialNetworkKit.h"

#include "cloud/SocialNetworkKitCalls.h"

namespace tovanest {

void SocialNetworkKit::Init(std::function<void()> onInitialized) {
    ++SocialNetworkKitCalls::InitCalls;
    s_initialized = true;
    if (onInitialized) std::move(onInitialized)();
}

void SocialNetworkKit::ActivateApp() { ++SocialNetworkKitCalls::Activations; }

void SocialNetworkKit::Reset() {
    s_initialized = false;
    SocialNetworkKitCalls::InitCalls = 0;
    SocialNetworkKitCalls::Activations = 0;
    AppEvents.clear();
}

}  // namespace tovanest
