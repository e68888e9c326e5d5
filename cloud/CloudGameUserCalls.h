#pragma once

namespace tovanest {

// What the stand-in CloudGameUser has been asked, for tests (CloudGameUser::Reset clears it).
struct CloudGameUserCalls {
    static inline int Clear1Count = 0;
};

}  // namespace tovanest
