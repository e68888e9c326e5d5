#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/BucketOpt.h"
#include "cloud/BucketScope.h"
#include "cloud/CloudObject.h"
#include "cloud/CloudObjectBody.h"
#include "cloud/CloudQuery.h"
#include "cloud/CloudRequestState.h"
#include "cloud/CloudSecrecy.h"
#include "cloud/HeadParameters.h"
#include "platform/json/Converter.h"
#include "platform/json/Record.h"

namespace tovanest {

// The client's handle on one bucket, a named table of records on the backend: its URLs,
// queries, counts, the read-modify-write SafeSave, the bucket delete and the records bound to it.
// A bucket lives in a shared pointer (CloudBucket::Make); callers make a new one for each
// request, and its credentials are those of the moment it was made.
//
// Group-scope buckets have no usable URL (the client never has a group id): their requests go to
// an empty URL and fail as connection errors. Not there yet: BelongUser, the owner of a user's
// own bucket, which comes with the cloud user.
class CloudBucket : public std::enable_shared_from_this<CloudBucket> {
public:
    using Records = std::vector<std::shared_ptr<CloudObject>>;
    using QueryCallback = std::function<void(std::optional<Records> records, const CloudRequestState& outcome)>;
    using CountCallback = std::function<void(int count, const CloudRequestState& outcome)>;
    using GetDatas = std::function<std::optional<Records>(const std::optional<Records>& found,
                                                          const CloudRequestState& outcome)>;
    using SaveComplete =
        std::function<void(std::shared_ptr<CloudObject> record, const CloudRequestState& outcome, int index)>;
    using DeleteCallback = std::function<void(std::shared_ptr<CloudBucket> bucket, const CloudRequestState& outcome)>;

    HeadParameters HeadPars;
    std::string Name;
    BucketScope Scope = BucketScope::Application;
    std::string m_url;

    // The settings component's credentials, the name, the scope and its URL template.
    CloudBucket(std::string name, BucketScope scope);
    virtual ~CloudBucket() = default;
    static std::shared_ptr<CloudBucket> Make(std::string name, BucketScope scope) {
        return std::make_shared<CloudBucket>(std::move(name), scope);
    }

    // The URL template of a scope; empty for a value that is none of the three.
    static std::string UrlTemplate(BucketScope scope);
    // Query: the bucket's "query" URL; Delete: on Kii for an application bucket, the URL ending
    // in the bucket name and a slash. Anything else, and group scope, give empty text.
    std::string CreateUrl(BucketOpt opt) const;

    // A none query reads every record. The callback gets the records in answer order (an empty
    // list when none matched), or none and the outcome on failure.
    void Query(const std::optional<CloudQuery>& query, QueryCallback callback);
    // The same request; on success the rows as plain records of T (read by T's JSON fields) and
    // as records of the bucket, on failure none and none.
    template <platform::json::Record T>
    void Query(const std::optional<CloudQuery>& query,
               std::function<void(std::optional<std::vector<T>> rows, std::optional<Records> records,
                                  const CloudRequestState& outcome)>
                   callback) {
        StartQuery(query, [callback = std::move(callback)](std::optional<Records> records, const CloudRequestState& outcome) {
            if (!callback) return;
            if (!records) return callback(std::nullopt, std::nullopt, outcome);
            std::vector<T> rows(records->size());
            for (size_t i = 0; i < records->size(); ++i) {
                platform::json::readInto((*records)[i]->m_clientdata, rows[i]);
            }
            callback(std::move(rows), std::move(records), outcome);
        });
    }
    // A none query counts every record; 0 on failure.
    void Count(const std::optional<CloudQuery>& query, CountCallback callback);
    // Reads with the query, asks onGetDatas (also after a failed read) which records to write,
    // and saves each with the safety flag; when the read found rows each gets "safetySave": 1.
    // Nothing is written (and onSaveComplete never runs) when the read failed or onGetDatas gives
    // none or an empty list. All saves start together; onSaveComplete runs per save with its
    // index in the list.
    void SafeSave(const std::optional<CloudQuery>& query, GetDatas onGetDatas, SaveComplete onSaveComplete);
    // The callback runs on success only.
    void Delete(DeleteCallback callback);

    // A new record bound to this bucket, not yet saved, with an empty body.
    std::shared_ptr<CloudObject> CreateNewObj();
    // The same as a record of a CloudObject subclass.
    template <class T>
    std::shared_ptr<T> CreateNewObj() {
        auto plain = CreateNewObj();
        auto typed = std::make_shared<T>();
        typed->LoadFromCloudObject(*plain, true);
        // The body belongs to the typed record, not to the plain one that goes now.
        typed->Body = std::make_shared<CloudObjectBody>(typed);
        return typed;
    }

    bool IsQuillora() const { return HeadPars.ServerType == CloudServerType::Quillora; }

protected:
    void StartQuery(const std::optional<CloudQuery>& query, QueryCallback callback,
                    CloudSecrecy secrecy = CloudSecrecy::None);
};

}  // namespace tovanest
