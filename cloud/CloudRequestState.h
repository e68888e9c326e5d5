#pragma once

#include <string>

#include "cloud/CloudSecrecy.h"
#include "platform/web/WebRequest.h"

namespace tovanest {

// The outcome of one backend request, handed to every cloud callback.
//  - Result: 0 not finished, 1 success, 2 no answer (connection error or time-out), 3 an error
//    status (400 or above) or an answer that is not the JSON the operation expects, 4 an answer
//    that is blank or not JSON object or array text;
//  - ResponseCode: the HTTP status, -1 without an answer;
//  - Message: the web layer's error text, empty on success;
//  - RequestData: the uploaded body, kept only with the settings' IsDebug and never for the
//    registration or the password login;
//  - DataText: for status 200 with some bytes the answer text (never one that holds a token or a
//    key), otherwise the error text. It serves the log; operations read the request itself.
class CloudRequestState {
public:
    platform::WebResult Result = platform::WebResult::Success;
    int ResponseCode = 200;
    std::string Message;
    std::string Url;
    std::string Method;
    std::string RequestData;
    std::string DataText;

    // The outcome of a request that did not have to be sent: success, status 200, texts empty.
    CloudRequestState() = default;
    // The outcome of a finished request; writes the request's log line.
    CloudRequestState(const platform::WebRequest& request, CloudSecrecy secrecy);
    // The outcome of a request that the time-out ended: no answer (result 2, status -1); writes
    // the log line.
    static CloudRequestState TimedOut(const platform::WebRequest& request, double seconds);

    bool IsSuccess() const { return Result == platform::WebResult::Success; }
    int ResultCode() const { return static_cast<int>(Result); }
};

}  // namespace tovanest
