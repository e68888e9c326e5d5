#pragma once

namespace tovanest {

// What the stand-in GamesPlatformKit has been asked, for tests (GamesPlatformKit::Reset clears it).
struct GamesPlatformKitCalls {
    static inline int Authenticates = 0;
    static inline int SilentAuthenticates = 0;
    static inline int SignOuts = 0;
};

}  // namespace tovanest
