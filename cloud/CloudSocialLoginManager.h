#pragma once

#include <functional>

namespace tovanest {

// The import of a social account's friends and data after a sign-in. Not there yet: anything to
// import; both hooks do nothing and never run their callbacks.
class CloudSocialLoginManager {
public:
    CloudSocialLoginManager() = delete;
    using Action = std::function<void()>;

    static void ImportSocialDatas(const Action& /*callback*/) {}
    static void ImportSocialDatas(const Action& /*callback*/, int /*platform*/) {}
};

}  // namespace tovanest
