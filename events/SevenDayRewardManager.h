#pragma once

#include <stdexcept>

#include "framework/data/DB.h"
#include "framework/util/Singleton.h"
#include "platform/json/Record.h"

namespace tovanest {

// The seven-day reward feature. Not there yet: the feature (its activity and progress); only its
// configuration record and the test of its home pop-up, with m_isActive as it is set. Nothing
// makes the object yet.
class SevenDayRewardManager : public Singleton<SevenDayRewardManager> {
public:
    // Throws "重复的单例!" when one exists.
    SevenDayRewardManager() = default;
    SevenDayRewardManager(const SevenDayRewardManager&) = delete;
    SevenDayRewardManager& operator=(const SevenDayRewardManager&) = delete;

    static inline SevenDayRewardManager*& instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}

    // A day's reward can be collected ("7DayRewardCanCollect" holds 1) while the event is active.
    bool NeedPop() const { return m_isActive && DB::GetInt("7DayRewardCanCollect", 0) == 1; }

    bool m_isActive = false;

    // The rewards of the seven days, held by the settings object. Its fields arrive with the
    // feature, so for now it reads and writes as an empty object.
    struct SevenDayRewardConfig {
        static constexpr auto jsonFields = platform::json::Fields{};
    };
};

}  // namespace tovanest
