/*
 * Drives a state through loading, running and reloading while it waits for its asset bundles. Load
 * and ReLoad reopen the load and call a start hook; LoadSubscribeBundles makes the requests, whose
 * callbacks move two counters. Until the load is done, the three update methods poll
 * DetectComplete, which checks the counters, a minimum time and any extra conditions. A later
 * Update then announces completion, and the running hooks take the place of the loading ones.
 */
#include "framework/app/State.h"

#include <algorithm>
#include <typeinfo>

#include "framework/services/IBundleRequestAction.h"
#include "framework/services/IBundleSource.h"
#include "framework/services/TestBundleRequestState.h"
#include "framework/app/App.h"
#include "framework/util/TypeName.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {
float now() { return platform::Time::time(); }
}  // namespace

// ---- State ----

std::string State::ClassName() const { return TypeName::Of(typeid(*this)); }

const char* State::ToString(StateFlow flow) {
    switch (flow) {
        case StateFlow::None: return "None";
        case StateFlow::Loading: return "Loading";
        case StateFlow::LoadComplete: return "LoadComplete";
        case StateFlow::WaittingUnLoad: return "WaittingUnLoad";
        case StateFlow::ReLoad: return "ReLoad";
        case StateFlow::ReLoading: return "ReLoading";
    }
    return "Unknown";
}

void State::ChangeFlow(StateFlow flow) {
    m_flow = flow;
    GameDebug::DebugTrace(ClassName(), std::string("ChangeFlow:") + ToString(flow));
}

void State::UnLoadAfterChangeState() { ChangeFlow(StateFlow::WaittingUnLoad); }

// The load duration is rounded to a coarse step: 1.5 seconds gives 1, 3 gives 5, 12 gives 15, and
// 20 or more gives 30.
int State::TotalLoadTime() const {
    const float duration = m_endLoadTime - m_startLoadTime;
    if (duration < 2) return 1;
    if (duration < 5) return 5;
    if (duration < 10) return 10;
    if (duration < 15) return 15;
    if (duration < 20) return 20;
    return 30;
}

void State::Load(bool isfirstLoad) {
    m_startLoadTime = now();
    ChangeFlow(StateFlow::Loading);
    isFirstLoad = isfirstLoad;
    m_isLoadComplete = false;
    // Cleared before the start hook, because a hook that calls LoadSubscribeBundles may set the
    // flag and clearing it afterwards would lose that.
    m_nothingToRequest = false;
    if (isfirstLoad) {
        OnFirstLoadStart();
    } else {
        OnSecondLoadStart();
    }
}

void State::ReLoad() {
    m_startLoadTime = now();
    ChangeFlow(StateFlow::ReLoading);
    m_isLoadComplete = false;
    m_nothingToRequest = false;
    OnSecondLoadStart();
    isFirstLoad = false;
}

void State::Unload() { OnUnLoad(); }

void State::DetectComplete() {
    // Equal counters are not enough: 0 of 0 also holds before anything was requested, so either a
    // request must have been counted or the flag must say there is nothing to wait for.
    const bool counted = TargetCount >= 1 || m_nothingToRequest;
    if (!counted || TargetCount != LoadedCount) return;
    if (m_waitTime > 0 && !(now() > m_waitEndTime)) return;
    if (m_loadingFinishedCondition.empty()) {
        m_isLoadComplete = true;
        return;
    }
    // Conditions run in the order added, and each is dropped once it holds, so it is not asked
    // again. The first failure ends this pass. When the last one goes, it is the next call that
    // sets m_isLoadComplete.
    while (!m_loadingFinishedCondition.empty()) {
        // A condition may add conditions while it runs: take it out by position afterwards.
        std::function<bool()> condition = m_loadingFinishedCondition.front();
        if (!condition || !condition()) break;
        m_loadingFinishedCondition.erase(m_loadingFinishedCondition.begin());
    }
}

void State::Update() {
    if (m_isLoadComplete) {
        if (m_flow == StateFlow::Loading) {
            ChangeFlow(StateFlow::LoadComplete);
            m_endLoadTime = now();
            OnLoadComplete();
            GameDebug::DebugTrace(ClassName(), "LoadComplete");
            GameDebug::Log("执行顺序", "---LoadComplete");
        } else if (m_flow == StateFlow::ReLoading) {
            // A finished reload goes back to Loading with m_isLoadComplete still true, so the next
            // Update takes the first branch and calls OnLoadComplete too.
            OnReloadComplete();
            ChangeFlow(StateFlow::Loading);
        }
        OnUpdate();
    } else {
        DetectComplete();
        OnLoadingUpdate();
    }
    Pool.Update();
}

