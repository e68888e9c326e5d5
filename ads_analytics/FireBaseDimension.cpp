/*
 * Collects analytics events at any time and releases them one by one once the service family is
 * ready. LogEvent and LogOnceStepEvent snapshot the player's situation into an Event and queue it;
 * Update, called every frame, polls the dependency check and then sends. `state` is the gate
 * between the two sides: until it is 0, events wait in the queue, while user properties are
 * discarded. Answers that arrive late reach the facade through m_self, which its destructor
 * empties.
 */
#include "ads_analytics/FireBaseDimension.h"

#include <algorithm>
#include <exception>

#include "ads_analytics/AnalyticsStream.h"
#include "ads_analytics/FireBaseDimensionCalls.h"
#include "ads_analytics/FirebaseInstallations.h"
#include "ads_analytics/FirebaseMessaging.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/DateTime.h"
#include "platform/text/Guid.h"
#include "platform/text/Numbers.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {
constexpr const char* kQueueTag = "FireBaseDimension";
// The app-analytics user id of this install, made once.
constexpr const char* kUserIdKey = "FirebaseUserId";

bool IsLevelEvent(std::string_view name) {
    return name == "level_start" || name == "level_end" || name == "level_up";
}

// Buckets the purchase total for the "PurchaseLevel" property; a limit belongs to the higher
// bucket, so 4.99 gives 1 and 5 gives 2. The negated test sends NaN to 0 along with zero and
// negative totals.
int PurchaseLevel(float total) {
    if (!(total > 0)) return 0;
    if (total < 5) return 1;
    if (total < 10) return 2;
    if (total < 20) return 3;
    return 4;
}
}  // namespace

FireBaseDimension::FireBaseDimension() : m_queue(MaxWaiting) {}

FireBaseDimension::~FireBaseDimension() {
    *m_self = nullptr;
    FireBaseDimensionCalls::Forget(this);
}

void FireBaseDimension::PrintInstanceID() {
    ++FireBaseDimensionCalls::Of(this).InstanceTokenRequests;
    std::weak_ptr<FireBaseDimension*> self = m_self;
    FirebaseInstallations::GetTokenAsync(true, [self](const FirebaseInstallations::Result& result) {
        // Both tests are needed: the lock fails once the facade is gone, and the inner pointer is
        // null if something still holds the shared pointer while the facade is being destroyed.
        const auto held = self.lock();
        if (!held || *held == nullptr || result.faulted || result.cancelled) return;
        (*held)->InstanceToken = result.token;
    });
}

void FireBaseDimension::OnMessageReceived(const std::string& message) {
    platform::Log::info(std::string(Tag) + ": Received a new message: " + message);
}

std::string FireBaseDimension::InstallUserId() {
    // Generated on first use and read back from the preferences afterwards, so every call gives
    // the same id as long as they are kept.
    if (!platform::Prefs::hasKey(kUserIdKey)) platform::Prefs::setString(kUserIdKey, platform::Guid::newGuid());
    return platform::Prefs::getString(kUserIdKey);
}

int FireBaseDimension::MinutesSinceRegistration() {
    // The parsed time is cached in m_regDay, with 0 meaning not known yet. Text that is no number
    // or lies outside the range of DateTime is ignored, and the preference is read again on the
    // next call.
    if (m_regDay == 0 && platform::Prefs::hasKey("RegDay")) {
        int64_t ticks = 0;
        if (platform::tryParseInt64(platform::Prefs::getString("RegDay"), ticks) && ticks > 0 &&
            ticks <= platform::DateTime::MaxTicks) {
            m_regDay = ticks;
        }
    }
    if (m_regDay == 0) return 0;
    const platform::DateTime registered(m_regDay, platform::DateTimeKind::Local);
    return static_cast<int>((platform::DateTime::now() - registered).totalMinutes());
}

