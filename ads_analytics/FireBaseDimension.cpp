#include "ads_analytics/FireBaseDimension.h"

#include <algorithm>

#include "ads_analytics/FireBaseDimensionCalls.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/time/Time.h"

namespace tovanest {

void FireBaseDimension::LogEvent(std::string_view name, Parameters parameters) {
    std::string eventName(name);
    std::replace(eventName.begin(), eventName.end(), ':', '_');
    if (parameters.size() > kMaxParameters) {
        GameDebug::LogError("FireBaseDimension", "The event " + eventName + " has " + std::to_string(parameters.size()) +
                                                     " parameters, more than " + std::to_string(kMaxParameters));
        return;
    }
    const int stage = playerStage != nullptr ? playerStage() : kFreshPlayerStage;
    m_queue.Push(Event{std::move(eventName), std::move(parameters), App::ABUser, App::PlayMinutes, stage});
}

void FireBaseDimension::SetUserProperty(std::string_view key, std::string_view value) {
    m_userProperties.insert_or_assign(std::string(key), std::string(value));
}

void FireBaseDimension::Update() {
    m_queue.SendDue(platform::Time::realTimeSinceStart);
    if (m_fetchStarted) return;
    state = RemoteConfigKit::Current().DependencyStatus();
    if (state != 0) return;
    m_fetchStarted = true;
    CloudFlag::Instance().LoadServerFlag("", {});
}
FireBaseDimension::~FireBaseDimension() { FireBaseDimensionCalls::Forget(this); }

void FireBaseDimension::RequestInstanceToken() { ++FireBaseDimensionCalls::Of(this).InstanceTokenRequests; }

}  // namespace tovanest
