/*
 * Condenses a finished or timed-out web request into plain fields and logs it. Both ways of
 * building an outcome call CloudInitializing::Log last, since the log line is made from the fields
 * filled before it.
 */
#include "cloud/CloudRequestState.h"

#include <string>

#include "cloud/CloudInitializing.h"

namespace tovanest {

CloudRequestState::CloudRequestState(const platform::WebRequest& request, CloudSecrecy secrecy) {
    Result = request.result();
    Url = request.url();
    Method = request.method();
    const CloudInitializing* settings = CloudInitializing::Instance.get();
    const auto& upload = request.uploadBytes();
    // Body and answer are judged separately, so BodyAndAnswer sets both flags and None neither.
    const bool secretBody = secrecy == CloudSecrecy::Body || secrecy == CloudSecrecy::BodyAndAnswer;
    const bool secretAnswer = secrecy == CloudSecrecy::Answer || secrecy == CloudSecrecy::BodyAndAnswer;
    if (settings != nullptr && settings->IsDebug && !secretBody && upload && !upload->empty()) {
        RequestData = *upload;
    }
    ResponseCode = request.responseCode();
    Message = request.error();
    // Only status 200 keeps the answer text. A 201 with a body gets the error text instead, as
    // does a 200 whose answer is secret.
    if (ResponseCode == 200 && !request.bytes().empty() && !secretAnswer) {
        DataText = std::string(request.text());
    } else {
        DataText = Message;
    }
    CloudInitializing::Log(*this);
}

// Takes no secrecy because neither the uploaded body nor an answer is copied. With 1.5 seconds the
// message reads "no answer within 1500 ms".
CloudRequestState CloudRequestState::TimedOut(const platform::WebRequest& request, double seconds) {
    CloudRequestState outcome;
    outcome.Result = platform::WebResult::ConnectionError;
    outcome.ResponseCode = -1;
    outcome.Message = "no answer within " + std::to_string(static_cast<int>(seconds * 1000)) + " ms";
    outcome.Url = request.url();
    outcome.Method = request.method();
    outcome.DataText = outcome.Message;
    CloudInitializing::Log(outcome);
    return outcome;
}

}  // namespace tovanest
