#pragma once

#include <stdexcept>

namespace tovanest {

// Social sign-in. Not there yet: the sign-in services and the backend wait that Update times
// out; Update only counts its calls.
class SocialLoginManager {
public:
    // Throws "重复的单例!" when one exists.
    SocialLoginManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~SocialLoginManager() {
        if (Instance == this) Instance = nullptr;
    }
    SocialLoginManager(const SocialLoginManager&) = delete;
    SocialLoginManager& operator=(const SocialLoginManager&) = delete;

    static inline SocialLoginManager* Instance = nullptr;

    void Update() { ++UpdateCount; }
    int UpdateCount = 0;
};

}  // namespace tovanest
