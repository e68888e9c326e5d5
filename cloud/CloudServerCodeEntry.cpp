/*
 * Posts a named server-code call and narrows its answer to a JSON object or none. Execute builds
 * the URL from the settings as they are at the call, while the headers use HeadPars from
 * construction, so an entry kept across a settings change combines new URL parts with old
 * credentials.
 */
#include "cloud/CloudServerCodeEntry.h"

#include <utility>

#include "cloud/CloudInitializing.h"
#include "cloud/CloudTool.h"
#include "cloud/HeadLoader.h"
#include "cloud/RequestHelper.h"
#include "platform/json/Document.h"

namespace tovanest {

CloudServerCodeEntry::CloudServerCodeEntry() : HeadPars(HeadParameters::FromSettings()) {}

void CloudServerCodeEntry::Execute(const std::string& serverPoint, const std::optional<platform::json::Value>& paras,
                                   Callback callback, CloudSecrecy secrecy) {
    const CloudInitializing* settings = CloudInitializing::Instance.get();
    const std::string base = settings ? settings->Url : std::string();
    const std::string app = settings ? settings->AppID : std::string();
    const std::string url = CloudTool::Format("{0}/api/apps/{1}/server-code/versions/current/{2}",
                                              {base, CloudTool::EscapePath(app), CloudTool::EscapePath(serverPoint)});
    // Stays none without parameters, which is different from an empty parameter object: that one
    // is sent as the text "{}".
    std::optional<std::string> body;
    if (paras) body = platform::json::dumpCompact(*paras);
    auto request = RequestHelper::POST(url, std::move(body));
    HeadLoader::Instance().SetServerEndPointHead(*request, HeadPars);
    CloudInitializing::Run(std::move(request), secrecy,
                           [callback = std::move(callback)](CloudRequestState& outcome,
                                                            const platform::WebRequest& done) {
                               // Captures by reference, which is sound because it is called only
                               // while the completion lambda runs. Each path below calls it once
                               // and returns, so the callback sees the outcome after its last
                               // change.
                               auto answer = [&](std::optional<platform::json::Value> value) {
                                   if (callback) callback(std::move(value), outcome);
                               };
                               if (!outcome.IsSuccess()) return answer(std::nullopt);
                               // The text check comes before parsing so that the two failures keep
                               // different results: "hello" stops here with result 4, while
                               // "[1,2]" passes and is turned into result 3 below.
                               if (!CloudTool::ValidateJson(done.text(), outcome)) return answer(std::nullopt);
                               auto parsed = CloudTool::ParseAnswer(done.text(), outcome.Url);
                               if (!parsed || !parsed->is_object()) {
                                   outcome.Result = platform::WebResult::ProtocolError;
                                   return answer(std::nullopt);
                               }
                               answer(std::move(parsed));
                           });
}

}  // namespace tovanest