void FireBaseDimension::Queue(Event event) {
    // Room for "LT" and "Lv" now, so that the frame that submits the event allocates nothing.
    event.parameters.reserve(event.parameters.size() + 2);
    // Zero means that neither an event nor a send slot has set the time yet. Putting it in the
    // future holds back the first event: queued at 2 s, it sets 7 s, and Update sends only after
    // 7.2 s.
    if (m_lastSumbitTime == 0) m_lastSumbitTime = platform::Time::time() + kFirstEventDelay;
    // Logs the first drop and then each hundredth (1, 100, 200), so a long wait does not flood the
    // log.
    if (m_queue.Push(std::move(event)) && (m_queue.Dropped() == 1 || m_queue.Dropped() % 100 == 0)) {
        GameDebug::LogError(Tag, "the app-analytics family takes nothing yet: " + std::to_string(m_queue.Dropped()) +
                                     " waiting events dropped, the oldest first");
    }
}

// Group, minutes and stage are taken now, not at sending, so an event that waits still describes
// the moment it was logged.
void FireBaseDimension::LogEvent(std::string_view name, Parameters parameters) {
    std::string eventName(name);
    std::replace(eventName.begin(), eventName.end(), ':', '_');
    // Leaves room for what Update appends: an ordinary event has up to 8 plus "LT" and "Lv", a
    // level event up to 9 plus "LT", so both end at 10 at most. An event over its limit is refused
    // whole, not shortened.
    const size_t limit = IsLevelEvent(eventName) ? kMaxLevelParameters : kMaxParameters;
    if (parameters.size() > limit) {
        GameDebug::LogError(Tag, "firebase too many parameters!");
        return;
    }
    Event event;
    event.name = std::move(eventName);
    event.parameters = std::move(parameters);
    event.abGroup = App::ABUser;
    event.minutesSinceRegistration = MinutesSinceRegistration();
    event.stage = playerStage != nullptr ? playerStage() : kFreshPlayerStage;
    Queue(std::move(event));
}

void FireBaseDimension::LogOnceStepEvent(std::string_view name) {
    if (m_onceEvents.empty()) m_onceEvents = DB::GetStringArray(kOnceKey);
    // Counted before the duplicate test, so the number is the step's position in this run, not
    // among new steps: if two known steps come first, a new third one reports Step 3.
    ++m_progressStep;
    if (std::find(m_onceEvents.begin(), m_onceEvents.end(), name) != m_onceEvents.end()) return;
    // The name is remembered as passed, with its ":", because the search above compares raw names;
    // only the reported copy is rewritten. It is stored before the event is queued, so the step is
    // not reported again even if the event is never sent.
    m_onceEvents.emplace_back(name);
    DB::SetStringArray(kOnceKey, m_onceEvents);
    std::string stepName(name);
    std::replace(stepName.begin(), stepName.end(), ':', '_');
    Event event;
    event.name = "OnceStep";
    event.parameters = {{"OpenApp", std::to_string(App::OpenAppCount)},
                        {"Step", std::to_string(m_progressStep)},
                        {"StepName", stepName}};
    event.abGroup = App::ABUser;
    event.minutesSinceRegistration = MinutesSinceRegistration();
    event.stage = playerStage != nullptr ? playerStage() : kFreshPlayerStage;
    event.open = App::OpenAppCount;
    Queue(std::move(event));
    GameDebug::Log(Tag, "OnceEvent:OpenApp" + std::to_string(App::OpenAppCount) + ":Step:" +
                            std::to_string(m_progressStep) + ":Name:" + stepName);
}

void FireBaseDimension::SetUserProperty(std::string_view key, std::string_view value) {
    if (state != 0) return;
    m_userProperties.insert_or_assign(std::string(key), std::string(value));
    AnalyticsStream::Record(Tag, "user_property", key, {{"value", std::string(value)}});
}

// Only the first call counts; the callback of a later one is ignored. The check is tried at once,
// and if the kit has no answer yet, Update repeats it each frame.
void FireBaseDimension::Init(std::function<void()> onSuccess) {
    if (m_initAsked) return;
    m_initAsked = true;
    m_onSuccess = std::move(onSuccess);
    m_userId = InstallUserId();
    GameDebug::Log(Tag, "Start Init");
    CheckDependencies();
}

