#pragma once

#include <stdexcept>

namespace tovanest {

// Social sign-in. Not there yet: the sign-in services and the backend wait that Update times
// out; Update only counts its calls, and no sign-in adapter is ever set, so HasLogined is false.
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
    // A sign-in adapter is set, is not the empty one and its saved authorisation is valid.
    bool HasLogined() const { return false; }
    int UpdateCount = 0;
};

}  // namespace tovanest
