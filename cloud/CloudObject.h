#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/CloudRequestState.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "platform/json/Value.h"
#include "platform/text/DateTime.h"

namespace tovanest {

class CloudBucket;
class CloudObjectBody;

// One backend record: a JSON object in a bucket, held as two copies. The client copy
// (m_clientdata) is what the game reads and writes; the server copy (m_serverdata) holds the
// fields as last exchanged with a Quillora server, where a save sends only the fields that
// differ from it. On Kii the server copy stays empty and a save sends the whole client copy.
//
// Records live in shared pointers: the bucket's factory (CloudBucket::CreateNewObj) or Create
// make them, and a request keeps its record alive until its callback has run. Every request
// returns at once; its callback runs in a later frame with (the record or none, the outcome),
// except a Quillora save with nothing to send, which calls back at once with success and 200.
class CloudObject : public std::enable_shared_from_this<CloudObject> {
public:
    using Callback = std::function<void(std::shared_ptr<CloudObject> record, const CloudRequestState& outcome)>;

    platform::json::Value m_clientdata = platform::json::Value::object();
    platform::json::Value m_serverdata = platform::json::Value::object();
    std::shared_ptr<CloudBucket> BelongBucket;
    // The first save to a Quillora server asks it to give the record the writer's user id.
    bool CoverIdWithUserId = false;
    std::shared_ptr<CloudObjectBody> Body;
    std::string m_url;
    // 1970-01-01 00:00:00, the epoch of the record's time fields.
    static const platform::DateTime m_defaultTime;

    // No bucket, no URL, no body (subclasses, and records that then load another one).
    CloudObject() = default;
    virtual ~CloudObject() = default;
    // A record bound to the bucket, with its URL template and a body of its own.
    static std::shared_ptr<CloudObject> Create(std::string urlTemplate, std::shared_ptr<CloudBucket> bucket);

    // ---- fields (client copy, no request) ----
    // The stored value; none when the key is absent.
    const platform::json::Value* Item(std::string_view key) const;
    void Item(std::string_view key, platform::json::Value value);
    bool Has(std::string_view key) const;
    // Typed reads: int, std::int64_t, double, bool, std::string, std::optional<std::string> and
    // platform::DateTime. An absent key or a value that does not convert (a null for a number, a
    // text that is no number, an object or array for a scalar) gives the default; a read never
    // fails. Text reads give a number as its invariant decimal text.
    template <class T>
    T Get(std::string_view key) const {
        return Get<T>(key, T{});
    }
    template <class T>
    T Get(std::string_view key, T def) const;

    std::string Id() const;
    std::string Owner() const;
    void Owner(std::string owner);
    // m_defaultTime plus the milliseconds of "_created" / "_modified" (UTC). Callers test Has first.
    platform::DateTime CreateTime() const;
    platform::DateTime ModifyTime() const;
    std::string Url() const;
    // The record's URL: "objects" for a record never saved, "objects/" + id after; empty for a
    // group-scope record on Kii.
    std::string CreateUrl() const;
    // The same tail as CreateUrl uses.
    static std::string GetBucketOptString(std::string_view id);

    // ---- requests ----
    // Creates or updates the record. With `safety` a Quillora delta always carries "_modified"
    // as last read.
    void SafeSave(Callback callback, bool safety);
    void Save(Callback callback) { SafeSave(std::move(callback), false); }
    // Saves a plain data object's JSON (every field of T, no delta) at this record's place; the
    // record takes what the server answers, and the callback gets (the data object or none, the
    // outcome).
    template <platform::json::Record T>
    void Save(std::shared_ptr<T> data, std::function<void(std::shared_ptr<T>, const CloudRequestState&)> callback) {
        std::string body = platform::json::toJson(*data);
        SaveText(std::move(body), true, [data, callback = std::move(callback)](bool saved, const CloudRequestState& outcome) {
            if (callback) callback(saved ? data : nullptr, outcome);
        });
    }
    void Refresh(Callback callback);
    // Calls back on failure too, with none as the record; the copies stay as they are.
    void Delete(Callback callback);

    // ---- loading ----
    // Every member of the object into the client copy and, on a Quillora bucket, the server copy.
    void LoadFromJson(const platform::json::Value& json, std::shared_ptr<CloudBucket> bucket);
    void LoadFromJObject(const platform::json::Value& json);
    // The source's fields (and server copy on Quillora); with coverHead also its bucket; its URL
    // template and body in any case.
    void LoadFromCloudObject(const CloudObject& source, bool coverHead);

private:
    bool IsQuillora() const;
    // The body of a save, or none when a Quillora delta is empty.
    std::optional<std::string> SaveBody(bool safety) const;
    // Merges a save's answer into the copies; false (result 3) when it cannot be read.
    bool MergeSaveAnswer(bool wasNew, bool plainData, CloudRequestState& outcome, const platform::WebRequest& request);
    void SaveText(std::string body, bool plainData,
                  std::function<void(bool saved, const CloudRequestState& outcome)> done);
};

}  // namespace tovanest
