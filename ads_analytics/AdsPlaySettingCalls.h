#pragma once

namespace tovanest::QLPlugin {

// What the stand-in AdsPlaySetting has been asked, for tests.
struct AdsPlaySettingCalls {
    static inline int RefreshPerDayCount = 0;
    static inline int RefreshPerStageCount = 0;
};

}  // namespace tovanest::QLPlugin