// The family answers its dependency check when it is ready to: until then the kit reports 7.
void FireBaseDimension::CheckDependencies() {
    const int status = RemoteConfigKit::Current().DependencyStatus();
    if (status == RemoteConfigKit::kStatusUnreported) return;
    // Ends the polling for good, whichever way the answer went. On failure `state` keeps the
    // non-zero status, so Update never sends, and the callback is released without being run.
    m_checkDone = true;
    if (status != 0) {
        GameDebug::LogError(Tag, "Could not resolve all Firebase dependencies: status " + std::to_string(status));
        state = status;
        m_onSuccess = nullptr;
        return;
    }
    Started();
}

void FireBaseDimension::Started() {
    // Must come first, since SetUserProperty ignores everything while `state` is not 0.
    state = 0;
    SetUserProperty("Campaign", App::Campaign);
    SetUserProperty("MediaSource", App::MediaSource);
    SetUserProperty("ABUser", std::to_string(App::ABUser));
    SetUserProperty("PlayDays", QuilloraPlugin::GetPlayDays());
    SetUserProperty("PurchaseLevel", std::to_string(PurchaseLevel(DB::GetFloat("TotalPurchase", 0))));
    SetUserProperty("Install", App::isVersionNewUser ? "New" : "Upgrade");
    SetUserProperty("UserSpeed", std::to_string(DB::GetInt("DynamicStage_IsOpenUser", 0)));
    SetUserProperty("UserScore", std::to_string(platform::Prefs::getInt("HighValueUserScore", 0)));
    SetUserProperty("UserLT", std::to_string(App::LT));
    SetUserProperty("BundleVersion", std::to_string(GameBundleManager::LocalBundleVersionNum()));
    // The remote flags' fetch of this run; `onSuccess` runs once its values were stored.
    m_syncRemoteConfig = true;
    CloudFlag::Instance().LoadServerFlag("", std::move(m_onSuccess));
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_onSuccess = nullptr;
    GameDebug::Log(Tag, "init success");
    // Push messaging, once per run, as soon as the family is ready (not in a frame of its own).
    if (!m_initMessaging) InitMessaging();
}

void FireBaseDimension::Update() {
    if (m_initAsked && !m_checkDone) CheckDependencies();
    if (state != 0) return;
    const float now = platform::Time::time();
    // At most one event leaves per call, and the next has to wait for more than 0.2 s of game
    // time.
    if (now - m_lastSumbitTime <= kSendInterval) return;
    if (Event* next = m_queue.Next()) {
        // Appended to the queued event itself, so Events() shows the parameters as sent. "LT" is
        // the value at sending, whereas "Lv" is the stage captured at logging.
        next->parameters.emplace_back("LT", std::to_string(App::LT));
        if (!IsLevelEvent(next->name)) next->parameters.emplace_back("Lv", std::to_string(next->stage));
        GameDebug::Log(kQueueTag, next->name);
        AnalyticsStream::Record(Tag, "event", next->name, next->parameters);
        m_queue.MarkSent();
    }
    // Stamped even when nothing was waiting, so an empty queue is also looked at only once per
    // interval.
    m_lastSumbitTime = now;
}

void FireBaseDimension::InitMessaging() {
    // Set before the attempt, so set-up that throws is logged and not tried again.
    m_initMessaging = true;
    try {
        FirebaseMessaging::SetTokenRegistrationOnInitEnabled(true);
        std::weak_ptr<FireBaseDimension*> self = m_self;
        FirebaseMessaging::AddTokenReceived([self](const std::string& token) {
            if (const auto held = self.lock(); held && *held) (*held)->OnTokenReceived(token);
        });
        FirebaseMessaging::AddMessageReceived([self](const std::string& message) {
            if (const auto held = self.lock(); held && *held) (*held)->OnMessageReceived(message);
        });
    } catch (const std::exception& e) {
        GameDebug::LogError(Tag, std::string("FirebaseMessaging Error:") + e.what());
    }
}

}  // namespace tovanest
