#pragma once

#include <string>

namespace tovanest {

// The signed-in player as the social platform describes them. Nothing fills it yet.
struct SocialMe {
    std::string Id;
    std::string Name;
    std::string Email;
    std::string Gender;
    std::string Locale;
    std::string HeadUrl;
};

}  // namespace tovanest