void State::FixUpdate() {
    if (m_isLoadComplete) {
        OnFixUpdate();
    } else {
        DetectComplete();
        OnLoadingFixUpdate();
    }
}

void State::LateUpdate() {
    if (m_isLoadComplete) {
        OnLateUpdate();
    } else {
        DetectComplete();
        OnLoadingLateUpdate();
    }
}

void State::SetLoadingFinishedCondition(std::function<bool()> condition) {
    m_loadingFinishedCondition.push_back(std::move(condition));
}

void State::SetMinLoadTime(float seconds) {
    m_waitTime = seconds;
    // Called at time 10 with 2 seconds, this holds loading open until the clock is past 12; zero
    // or less means no wait.
    m_waitEndTime = now() + seconds;
}

void State::CountPreLoad(IBundleRequestState&) { ++TargetCount; }

void State::CountLoaded(IBundleRequestState& request) {
    ++LoadedCount;
    OnSubscribeBundleLoaded(request.GetBundleName(), TargetCount, LoadedCount);
}

void State::SubscribeBundle(std::string_view bundle, bool autoLoadAtlas) {
    SubscribeBundleWitchCondition(bundle, {}, autoLoadAtlas);
}

void State::SubscribeBundleWitchCondition(std::string_view bundle, std::function<bool()> loadCondition, bool autoLoadAtlas) {
    for (const StateBundle& entry : m_subscribeBundles) {
        if (entry.bundle == bundle) return;
    }
    m_subscribeBundles.push_back(StateBundle{autoLoadAtlas, std::string(bundle), std::move(loadCondition)});
}

void State::UnSubscribeBundle(std::string_view bundle) {
    const auto removed = std::erase_if(m_subscribeBundles, [&](const StateBundle& entry) { return entry.bundle == bundle; });
    if (removed > 0) GameDebug::Log(ClassName(), "cut subscribe bundle:" + std::string(bundle));
}

void State::UnLoadSubscribeBundle(std::string_view bundle, bool unSubscribe) {
    const bool subscribed = std::any_of(m_subscribeBundles.begin(), m_subscribeBundles.end(),
                                        [&](const StateBundle& entry) { return entry.bundle == bundle; });
    if (!subscribed) return;
    // The copy keeps the name valid for UnLoad when bundle views the very entry that
    // UnSubscribeBundle erases.
    const std::string name(bundle);
    if (unSubscribe) UnSubscribeBundle(name);
    IBundleSource::Current().UnLoad(name);
}

void State::UnLoadAllSubscribeBundle(bool unSubscribe) {
    for (const StateBundle& entry : m_subscribeBundles) IBundleSource::Current().UnLoad(entry.bundle);
    if (unSubscribe) m_subscribeBundles.clear();
}

int State::LoadSubscribeBundles() {
    if (m_subscribeBundles.empty()) {
        GameDebug::Log(ClassName(), "当前没有订阅任何Bundle.");
        m_nothingToRequest = true;
        return 0;
    }
    int started = 0;
    // Callbacks may subscribe more bundles: walk a copy.
    const std::vector<StateBundle> subscriptions = m_subscribeBundles;
    for (const StateBundle& entry : subscriptions) {
        if (entry.loadCondition && !entry.loadCondition()) {
            GameDebug::Log(ClassName(), "bundle:<color=yellow>" + entry.bundle + "</color> not need to load!");
            continue;
        }
        if (App::IsEditorMode()) {
            // Editor mode asks the source for nothing: each bundle raises both counters at once,
            // so three bundles add 3 to each while started stays 0.
            ++TargetCount;
            TestBundleRequestState state(entry.bundle);
            CountLoaded(state);
            continue;
        }
        if (IBundleSource::Current().HasLoaded(entry.bundle)) continue;
        // The callbacks hold this, so the state has to outlive its requests. TargetCount rises
        // when a request reports its start, LoadedCount when it completes.
        IBundleSource::Current().LoadBundle(entry.bundle, entry.autoLoadAtlas)
            .OnStart([this](IBundleRequestState& request) { CountPreLoad(request); })
            .OnComplete([this](IBundleRequestState& request) { CountLoaded(request); })
            .Start();
        ++started;
    }
    // Every bundle was skipped, counted or already loaded: nothing will report back.
    if (started == 0) m_nothingToRequest = true;
    return started;
}

}  // namespace tovanest
