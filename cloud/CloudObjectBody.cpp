/*
 * Builds the requests that move a record's attachment and turns their answers into callback
 * arguments. Each operation locks the weak owner, fills the URL template chosen at construction
 * from the owner's bucket and id, takes the headers' parameters from that same bucket, and hands
 * the request to CloudInitializing::Run with a completion lambda. The upload and download lambdas
 * capture the locked owner, so the record stays alive until the answer has been handed over. The
 * owner needs its bucket before the body is constructed and its id before an operation starts,
 * because both go into the URL.
 */
#include "cloud/CloudObjectBody.h"

#include <utility>

#include "cloud/CloudBucket.h"
#include "cloud/CloudInitializing.h"
#include "cloud/CloudObject.h"
#include "cloud/CloudTool.h"
#include "cloud/HeadLoader.h"
#include "cloud/RequestHelper.h"
#include "platform/json/Document.h"
#include "platform/text/DateTime.h"

namespace tovanest {

namespace {

// The placeholder numbers must agree with the argument list in CreateUrl: base URL, app id, bucket
// name, record id. The application and user forms take exactly these four as {0} to {3}; the group
// form has six placeholders in another order, so those arguments would not fit it.
std::string BodyTemplate(BucketScope scope) {
    switch (scope) {
        case BucketScope::Application: return "{0}/api/apps/{1}/buckets/{2}/objects/{3}/body";
        case BucketScope::Group: return "{0}/api/apps/{1}/groups/{2}/buckets/{3}/{4}/objects/{5}/body";
        case BucketScope::User: return "{0}/api/apps/{1}/users/me/buckets/{2}/objects/{3}/body";
    }
    return {};
}

// Falls back to default parameters when the record is gone or has no bucket, so callers can pass
// an expired owner without testing it first.
HeadParameters HeadOf(const std::shared_ptr<CloudObject>& record) {
    return record && record->BelongBucket ? record->BelongBucket->HeadPars : HeadParameters{};
}

}  // namespace

// The template is picked once, from the bucket's scope at this moment. An owner without a bucket
// leaves m_url empty, and binding a bucket to it later does not fill it in here.
CloudObjectBody::CloudObjectBody(const std::shared_ptr<CloudObject>& owner) : BelongObject(owner) {
    if (owner && owner->BelongBucket) m_url = BodyTemplate(owner->BelongBucket->Scope);
}

std::string CloudObjectBody::CreateUrl() const {
    const auto owner = BelongObject.lock();
    if (!owner || !owner->BelongBucket) return {};
    const CloudBucket& bucket = *owner->BelongBucket;
    // Group bodies need a group id, which the client never has.
    if (bucket.Scope == BucketScope::Group) return {};
    // With app "a1", bucket "files" and record "r7", the application form ends in
    // "/api/apps/a1/buckets/files/objects/r7/body". The base URL goes in as it is because it has
    // slashes of its own; the other three parts are escaped as path pieces.
    return CloudTool::Format(m_url, {bucket.HeadPars.Url, CloudTool::EscapePath(bucket.HeadPars.AppId),
                                     CloudTool::EscapePath(bucket.Name), CloudTool::EscapePath(owner->Id())});
}

// Shared path of both uploads: the image flag changes only the headers, while the bytes are sent
// the same way in either case.
void CloudObjectBody::Upload(std::string bytes, bool image, UploadCallback callback) {
    const auto owner = BelongObject.lock();
    auto request = RequestHelper::PUT(CreateUrl(), std::move(bytes));
    if (image) HeadLoader::Instance().SetUploadLoadImgHead(*request, HeadOf(owner));
    else HeadLoader::Instance().SetUploadLoadTextHead(*request, HeadOf(owner));
    // The lambda holds the owner strongly because this object has only a weak reference to it;
    // without the capture the record could be destroyed before the callback gets it.
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [owner, callback = std::move(callback)](CloudRequestState& outcome,
                                                                   const platform::WebRequest&) {
                               if (callback) callback(outcome.IsSuccess() ? owner : nullptr, outcome);
                           });
}

void CloudObjectBody::UploadImgBody(std::string bytes, UploadCallback callback) {
    Upload(std::move(bytes), true, std::move(callback));
}

void CloudObjectBody::UploadTextBody(const std::string& text, UploadCallback callback) {
    Upload(text, false, std::move(callback));
}

void CloudObjectBody::DownLoadText(TextCallback callback) {
    const auto owner = BelongObject.lock();
    auto request = RequestHelper::GET(CreateUrl());
    HeadLoader::Instance().SetDownLoadHead(*request, HeadOf(owner));
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [owner, callback = std::move(callback)](CloudRequestState& outcome,
                                                                   const platform::WebRequest& done) {
                               if (!callback) return;
                               if (!outcome.IsSuccess()) return callback(nullptr, std::nullopt, outcome);
                               // Copies the text out of the request, so the callback's string does
                               // not depend on the request's buffer. An empty answer arrives as an
                               // empty string, which differs from the none of a failure.
                               callback(owner, std::string(done.text()), outcome);
                           });
}

void CloudObjectBody::DownLoadImg(ImageCallback callback) {
    const auto owner = BelongObject.lock();
    auto request = RequestHelper::GET_Image(CreateUrl());
    HeadLoader::Instance().SetDownLoadHead(*request, HeadOf(owner));
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [owner, callback = std::move(callback)](CloudRequestState& outcome,
                                                                   const platform::WebRequest& done) {
                               if (!callback) return;
                               // A successful request can still carry no image. The outcome is
                               // then passed on unchanged and still says success, so a callback
                               // must test the image pointer and not the outcome alone.
                               if (!outcome.IsSuccess() || done.image() == nullptr) {
                                   return callback(nullptr, nullptr, outcome);
                               }
                               callback(owner, done.image(), outcome);
                           });
}

void CloudObjectBody::Publish(PublishCallback callback) {
    const auto owner = BelongObject.lock();
    // An absolute time in milliseconds since 1970, not a duration: a call at 2024-01-01 00:00 UTC
    // sends 3281990400000, which is 2074-01-01.
    const std::int64_t expiresAt = platform::DateTime::utcNow().addYears(50).toUnixTimeMilliseconds();
    platform::json::Value body = platform::json::Value::object();
    body["expiresAt"] = expiresAt;
    const std::string url = CreateUrl();
    // An empty URL stays empty here; appending the suffix regardless would turn a group-scope
    // record's missing URL into a bare "/publish".
    auto request = RequestHelper::POST(url.empty() ? url : url + "/publish", platform::json::dumpCompact(body));
    HeadLoader::Instance().SetPublishHead(*request, HeadOf(owner));
    // Unlike the other operations this lambda does not capture the owner: URL and headers are
    // already built, and the callback receives only the link.
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [callback = std::move(callback)](CloudRequestState& outcome,
                                                            const platform::WebRequest& done) {
                               if (!callback) return;
                               if (!outcome.IsSuccess()) return callback(std::nullopt);
                               auto parsed = CloudTool::ParseAnswer(done.text(), outcome.Url);
                               if (!parsed || !parsed->is_object()) {
                                   outcome.Result = platform::WebResult::ProtocolError;
                                   return callback(std::nullopt);
                               }
                               auto link = parsed->find("url");
                               // An answer object without a link, or with a null one, counts as no
                               // link, just as a failed request does.
                               if (link == parsed->end() || link->is_null()) return callback(std::nullopt);
                               callback(platform::json::textForm(*link));
                           });
}

}  // namespace tovanest
