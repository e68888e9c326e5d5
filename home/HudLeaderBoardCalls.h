#pragma once

namespace tovanest {

// What the stand-in leaderboard page has been asked, for tests.
struct HudLeaderBoardCalls {
    static inline int CreateCount = 0;
    static inline int RefreshCount = 0;
    static inline bool LastCheckName = false;
};

}  // namespace tovanest
