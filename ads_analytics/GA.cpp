/*
 * Turns the game's analytics calls into records in the analytics stream by two routes. Design
 * events join the paced queue and leave one at a time in Update, while resources, stages,
 * purchases, dimensions and the start are recorded within the call itself. The once-only calls
 * first pass RememberOnce, which shares one stored list of names, and then join the same queue.
 * Init does not switch sending on: until SetActive(true) is called, design events wait and the
 * oldest may be dropped.
 */
#include "ads_analytics/GA.h"

#include <algorithm>
#include <cstdio>

#include "ads_analytics/AnalyticsStream.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "GA";
// The design-event service's name in the analytics stream.
constexpr const char* kService = "GA";

// "%g" keeps six significant digits and cuts trailing zeros: 1.0 gives "1", 0.25 gives "0.25" and
// 1234567 gives "1.23457e+06".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

const char* StatusName(GA::StageStatus status) {
    switch (status) {
        case GA::StageStatus::Start: return "Start";
        case GA::StageStatus::Complete: return "Complete";
        case GA::StageStatus::Fail: return "Fail";
        case GA::StageStatus::Undefined: break;
    }
    return "Undefined";
}
}  // namespace

// MaxWaiting is read once here; changing it later does not resize this facade's queue.
GA::GA() : m_queue(MaxWaiting) {
    if (DB::HasKey(kOnceKey)) m_gaOnceOnlyKey = DB::GetStringArray(kOnceKey);
}

void GA::Queue(Event event) {
    // Push returns true when it dropped an event. The first drop and then every hundredth one (1,
    // 100, 200) are logged, so a long wait does not flood the log.
    if (m_queue.Push(std::move(event)) && (m_queue.Dropped() == 1 || m_queue.Dropped() % 100 == 0)) {
        GameDebug::LogError(kTag, "the design-event service takes nothing yet: " + std::to_string(m_queue.Dropped()) +
                                      " waiting events dropped, the oldest first");
    }
}

void GA::LogEvent(std::string_view name) { Queue(Event{std::string(name), std::nullopt, std::nullopt}); }

void GA::LogEvent(std::string_view name, float value) { Queue(Event{std::string(name), value, std::nullopt}); }

bool GA::RememberOnce(std::string_view name) {
    if (std::find(m_gaOnceOnlyKey.begin(), m_gaOnceOnlyKey.end(), name) != m_gaOnceOnlyKey.end()) return false;
    m_gaOnceOnlyKey.emplace_back(name);
    // Stored before the event is sent, so the name counts as reported from here on, even while its
    // event still waits in the queue.
    DB::SetStringArray(kOnceKey, m_gaOnceOnlyKey);
    return true;
}

void GA::OnceOnlyEvent(std::string_view name) {
    if (RememberOnce(name)) LogEvent("OnceEvent:Normal:" + std::string(name));
}

void GA::OnceOnlyEvent(std::string_view name, float value) {
    if (RememberOnce(name)) LogEvent("OnceEvent:Normal:" + std::string(name), value);
}

void GA::OnceOnlyStepEvent(std::string_view name) {
    // Counts the call even when the name is already remembered, so the number is the step's place
    // in this run: after two known steps, a new third one is sent as "003".
    ++m_onceProgress;
    if (!RememberOnce(name)) return;
    char step[16];
    std::snprintf(step, sizeof step, "%03d", m_onceProgress);
    Queue(Event{"OnceEvent:OpenApp" + std::to_string(App::OpenAppCount) + ":Step:" + step + ":" + std::string(name), 1.0f,
                m_onceProgress});
}

void GA::LogResource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                     std::string_view itemId) {
    m_resources.push_back(Resource{flow, std::string(currency), amount, std::string(itemType), std::string(itemId)});
    AnalyticsStream::Record(kService, "resource", currency,
                            {{"flow", flow == ResourceFlow::Source ? "Source" : flow == ResourceFlow::Sink ? "Sink" : "Undefined"},
                             {"amount", Number(amount)},
                             {"itemType", std::string(itemType)},
                             {"itemId", std::string(itemId)}});
}

void GA::LogStage(StageStatus status, std::string_view name, std::string_view sub1, std::string_view sub2) {
    m_stages.push_back(Stage{status, std::string(name), std::string(sub1), std::string(sub2)});
    AnalyticsStream::Record(kService, "progression", std::string(StatusName(status)) + ":" + std::string(name),
                            {{"progression02", std::string(sub1)}, {"progression03", std::string(sub2)}});
}

void GA::LogBusinessEvent(Business business) {
    // Recorded before the move below, which takes the strings out of the purchase.
    AnalyticsStream::Record(kService, "business", business.itemId,
                            {{"currency", business.currency},
                             {"amount", std::to_string(business.amount)},
                             {"itemType", business.itemType},
                             {"cartType", business.cartType}});
    m_businesses.push_back(std::move(business));
}

void GA::Init() {
    GameDebug::Log(kTag, "GAInit");
    // The kit (not there yet, see the class) would start here with the edition's game and secret
    // keys (App::Skin()->GA_Key, GA_Screct) and App::Version(); the keys never reach a log.
    m_started = true;
    AnalyticsStream::Record(kService, "start", "GA", {{"version", App::Version()}});
}

void GA::Dimension1(std::string_view value) {
    // The test is whether a value was set, not what it holds, so an empty text also takes the slot
    // for the run.
    if (m_dimensions[0]) return;
    m_dimensions[0] = std::string(value);
    AnalyticsStream::Record(kService, "dimension", "Dimension1", {{"value", std::string(value)}});
}
void GA::Dimension2(std::string_view value) {
    if (m_dimensions[1]) return;
    m_dimensions[1] = std::string(value);
    AnalyticsStream::Record(kService, "dimension", "Dimension2", {{"value", std::string(value)}});
}
void GA::Dimension3(std::string_view value) {
    if (m_dimensions[2]) return;
    m_dimensions[2] = std::string(value);
    AnalyticsStream::Record(kService, "dimension", "Dimension3", {{"value", std::string(value)}});
}

void GA::Update() {
    if (!m_active) return;
    // Points into the queue's own storage, which MarkSent may clear, so everything read from it
    // comes before that call.
    const Event* next = m_queue.Next();
    if (next == nullptr) return;
    const float now = platform::Time::time();
    // With a last send at 10.0, an event still waits at 11.0 and goes at 11.02. The last-send time
    // starts at 0, so nothing goes in the first second.
    if (now - m_updateTime <= kSendInterval) return;
    if (next->step) GameDebug::Log(kTag, "GAStep:" + std::to_string(*next->step));
    // A closed stream skips the record only; the event is still marked sent and the pace still
    // counts it.
    if (AnalyticsStream::IsOpen()) {
        AnalyticsStream::Record(kService, "design", next->name,
                                next->value ? AnalyticsStream::Parameters{{"value", Number(*next->value)}}
                                            : AnalyticsStream::Parameters{});
    }
    m_queue.MarkSent();
    m_updateTime = now;
}

}  // namespace tovanest
