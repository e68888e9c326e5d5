#pragma once

#include <string>

#include "cloud/CloudServerType.h"

namespace tovanest {

// The credentials of one requesting object (a bucket, a user, a server-code entry), copied from
// the settings component when the object is made and never refreshed afterwards.
struct HeadParameters {
    std::string Token;
    std::string AppId;
    std::string Appkey;
    CloudServerType ServerType = CloudServerType::None;
    std::string Url;

    // A copy of the settings component's five values; all empty (kind None) without one.
    static HeadParameters FromSettings();
};

}  // namespace tovanest
