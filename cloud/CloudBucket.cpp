/*
 * Sends a bucket's requests to the server and turns the answers into records or a count. Each
 * request takes its URL from CreateUrl and its headers from HeadLoader, then runs through
 * CloudInitializing, whose completion reads the answer and calls back. An answer of the wrong
 * shape is turned into a protocol error in the shared outcome before the callback sees it.
 * SafeSave builds on Query: the rows found go to the caller, and the records it hands back are
 * saved one by one. Query and Delete need a bucket already owned by a shared_ptr, because their
 * completions hold on to it.
 */
#include "cloud/CloudBucket.h"

#include <utility>

#include "cloud/CloudInitializing.h"
#include "cloud/CloudObjectBody.h"
#include "cloud/CloudTool.h"
#include "cloud/HeadLoader.h"
#include "cloud/RequestHelper.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"

namespace tovanest {

using platform::json::Value;

CloudBucket::CloudBucket(std::string name, BucketScope scope)
    : HeadPars(HeadParameters::FromSettings()), Name(std::move(name)), Scope(scope), m_url(UrlTemplate(scope)) {}

// The numbers are positions in the argument list given to Format. The group form has one more, for
// the group id, which moves the bucket name from {2} to {3}.
std::string CloudBucket::UrlTemplate(BucketScope scope) {
    switch (scope) {
        case BucketScope::Application: return "{0}/api/apps/{1}/buckets/{2}/{3}";
        case BucketScope::User: return "{0}/api/apps/{1}/users/me/buckets/{2}/{3}";
        case BucketScope::Group: return "{0}/api/apps/{1}/groups/{2}/buckets/{3}/{4}";
    }
    return {};
}

// An empty text means that the operation has no URL for this scope and server kind; Add and Edit
// end that way in every case.
std::string CloudBucket::CreateUrl(BucketOpt opt) const {
    const CloudInitializing* settings = CloudInitializing::Instance.get();
    // Without settings the kind is None: a query on an application or user bucket still gets its
    // URL, a delete does not.
    const CloudServerType kind = settings ? settings->ServerType : CloudServerType::None;
    if (kind == CloudServerType::Kii && Scope != BucketScope::Application && Scope != BucketScope::User) return {};
    // Group buckets need a group id, which the client never has.
    if (Scope == BucketScope::Group) return {};
    const std::string app = CloudTool::EscapePath(HeadPars.AppId);
    const std::string name = CloudTool::EscapePath(Name);
    // For a user bucket named "x" the path ends in "/users/me/buckets/x/query".
    if (opt == BucketOpt::Query) return CloudTool::Format(m_url, {HeadPars.Url, app, name, "query"});
    if (opt == BucketOpt::Delete && kind == CloudServerType::Kii && Scope == BucketScope::Application) {
        // The last placeholder is filled with nothing, so this URL ends in a slash after the
        // bucket name.
        return CloudTool::Format(m_url, {HeadPars.Url, app, name, ""});
    }
    return {};
}

namespace {

// The "results" of a query answer as records of the bucket; none when the answer is not that.
std::optional<CloudBucket::Records> ReadResults(const std::shared_ptr<CloudBucket>& bucket, CloudRequestState& outcome,
                                                const platform::WebRequest& request) {
    // A request that already failed keeps its own result; only answers of successful requests are
    // examined further.
    if (!outcome.IsSuccess()) return std::nullopt;
    if (!CloudTool::ValidateJson(request.text(), outcome)) return std::nullopt;
    auto parsed = CloudTool::ParseAnswer(request.text(), outcome.Url);
    const Value* results = nullptr;
    if (parsed && parsed->is_object()) {
        auto found = parsed->find("results");
        if (found != parsed->end() && found->is_array()) results = &*found;
    }
    bool rowsAreObjects = results != nullptr;
    if (results != nullptr) {
        // All rows are checked before a record is built, so the caller gets the full list or none,
        // never a part of it. An empty list passes and gives an empty set of records, which is not
        // the same as none.
        for (const Value& row : *results) rowsAreObjects = rowsAreObjects && row.is_object();
    }
    if (!rowsAreObjects) {
        // Logged only when the text was parsed but has the wrong shape.
        if (parsed) GameDebug::LogError("Cloud", "the answer of " + outcome.Url + " is not a list of records");
        outcome.Result = platform::WebResult::ProtocolError;
        return std::nullopt;
    }
    CloudBucket::Records records;
    records.reserve(results->size());
    for (const Value& row : *results) {
        auto record = bucket->CreateNewObj();
        record->LoadFromJson(row, bucket);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

void CloudBucket::Query(const std::optional<CloudQuery>& query, QueryCallback callback) {
    StartQuery(query, std::move(callback));
}

void CloudBucket::StartQuery(const std::optional<CloudQuery>& query, QueryCallback callback, CloudSecrecy secrecy) {
    // No query given means a default-constructed one.
    const CloudQuery q = query ? *query : CloudQuery();
    auto request = RequestHelper::POST(CreateUrl(BucketOpt::Query), q.ToString());
    HeadLoader::Instance().SetQueryHead(*request, HeadPars);
    CloudInitializing::Run(std::move(request), secrecy,
                           [self = shared_from_this(), callback = std::move(callback)](
                               CloudRequestState& outcome, const platform::WebRequest& done) {
                               // ReadResults may change the outcome, so it has to run before the
                               // outcome is passed on.
                               auto records = ReadResults(self, outcome, done);
                               if (callback) callback(std::move(records), outcome);
                           });
}

void CloudBucket::Count(const std::optional<CloudQuery>& query, CountCallback callback) {
    const CloudQuery q = query ? *query : CloudQuery();
    Value json = q.toJson();
    // The count is asked for as an aggregation inside the normal query, so the same URL serves
    // both. The name "count_field" must match the one looked up in the answer below.
    json["bucketQuery"]["aggregations"] =
        Value::array({Value::object({{"type", "COUNT"}, {"putAggregationInto", "count_field"}})});
    auto request = RequestHelper::POST(CreateUrl(BucketOpt::Query), platform::json::dumpCompact(json));
    HeadLoader::Instance().SetQueryHead(*request, HeadPars);
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [callback = std::move(callback)](CloudRequestState& outcome,
                                                            const platform::WebRequest& done) {
                               // Each path below ends in one call of this. Failures report 0, so a
                               // caller must look at the outcome to tell them from a bucket
                               // without matches.
                               auto answer = [&](int count) {
                                   if (callback) callback(count, outcome);
                               };
                               if (!outcome.IsSuccess()) return answer(0);
                               if (!CloudTool::ValidateJson(done.text(), outcome)) return answer(0);
                               auto parsed = CloudTool::ParseAnswer(done.text(), outcome.Url);
                               const Value* count = nullptr;
                               if (parsed && parsed->is_object()) {
                                   auto aggregations = parsed->find("aggregations");
                                   if (aggregations != parsed->end() && aggregations->is_object()) {
                                       auto field = aggregations->find("count_field");
                                       if (field != aggregations->end()) count = &*field;
                                   }
                               }
                               if (count == nullptr) {
                                   if (parsed) {
                                       GameDebug::LogError("Cloud", "the answer of " + outcome.Url + " has no count");
                                   }
                                   // The request itself succeeded, so the outcome is changed here
                                   // to let the caller see that the count is not valid.
                                   outcome.Result = platform::WebResult::ProtocolError;
                                   return answer(0);
                               }
                               answer(platform::json::asInt(*count, 0));
                           });
}

void CloudBucket::SafeSave(const std::optional<CloudQuery>& query, GetDatas onGetDatas, SaveComplete onSaveComplete) {
    Query(query, [onGetDatas = std::move(onGetDatas), onSaveComplete = std::move(onSaveComplete)](
                     std::optional<Records> found, const CloudRequestState& outcome) {
        if (!onGetDatas) return;
        // The caller is asked even after a failed query, with no records, so that it learns the
        // outcome. Whatever it returns then is not written.
        std::optional<Records> toWrite = onGetDatas(found, outcome);
        if (!found || !toWrite || toWrite->empty()) return;
        // Taken from the query's result, not from the list to write: when no row matched, the
        // records are saved without the "safetySave" mark.
        const bool foundRows = !found->empty();
        for (size_t index = 0; index < toWrite->size(); ++index) {
            const std::shared_ptr<CloudObject>& record = (*toWrite)[index];
            // An empty entry is skipped but keeps its place: for a list of A, none and C the
            // completions carry the indexes 0 and 2.
            if (!record) continue;
            if (foundRows) record->Item("safetySave", 1);
            record->SafeSave(
                [onSaveComplete, index](std::shared_ptr<CloudObject> saved, const CloudRequestState& state) {
                    if (onSaveComplete) onSaveComplete(std::move(saved), state, static_cast<int>(index));
                },
                true);
        }
    });
}

void CloudBucket::Delete(DeleteCallback callback) {
    auto request = RequestHelper::DELETE(CreateUrl(BucketOpt::Delete));
    HeadLoader::Instance().SetQueryHead(*request, HeadPars);
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [self = shared_from_this(), callback = std::move(callback)](
                               CloudRequestState& outcome, const platform::WebRequest&) {
                               // The callback runs only after a successful delete; a caller hears
                               // nothing from here when the request fails.
                               if (outcome.IsSuccess() && callback) callback(self, outcome);
                           });
}

// The record gets this bucket's URL template, with its placeholders still unfilled, together with
// a shared pointer to the bucket.
std::shared_ptr<CloudObject> CloudBucket::CreateNewObj() { return CloudObject::Create(m_url, shared_from_this()); }

}  // namespace tovanest
