/*
 * Holds the backend's address and keys for the run and carries the requests sent through Run. The
 * values are settled in layers: awake copies the build's settings, start picks the base URL, and a
 * developer file may then replace single members. Run hands a request to a routine on the Instance
 * component, which waits for the answer or the deadline, turns either into a CloudRequestState and
 * passes it to the caller's finish. The session token is read separately by DetectToken, which the
 * login calls before it looks at Token.
 */
#include "cloud/CloudInitializing.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "cloud/CloudBuildSettings.h"
#include "cloud/CloudRequestState.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Application.h"
#include "platform/device/Files.h"
#include "platform/json/Json.h"
#include "platform/prefs/SecretStore.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "Cloud";

// The developer file's members; one it leaves out keeps the build's value.
struct DeveloperFile {
    // Starts at -1 because 0 is a valid server type; a negative value therefore means the file did
    // not choose one.
    int ServerType = -1;
    std::string Site;
    std::string AppID;
    std::string AppKey;
    std::string Url;
    double RequestTimeout = 0.0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(ServerType), PJ_FIELD(Site), PJ_FIELD(AppID),
                                                              PJ_FIELD(AppKey), PJ_FIELD(Url), PJ_FIELD(RequestTimeout)};
};

const char* KindName(CloudServerType kind) {
    switch (kind) {
        case CloudServerType::Kii: return "Kii";
        case CloudServerType::Quillora: return "Quillora";
        case CloudServerType::None: break;
    }
    // Reached for None and for a value outside the enumeration, so the log line gets a name in
    // either case.
    return "None";
}

bool IsHttps(std::string_view url) { return url.rfind("https://", 0) == 0; }

}  // namespace

platform::Ref<CloudInitializing> CloudInitializing::Instance;

void CloudInitializing::awake() {
    // A later component leaves Instance alone once the first has woken, but still fills its own
    // members below.
    if (Instance == nullptr || !Instance->m_awake) Instance = platform::Ref<CloudInitializing>(this);
    m_awake = true;
    const platform::Runtime* runtime = platform::Runtime::tryCurrent();
    const CloudBuildSettings settings = CloudBuildSettings::ForEdition(runtime ? runtime->options().edition : "");
    ServerType = settings.ServerType;
    Site = settings.Site;
    AppID = settings.AppID;
    AppKey = settings.AppKey;
    IsDebug = settings.IsDebug;
    RequestTimeout = settings.RequestTimeout;
    Urls = settings.Urls;
}

void CloudInitializing::start() {
    // Chosen before the developer file is read, so that the file's members can override it.
    Url = GetUrlByServerType(ServerType);
    LoadDeveloperFile();
    // A build without a backend is a setting, not a fault: only a chosen backend is told.
    if (ServerType != CloudServerType::None && !Url.empty()) {
        GameDebug::Log(kTag, std::string("backend ") + KindName(ServerType) + " at " + Url);
    }
}

// Applies the file's members in a fixed order: ServerType, Site, keys, Url, time-out. A missing
// file is silent, while an unreadable one is logged and changes nothing.
void CloudInitializing::LoadDeveloperFile() {
    if (!App::DeveloperBuild()) return;
    const platform::Runtime* runtime = platform::Runtime::tryCurrent();
    if (runtime == nullptr || runtime->options().dataDir.empty()) return;
    const std::string path = runtime->options().dataDir + "/" + DeveloperFileName;
    if (!platform::Files::exists(path)) return;
    auto text = platform::Files::readAllText(path);
    std::string error = text ? std::string() : text.error;
    std::optional<DeveloperFile> file;
    if (text) file = platform::json::fromJson<DeveloperFile>(text.value, &error);
    if (!file) {
        GameDebug::LogError(kTag, path + " cannot be read: " + error);
        return;
    }
    if (file->ServerType >= 0) {
        // A value of 3 is logged and the current kind stays; the file's remaining members are
        // still applied.
        if (file->ServerType > 2) {
            GameDebug::LogError(kTag, path + ": ServerType must be 0, 1 or 2");
        } else {
            ServerType = static_cast<CloudServerType>(file->ServerType);
            Url = GetUrlByServerType(ServerType);
        }
    }
    if (!file->Site.empty()) {
        Site = file->Site;
        // Looks the address up again with the kind in force now, which the file may just have
        // changed.
        Url = GetUrlByServerType(ServerType);
    }
    if (!file->AppID.empty()) AppID = file->AppID;
    if (!file->AppKey.empty()) AppKey = file->AppKey;
    // Placed after ServerType and Site because both of those steps assign Url and would overwrite
    // an explicit address.
    if (!file->Url.empty()) {
        std::string url = file->Url;
        while (!url.empty() && url.back() == '/') url.pop_back();
        // Trailing slashes are gone by now because paths are appended with their own, as
        // CreateIndex does with "/api/apps/".
        Url = url;
    }
    // Zero, a negative number or a missing member keeps the build's time-out.
    if (file->RequestTimeout > 0) RequestTimeout = file->RequestTimeout;
}

