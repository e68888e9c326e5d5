#pragma once

#include "framework/util/Delegate.h"

namespace tovanest {

// One pending entry of Timer: an action due at a time on Timer's clock, or an action that waits
// for a condition. Entries are values; two are equal when due time, condition and action are
// equal (callables compare by receiver and handler).
struct DelayAction {
    using Action = Delegate<void()>;
    using Condition = Delegate<bool()>;

    float startTime = 0.0f;  // due time in seconds on Timer::s_currentTime; 0 for conditional entries
    Condition condition;     // set: the entry waits until it answers true
    Action action;           // what to run (may be none for a condition that does the work itself)

    friend bool operator==(const DelayAction& a, const DelayAction& b) {
        return a.startTime == b.startTime && a.condition == b.condition && a.action == b.action;
    }
};

}  // namespace tovanest
