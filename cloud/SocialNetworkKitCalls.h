#pragma once

namespace tovanest {

// What the stand-in SocialNetworkKit has been asked, for tests (SocialNetworkKit::Reset clears it).
struct SocialNetworkKitCalls {
    static inline int InitCalls = 0;
    static inline int Activations = 0;
};

}  // namespace tovanest