std::string CloudInitializing::GetUrlByServerType(CloudServerType kind) const {
    std::string url = Urls.Find(Site, kind);
    if (!url.empty() && !IsHttps(url) && !App::DeveloperBuild()) {
        GameDebug::LogError(kTag, std::string("the ") + KindName(kind) + " base URL of site \"" + Site +
                                      "\" is not https; a release build does not use it");
        // With an empty Url, AutoLogin takes the run as having no backend and the game plays on
        // local data.
        return {};
    }
    return url;
}

void CloudInitializing::DetectToken() {
    // A token an older build left in the plain preferences moves into the secret store.
    if (DB::HasKey(TokenKey)) {
        const std::string legacy = DB::GetString(TokenKey);
        // Deleted whether or not it is used, so the plain copy does not remain. A token already in
        // the secret store wins over it.
        DB::DeleteKey(TokenKey);
        if (!legacy.empty() && !platform::SecretStore::has(TokenKey)) platform::SecretStore::set(TokenKey, legacy);
    }
    Token = platform::SecretStore::get(TokenKey);
}

void CloudInitializing::Log(const CloudRequestState& outcome) {
    // The status of a request without an answer, so there is no code worth printing.
    if (outcome.ResponseCode == -1) {
        GameDebug::Log(kTag, " can't connect server!");
        return;
    }
    const std::string line =
        outcome.Method + " code:" + std::to_string(outcome.ResponseCode) + "  " + outcome.Url;
    switch (outcome.Result) {
        case platform::WebResult::Success: {
            std::string text = outcome.RequestData.empty() ? line : line + "\r\n" + outcome.RequestData;
            // In the editor the answer too (an outcome never keeps one that holds a secret).
            if (platform::Application::isEditor()) text += "\r\nResponse\r\n" + outcome.DataText;
            GameDebug::Log(kTag, text);
            break;
        }
        case platform::WebResult::ConnectionError:
            GameDebug::Log(kTag, outcome.Message + "  " + line + "\r\n connect to server timeout!");
            break;
        case platform::WebResult::ProtocolError:
            GameDebug::Log(kTag, outcome.Message + "  " + line + "\r\n request error!");
            break;
        case platform::WebResult::DataProcessingError:
            GameDebug::Log(kTag, outcome.Message + "  " + line + "\r\n request cancel!");
            break;
        case platform::WebResult::InProgress: break;
    }
}

void CloudInitializing::Run(std::shared_ptr<platform::WebRequest> request, CloudSecrecy secrecy, Finish finish) {
    CloudInitializing* runner = Instance.get();
    // Callers that can live without a backend test Instance first, as DownLoadHead does.
    if (runner == nullptr) throw std::logic_error("CloudInitializing: no backend settings component in the scene");
    platform::startRoutine(*runner, runner->Request(std::move(request), secrecy, std::move(finish)));
}

// The parameters are taken by value because the routine outlives the call: they live in its frame
// until it ends, where references would dangle after the first wait.
platform::Routine CloudInitializing::Request(std::shared_ptr<platform::WebRequest> request, CloudSecrecy secrecy,
                                             Finish finish) {
    // Released on every path, a callback that throws included.
    struct Release {
        platform::WebRequest& request;
        ~Release() { request.dispose(); }
    } release{*request};
    // Copied once, so a change to RequestTimeout during the wait alters neither this request's
    // deadline nor the time reported for it.
    const double timeout = RequestTimeout;
    const double deadline = platform::Time::unscaledTimeAsDouble() + timeout;
    request->send();
    // Sent at 100.0 with a time-out of 20, the request is given up at the first check at or after
    // 120.0. If the answer is there at that same check, the line below prefers it.
    co_await platform::until(
        [&request, deadline] { return request->isDone() || platform::Time::unscaledTimeAsDouble() >= deadline; });
    CloudRequestState outcome =
        request->isDone() ? CloudRequestState(*request, secrecy) : CloudRequestState::TimedOut(*request, timeout);
    // Runs before the request is released, so finish can still read its text or image. The
    // reference must not be kept beyond the call.
    if (finish) finish(outcome, *request);
}

void CloudInitializing::registerType() {
    // No scene fields: the values come from the build (never from the scene file).
    platform::ComponentRegistry::registerComponent<CloudInitializing>("CloudInitializing", platform::json::Fields<>{});
}

}  // namespace tovanest
