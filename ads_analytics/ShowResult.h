#pragma once

namespace tovanest::QLPlugin {

// What a placement's rules say about showing an ad there now.
enum class ShowResult {
    Success = 0,
    LevelErr = 1,
    CDErr = 2,
    CountErr = 3,
    SpaceErr = 4,
    AdsNotFill = 5,
    LogicPointNotFound = 6,
};

}  // namespace tovanest::QLPlugin
