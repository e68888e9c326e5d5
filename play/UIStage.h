#pragma once

#include "ui/UIWindowManager.h"

namespace tovanest {

// The level-start window. Not there yet: the window's template, the level's goals and boosters;
// only the retry mark, and the opening for a retry is only counted.
class UIStage : public UIWindow {
public:
    // The window was opened for a retry of the same level.
    bool isRetry = false;

    // Opens the window for the current stage (for a retry of it with retry).
    static void PopStageInfo(bool retry) {
        ++PopStageInfoCount;
        LastPopWasRetry = retry;
    }
    static inline int PopStageInfoCount = 0;
    static inline bool LastPopWasRetry = false;
};

}  // namespace tovanest
