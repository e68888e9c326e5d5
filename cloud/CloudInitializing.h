#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/CloudSecrecy.h"
#include "cloud/CloudServerType.h"
#include "cloud/CloudServerUrls.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/web/WebRequest.h"

namespace tovanest {

class CloudRequestState;

// The backend settings component of the start scene, and the runner of every backend request.
// The first one to wake is Instance. When it wakes it takes the edition's settings from the
// build (CloudBuildSettings: server kind, site, app id, app key, debug flag, base URLs, time-out);
// when it starts it chooses the base URL once for the run: the table's entry for Site and
// ServerType. A developer build then takes the members of `<data-dir>/cloud_settings.json` when
// that file exists ("ServerType", "Site", "AppID", "AppKey", "Url", "RequestTimeout"), so a run can
// talk to a backend on this machine; a release build never reads it, and takes only https base
// URLs.
//
// Every request runs in a routine on this component: it is sent in the call that starts it and
// its outcome lands in a later frame, or when RequestTimeout seconds of frame time have passed
// without an answer, as a connection error with status -1. The request is released afterwards
// in every case.
class CloudInitializing : public platform::Behaviour {
public:
    std::string AppID;
    std::string AppKey;
    std::string Site;
    std::string Url;
    std::string Token;
    bool IsDebug = false;
    CloudServerType ServerType = CloudServerType::None;
    // Seconds of frame time a request may wait for its answer.
    double RequestTimeout = 20.0;
    CloudServerUrls Urls;

    static constexpr const char* TokenKey = "kiitoken";
    static constexpr const char* DeveloperFileName = "cloud_settings.json";

    // The settings component in force; none while there is none.
    static platform::Ref<CloudInitializing> Instance;

    // The base URL for Site and the given kind; empty for a site without an entry and for None.
    // A release build refuses (logs, gives empty) a URL that is not https.
    std::string GetUrlByServerType(CloudServerType kind) const;
    // Token := the "kiitoken" of the platform's secret store (empty when none is kept).
    void DetectToken();
    // Writes the request's log line (tag "Cloud"): for a success the method, status and URL, the
    // kept request text, and in the editor the kept answer. It never holds a token or a password.
    static void Log(const CloudRequestState& outcome);

    // What an operation does with a finished request (or one the time-out ended: outcome.Result
    // is then 2 and the request has no answer).
    using Finish = std::function<void(CloudRequestState& outcome, const platform::WebRequest& request)>;
    // Sends the request in a routine of the settings component; `finish` runs in a later frame.
    // Without a settings component it throws std::logic_error.
    static void Run(std::shared_ptr<platform::WebRequest> request, CloudSecrecy secrecy, Finish finish);

    void awake() override;
    void start() override;

    // Registers the component type "CloudInitializing" so scenes can hold it.
    static void registerType();

private:
    void LoadDeveloperFile();
    platform::Routine Request(std::shared_ptr<platform::WebRequest> request, CloudSecrecy secrecy, Finish finish);

    bool m_awake = false;
};

}  // namespace tovanest
