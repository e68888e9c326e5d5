#pragma once

#include <string>

namespace tovanest {

// A friend on the social platform: name, platform id and portrait address.
struct SocialUser {
    std::string Name;
    std::string Id;
    std::string ImgUrl;
};

}  // namespace tovanest
