#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cloud/CloudRequestState.h"
#include "cloud/CloudSecrecy.h"
#include "cloud/HeadParameters.h"
#include "platform/json/Value.h"

namespace tovanest {

// Calls one server-code endpoint of the backend by name with a JSON object of parameters and
// hands back the JSON object it answers. The URL takes the settings component's base URL and app
// id; the headers the credentials copied when the entry was made. The callback runs in a later
// frame: with the answer object and success; with none and result 4 for an answer that is not
// JSON text, 3 for JSON that is not an object (an array), or the failed request's outcome.
class CloudServerCodeEntry {
public:
    using Callback = std::function<void(std::optional<platform::json::Value> answer, const CloudRequestState& outcome)>;

    HeadParameters HeadPars;

    CloudServerCodeEntry();

    // `paras` none: a POST with an empty body. `secrecy` keeps a body or answer that holds a
    // credential out of the request's log line.
    void Execute(const std::string& serverPoint, const std::optional<platform::json::Value>& paras, Callback callback,
                 CloudSecrecy secrecy = CloudSecrecy::None);
};

}  // namespace tovanest
