/*
 * Decides whether a feed is due again from its state, the time of its last success and an optional
 * condition.
 */
#include "cloud/CloudDataState.h"

#include <utility>

namespace tovanest {

CloudDataState::CloudDataState(int interval, StateAction onDataStateChange, Condition refreshCondition)
    : refreshInterval(interval),
      refreshCondition(std::move(refreshCondition)),
      onDataStateChange(std::move(onDataStateChange)) {}

platform::DateTime CloudDataState::Now() { return ServerTime ? ServerTime() : platform::DateTime::utcNow(); }

void CloudDataState::SetState(RequestState value) {
    state = value;
    if (onDataStateChange) onDataStateChange(value);
    // The action may have moved the state on; only a success still standing is stamped.
    if (state == RequestState::RequestSuccess) refreshTime = Now();
}

bool CloudDataState::NeedRefresh() {
    if (state == RequestState::Requesting || state == RequestState::RequestSuccess) return false;
    if (refreshCondition && !refreshCondition()) {
        // Set directly, so the action is not told. With an interval below 1, this state also holds
        // off later refreshes until it changes.
        state = RequestState::Checked;
        return false;
    }
    if (ignoreInterval) return true;
    if (refreshInterval < 1) return state != RequestState::Checked;
    // With an interval of 60 and a success at 12:00:00, the feed is due from 12:01:00.
    return refreshTime.addSeconds(refreshInterval) <= Now();
}

}  // namespace tovanest
