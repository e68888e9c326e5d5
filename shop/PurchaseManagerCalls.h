#pragma once

namespace tovanest {

// How often the purchase layer was loaded, for tests.
struct PurchaseManagerCalls {
    static inline int LoadCount = 0;
};

}  // namespace tovanest
