#pragma once

namespace tovanest {

// What the stand-in team page has been asked, for tests.
struct HudTeamBoardCalls {
    static inline int CreateCount = 0;
    static inline int RefreshCount = 0;
    static inline int RefreshDotCount = 0;
};

}  // namespace tovanest
