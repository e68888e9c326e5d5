#pragma once

#include <string>

#include "cloud/SocialLoginAdapter.h"

namespace tovanest {

// The absence of a sign-in platform: every operation does nothing, and no authorisation is ever
// valid.
class EmptyAdapter : public SocialLoginAdapter {
public:
    const char* Name() const override { return "EmptyAdapter"; }
    void Authorize(int) override {}
    void CancelAuthorize() override {}
    bool IsAuthorizedValid() override { return false; }
    void RefreshHead() override {}
    std::string GetSocialLoginID() override { return {}; }
    void SaveAuthorizeState() override {}
};

}  // namespace tovanest
