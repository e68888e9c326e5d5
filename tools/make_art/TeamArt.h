#pragma once

#include <string>

#include "tools/make_art/Pen.h"

namespace tovanest::art {

// The players' portraits ("portrait<n>" the built-in set, "portrait_<n>" the social-network set),
// their frames ("portrait_frame<n>") and the team badges ("team_logo_<n>"): each number its own
// mix of background, skin, hair and badge shape, so neighbouring numbers read apart.
class TeamArt {
public:
    // False when the name is none of these.
    static bool Draw(const std::string& name, Pen& pen);
};

}  // namespace tovanest::art
