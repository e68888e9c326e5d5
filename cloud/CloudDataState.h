#pragma once

#include <functional>

#include "platform/text/DateTime.h"

namespace tovanest {

// The refresh bookkeeping of one remote data feed (a leaderboard, a team list): whether its
// request runs, has answered or has been shown, when it last answered well on the server clock,
// and whether it is due again. The owner asks NeedRefresh before a request, sets the state as the
// request runs and answers, and sets Checked once it has shown the result. Main thread only.
class CloudDataState {
public:
    // Numbers fixed.
    enum class RequestState { None = 0, Requesting = 1, RequestSuccess = 2, RequestFail = 3, Checked = 4 };

    using StateAction = std::function<void(RequestState)>;
    using Condition = std::function<bool()>;

    // `interval` in seconds; below 1 the feed has no interval. The action hears every SetState;
    // a condition that answers false means the feed is not wanted now.
    explicit CloudDataState(int interval, StateAction onDataStateChange = nullptr, Condition refreshCondition = nullptr);

    RequestState GetState() const { return state; }
    // Stores the state and tells the action; when the state is still RequestSuccess after the
    // action, the server time now becomes the last refresh.
    void SetState(RequestState value);
    void SetIgnoreInterval(bool value) { ignoreInterval = value; }
    void ResetRefreshTime() { refreshTime = platform::DateTime::MinValue; }
    // Back to None without telling the action.
    void ResetState() { state = RequestState::None; }
    bool NeedRefresh();

    platform::DateTime RefreshTime() const { return refreshTime; }

    // The server clock the states read (UTC); none reads the frame's wall clock.
    static inline platform::DateTime (*ServerTime)() = nullptr;

private:
    static platform::DateTime Now();

    RequestState state = RequestState::None;
    platform::DateTime refreshTime = platform::DateTime::MinValue;
    int refreshInterval;
    bool ignoreInterval = false;
    Condition refreshCondition;
    StateAction onDataStateChange;
};

}  // namespace tovanest
