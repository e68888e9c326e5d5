/*
 * Looks up data about the user's location from a web service and derives a country code from it.
 * GetUserIpInformation reads the stored copy and starts Request; both leave their outcome in
 * m_result, and Update turns that into the one call of the callback, so Update has to be called
 * regularly. The parsed data sits in the static UserIpData, shared by all detectors, and once it
 * is there no new lookup begins. GetCountryCode can be called at any time, as it falls back to the
 * device's language.
 */
#include "framework/services/IpDetector.h"

#include "framework/services/GameDebug.h"

#include <cctype>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/web/Web.h"

namespace tovanest {

namespace {

constexpr const char* kLogPrefix = "IpDetector: ";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A rough guess, with one country per language: a device set to Portuguese gives BR wherever it
// is. A language not listed gives an empty string, which callers must expect.
std::string LanguageCountryCode(platform::SystemLanguage language) {
    using L = platform::SystemLanguage;
    switch (language) {
        case L::Korean: return "KR";
        case L::Russian: return "RU";
        case L::Indonesian: return "ID";
        case L::ChineseTraditional:
        case L::ChineseSimplified: return "CN";
        case L::Portuguese: return "BR";
        case L::Japanese: return "JP";
        case L::Italian: return "IT";
        case L::German: return "DE";
        case L::French: return "FR";
        case L::Turkish: return "TR";
        case L::Thai: return "TH";
        case L::Polish: return "PL";
        case L::Spanish: return "ES";
        case L::Vietnamese: return "VN";
        case L::Afrikaans: return "ZA";
        case L::English: return "US";
        default: return "";
    }
}

}  // namespace

IpDetector* IpDetector::Instance = nullptr;
std::optional<IpDetector::IpData> IpDetector::UserIpData;
std::string IpDetector::ServiceUrl;

IpDetector::IpDetector() : m_self(std::make_shared<IpDetector*>(this)) {
    // The first detector stays the shared one; a second neither replaces it here nor clears it in
    // its destructor.
    if (!Instance) Instance = this;
}

IpDetector::~IpDetector() {
    *m_self = nullptr;
    if (Instance == this) Instance = nullptr;
}

void IpDetector::LogAnswer(const std::string& text) {
    if (App::DevelopMode()) platform::Log::info(std::string(kLogPrefix) + kStoreKey + " " + text);
}

// Three outcomes: data; nothing with error false, for blank text or "null"; nothing with error
// true, for text that can't be parsed. Callers need the flag to tell the last two apart.
std::optional<IpDetector::IpData> IpDetector::ParseAnswer(const std::string& text, bool& error) {
    error = false;
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed == "null") return std::nullopt;
    std::string reason;
    auto data = platform::json::fromJson<IpData>(text, &reason);
    if (!data) error = true;
    return data;
}

void IpDetector::GetUserIpInformation(Callback onComplete, std::function<bool()> activeCondition) {
    // With the data already known, onComplete is neither kept nor called, so a caller should look
    // at UserIpData first.
    if (UserIpData) return;
    m_activeCondition = std::move(activeCondition);
    m_onComplete = std::move(onComplete);
    if (DB::HasKey(kStoreKey)) {
        const std::string stored = DB::GetString(kStoreKey);
        LogAnswer(stored);
        bool error = false;
        auto data = ParseAnswer(stored, error);
        if (data) {
            UserIpData = std::move(data);
            m_result = IpState::Success;
        } else {
            // A broken copy would block every later lookup: drop it and ask the service again.
            platform::Log::error(std::string(kLogPrefix) + "the stored " + kStoreKey +
                                 " does not parse; it is deleted and looked up again");
            // Blank text and "null" come here too, since ParseAnswer returns no data for them.
            DB::DeleteKey(kStoreKey);
        }
    }
    App::StartCoroutineWork(Request(m_self));
}

// The holder is taken by value, so the coroutine has its own copy and can still read it after the
// detector is gone.
platform::Routine IpDetector::Request(std::shared_ptr<IpDetector*> self) {
    if (ServiceUrl.empty()) {
        // A build without a lookup service is a setting, not a fault: say so only to developers.
        GameDebug::Log("IpDetector", "no lookup service is configured");
        // The failure isn't reported from here: Update finds the code and runs the callback with
        // no data.
        if (*self) (*self)->m_result = IpState::NetError;
        co_return;
    }
    auto request = co_await platform::Web::get(ServiceUrl)->send();
    // Read after the wait, because the detector may have been destroyed meanwhile. Nothing below
    // suspends again, so this one check covers the rest of the routine.
    IpDetector* detector = *self;
    if (!detector) co_return;
    if (request->result() != platform::WebResult::Success) {
        platform::Log::warning(std::string(kLogPrefix) + "the lookup failed: " + request->error());
        detector->m_result = IpState::NetError;
        co_return;
    }
    const std::string body(request->text());
    bool error = false;
    auto data = ParseAnswer(body, error);
    if (data) {
        UserIpData = std::move(data);
        // The answer is stored as it came, not re-encoded, so a later start runs the same text
        // through ParseAnswer.
        DB::SetString(kStoreKey, body);
        LogAnswer(body);
        detector->m_result = IpState::Success;
    } else if (error) {
        // The body is added to the error line only in develop mode.
        platform::Log::error(std::string(kLogPrefix) + "the answer does not parse" +
                             (App::DevelopMode() ? ": " + body : std::string()));
        detector->m_result = IpState::DataError;
    } else {
        // A blank or "null" answer clears the data in memory, while one that doesn't parse leaves
        // it as it was. Both are reported as DataError.
        UserIpData.reset();
        detector->m_result = IpState::DataError;
    }
}

void IpDetector::Update() {
    switch (m_result) {
        case IpState::NetError:
        case IpState::DataError: {
            // On failure the active condition isn't asked. The members are cleared before the
            // call, so the callback may start a new lookup without its new callback being wiped,
            // and the result is reported once.
            Callback onComplete = std::move(m_onComplete);
            m_onComplete = nullptr;
            m_activeCondition = nullptr;
            m_result = IpState::None;
            if (onComplete) onComplete(std::nullopt);
            break;
        }
        case IpState::Success: {
            if (!m_onComplete) break;
            // While the condition is false, result and callback stay in place and the question is
            // put again at the next Update.
            if (m_activeCondition && !m_activeCondition()) break;
            Callback onComplete = std::move(m_onComplete);
            m_onComplete = nullptr;
            m_activeCondition = nullptr;
            m_result = IpState::None;
            onComplete(UserIpData);
            break;
        }
        case IpState::None: break;
    }
}

std::string IpDetector::GetCountryCode() {
    if (UserIpData) {
        // Service data wins over the language guess, but a blank code doesn't count. " us " is
        // trimmed and raised to "US", the same form as the codes in LanguageCountryCode.
        const std::string_view code = Trimmed(UserIpData->CountryCode);
        if (!code.empty()) {
            std::string upper(code);
            // std::toupper, like std::isspace, is undefined for negative char values, hence the
            // cast.
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
    }
    return LanguageCountryCode(platform::Application::systemLanguage());
}

}  // namespace tovanest
