#pragma once

namespace tovanest {

// What the stand-in ABTestManager has been asked, for tests.
struct ABTestManagerCalls {
    static inline int InitCount = 0;
};

}  // namespace tovanest
