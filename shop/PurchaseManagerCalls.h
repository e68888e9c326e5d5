#pragma once

namespace tovanest {

// What the stand-in PurchaseManager has been asked, for tests: it has no store to ask yet.
struct PurchaseManagerCalls {
    static inline int LoadCount = 0;
};

}  // namespace tovanest
