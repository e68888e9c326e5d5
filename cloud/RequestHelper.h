#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/web/WebRequest.h"

namespace tovanest {

// Builds the web requests of the cloud client, not yet sent. A request lives until the routine
// that runs it has finished with it and releases it (CloudInitializing::Run); its time-out is the
// settings component's RequestTimeout.
class RequestHelper {
public:
    RequestHelper() = delete;

    // The answer kept as text.
    static std::shared_ptr<platform::WebRequest> GET(std::string url);
    // The answer decoded as a picture.
    static std::shared_ptr<platform::WebRequest> GET_Image(std::string url);
    // The bytes as raw body (none: an empty body).
    static std::shared_ptr<platform::WebRequest> POST(std::string url, std::optional<std::string> bytes);
    static std::shared_ptr<platform::WebRequest> PUT(std::string url, std::string bytes);
    static std::shared_ptr<platform::WebRequest> DELETE(std::string url);
};

}  // namespace tovanest
