/*
 * Keeps one cloud record as JSON fields and creates, updates, reads and deletes it on the server.
 * m_clientdata holds the working values; on Quillora buckets m_serverdata also holds what the
 * server is known to have, and a save sends only the difference. A request takes its address from
 * CreateUrl and its headers from HeadLoader, runs through CloudInitializing, and its JSON answer
 * is merged back before the callback runs. An empty id means the record is new, and the first
 * successful save fills it in. Records must be owned by a shared_ptr, because pending requests
 * keep them alive through shared_from_this.
 */
#include "cloud/CloudObject.h"

#include <utility>

#include "cloud/CloudBucket.h"
#include "cloud/CloudInitializing.h"
#include "cloud/CloudObjectBody.h"
#include "cloud/CloudTool.h"
#include "cloud/HeadLoader.h"
#include "cloud/RequestHelper.h"
#include "framework/services/GameDebug.h"
#include "platform/text/Culture.h"

namespace tovanest {

using platform::json::Value;

const platform::DateTime CloudObject::m_defaultTime(1970, 1, 1);

// The body is handed the record's own shared_ptr, so it can only be made once the record exists,
// not in a constructor.
std::shared_ptr<CloudObject> CloudObject::Create(std::string urlTemplate, std::shared_ptr<CloudBucket> bucket) {
    auto record = std::make_shared<CloudObject>();
    record->BelongBucket = std::move(bucket);
    record->m_url = std::move(urlTemplate);
    record->Body = std::make_shared<CloudObjectBody>(record);
    return record;
}

// ---- fields ----

const Value* CloudObject::Item(std::string_view key) const {
    // The pointer leads into m_clientdata itself. A field stored as JSON null gives a pointer to
    // that null; nullptr means the key is absent.
    auto found = m_clientdata.find(key);
    return found == m_clientdata.end() ? nullptr : &*found;
}

// Touches the working copy only; the difference this leaves against m_serverdata is what later
// makes SaveBody send the field.
void CloudObject::Item(std::string_view key, Value value) { m_clientdata[std::string(key)] = std::move(value); }

bool CloudObject::Has(std::string_view key) const { return m_clientdata.contains(key); }

// A missing field gives def, and so does a value that the branch for T cannot use.
template <class T>
T CloudObject::Get(std::string_view key, T def) const {
    const Value* value = Item(key);
    if (value == nullptr) return def;
    const Value& v = *value;
    if constexpr (std::is_same_v<T, int>) {
        return platform::json::asInt(v, def);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return platform::json::asInt64(v, def);
    } else if constexpr (std::is_same_v<T, double>) {
        return platform::json::asDouble(v, def);
    } else if constexpr (std::is_same_v<T, bool>) {
        return platform::json::asBool(v, def);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Numbers and booleans are accepted as text, so a stored 12 reads as "12"; null, objects
        // and arrays count as missing.
        if (v.is_null() || v.is_object() || v.is_array()) return def;
        return platform::json::textForm(v);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (v.is_null() || v.is_object() || v.is_array()) return def;
        return platform::json::textForm(v);
    } else {
        static_assert(std::is_same_v<T, platform::DateTime>, "Get reads int, long, double, bool, text or date-time");
        // Dates are read from text only, with the invariant culture so the device's language does
        // not change the result. Epoch numbers such as "_created" go through FromEpoch instead.
        if (!v.is_string()) return def;
        platform::DateTime parsed;
        if (!platform::DateTime::tryParse(v.get<std::string>(), parsed, platform::Culture::invariant())) return def;
        return parsed;
    }
}

// The template's body is in this source file, so other files can link only against the types
// listed here. A new type needs a line here and a branch in Get.
template int CloudObject::Get<int>(std::string_view, int) const;
template std::int64_t CloudObject::Get<std::int64_t>(std::string_view, std::int64_t) const;
template double CloudObject::Get<double>(std::string_view, double) const;
template bool CloudObject::Get<bool>(std::string_view, bool) const;
template std::string CloudObject::Get<std::string>(std::string_view, std::string) const;
template std::optional<std::string> CloudObject::Get<std::optional<std::string>>(std::string_view,
                                                                                   std::optional<std::string>) const;
template platform::DateTime CloudObject::Get<platform::DateTime>(std::string_view, platform::DateTime) const;

std::string CloudObject::Id() const { return Get<std::string>("_id"); }
std::string CloudObject::Owner() const { return Get<std::string>("_owner"); }
void CloudObject::Owner(std::string owner) { Item("_owner", std::move(owner)); }

namespace {

// The field counts milliseconds from the start of 1970: 86400000 gives 2 January 1970.
platform::DateTime FromEpoch(const CloudObject& record, std::string_view key) {
    const double ms = record.Get<double>(key);
    return CloudObject::m_defaultTime.addMilliseconds(ms);
}

}  // namespace

platform::DateTime CloudObject::CreateTime() const { return FromEpoch(*this, "_created"); }
platform::DateTime CloudObject::ModifyTime() const { return FromEpoch(*this, "_modified"); }

std::string CloudObject::Url() const {
    return "kiicloud://buckets/" + (BelongBucket ? BelongBucket->Name : std::string()) + "/objects/" + Id();
}

// Without an id this is the collection, the address for creating a record; the id "abc" gives
// "objects/abc". Only the id is escaped, so the separating slash survives, and CreateUrl must not
// escape the result again.
std::string CloudObject::GetBucketOptString(std::string_view id) {
    return id.empty() ? std::string("objects") : "objects/" + CloudTool::EscapePath(id);
}

std::string CloudObject::CreateUrl() const {
    if (!BelongBucket) return {};
    const CloudBucket& bucket = *BelongBucket;
    // Group records have no usable path: the client never has a group id.
    if (bucket.Scope == BucketScope::Group) return {};
    return CloudTool::Format(m_url, {bucket.HeadPars.Url, CloudTool::EscapePath(bucket.HeadPars.AppId),
                                     CloudTool::EscapePath(bucket.Name), GetBucketOptString(Id())});
}

// A record without a bucket counts as not Quillora, so its saves send all fields.
bool CloudObject::IsQuillora() const { return BelongBucket && BelongBucket->IsQuillora(); }

// ---- saving ----

std::optional<std::string> CloudObject::SaveBody(bool safety) const {
    // Other backends get the whole working copy, so no difference is worked out and the body is
    // never missing.
    if (!IsQuillora()) return platform::json::dumpCompact(m_clientdata);
    Value delta = Value::object();
    for (auto it = m_clientdata.begin(); it != m_clientdata.end(); ++it) {
        const std::string& key = it.key();
        auto server = m_serverdata.find(key);
        const bool keepModified = safety && key == "_modified";
        // Values are compared as text, because a create answer stores its fields as text: 5 and
        // "5" count as equal. With server data gold 5, level 3 and working data gold 7, level 3,
        // only gold 7 is sent. A field that exists only in m_serverdata is not noticed here.
        if (server != m_serverdata.end() && !keepModified &&
            platform::json::textForm(*server) == platform::json::textForm(it.value())) {
            continue;
        }
        delta[key] = it.value();
    }
    // Added before the emptiness check, so a new record with no fields of its own still has
    // something to send.
    if (CoverIdWithUserId && Id().empty()) delta["coverid"] = 1;
    delta.erase("_id");
    // With safety the last known modification time goes along even when unchanged, so its presence
    // alone is enough to cause a request.
    if (!safety) delta.erase("_modified");
    delta.erase("_created");
    delta.erase("_version");
    delta.erase("_createTime");
    if (delta.empty()) return std::nullopt;
    return platform::json::dumpCompact(delta);
}

void CloudObject::SafeSave(Callback callback, bool safety) {
    std::optional<std::string> body = SaveBody(safety);
    if (!body) {
        GameDebug::Log("Cloud", " request need't to upload server!");
        // Nothing to send counts as success, and the callback runs before SafeSave returns. In the
        // other case it runs when the request ends, with nullptr for the record on failure.
        if (callback) callback(shared_from_this(), CloudRequestState());
        return;
    }
    SaveText(std::move(*body), false, [self = shared_from_this(), callback = std::move(callback)](
                                   bool saved, const CloudRequestState& outcome) {
        if (callback) callback(saved ? self : nullptr, outcome);
    });
}

void CloudObject::SaveText(std::string body, bool plainData,
                           std::function<void(bool saved, const CloudRequestState& outcome)> done) {
    // Read before the request starts, because merging a create answer fills in the id and the
    // record would no longer look new.
    const bool wasNew = Id().empty();
    auto request = RequestHelper::POST(CreateUrl(), std::move(body));
    // An update travels as a POST, with this header naming the real method.
    if (!wasNew) request->setHeader("X-HTTP-Method-Override", "PATCH");
    const HeadParameters head = BelongBucket ? BelongBucket->HeadPars : HeadParameters{};
    HeadLoader::Instance().SetUpdateObjectHead(*request, head);
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [self = shared_from_this(), wasNew, plainData, done = std::move(done)](
                               CloudRequestState& outcome, const platform::WebRequest& finished) {
                               // The merge comes first so that done sees the updated fields, and
                               // because it can turn a successful transfer into a failed outcome.
                               const bool saved = self->MergeSaveAnswer(wasNew, plainData, outcome, finished);
                               if (done) done(saved, outcome);
                           });
}

// Returns false before any field is written, so a failed save leaves both copies as they were and
// the same changes can be sent again.
bool CloudObject::MergeSaveAnswer(bool wasNew, bool plainData, CloudRequestState& outcome,
                                  const platform::WebRequest& request) {
    if (!outcome.IsSuccess()) return false;
    if (!CloudTool::ValidateJson(request.text(), outcome)) return false;
    auto parsed = CloudTool::ParseAnswer(request.text(), outcome.Url);
    if (!parsed || !parsed->is_object()) {
        outcome.Result = platform::WebResult::ProtocolError;
        return false;
    }
    const Value& json = *parsed;
    const bool quillora = IsQuillora() && !plainData;
    if (wasNew) {
        // All required fields are checked before the first is stored, so an incomplete answer
        // cannot leave a half-created record.
        if (!json.contains("objectID") || !json.contains("createdAt") || (quillora && !json.contains("modifiedAt"))) {
            outcome.Result = platform::WebResult::ProtocolError;
            return false;
        }
        m_clientdata["_id"] = platform::json::textForm(json["objectID"]);
        m_clientdata["_created"] = platform::json::textForm(json["createdAt"]);
        // A plain data object's save takes the modification time on either kind, a record's on
        // Quillora only.
        if ((quillora || plainData) && json.contains("modifiedAt")) {
            m_clientdata["_modified"] = platform::json::textForm(json["modifiedAt"]);
        }
        // From here the server is taken to hold the whole working copy, so the next save without
        // safety is empty until a field changes.
        if (quillora) m_serverdata = m_clientdata;
    } else {
        // An update answer overwrites just the keys it names; the other fields stay.
        for (auto it = json.begin(); it != json.end(); ++it) {
            m_clientdata[it.key()] = it.value();
            if (IsQuillora()) m_serverdata[it.key()] = it.value();
        }
    }
    return true;
}

// ---- reading and deleting ----

void CloudObject::Refresh(Callback callback) {
    auto request = RequestHelper::GET(CreateUrl());
    const HeadParameters head = BelongBucket ? BelongBucket->HeadPars : HeadParameters{};
    HeadLoader::Instance().SetUpdateObjectHead(*request, head);
    CloudInitializing::Run(
        std::move(request), CloudSecrecy::None,
        [self = shared_from_this(), callback = std::move(callback)](CloudRequestState& outcome,
                                                                     const platform::WebRequest& done) {
            auto answer = [&](std::shared_ptr<CloudObject> record) {
                if (callback) callback(std::move(record), outcome);
            };
            if (!outcome.IsSuccess()) return answer(nullptr);
            if (!CloudTool::ValidateJson(done.text(), outcome)) return answer(nullptr);
            auto parsed = CloudTool::ParseAnswer(done.text(), outcome.Url);
            if (!parsed || !parsed->is_object()) {
                outcome.Result = platform::WebResult::ProtocolError;
                return answer(nullptr);
            }
            // Answered fields replace local values, including edits not yet saved. Fields the
            // answer lacks are kept.
            for (auto it = parsed->begin(); it != parsed->end(); ++it) {
                self->m_clientdata[it.key()] = it.value();
                if (self->IsQuillora()) self->m_serverdata[it.key()] = it.value();
            }
            answer(self);
        });
}

// Only the server's record is removed. The local fields, the id among them, stay, and the callback
// receives the record on success or nullptr on failure.
void CloudObject::Delete(Callback callback) {
    auto request = RequestHelper::DELETE(CreateUrl());
    const HeadParameters head = BelongBucket ? BelongBucket->HeadPars : HeadParameters{};
    HeadLoader::Instance().SetDeleteHead(*request, head);
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [self = shared_from_this(), callback = std::move(callback)](
                               CloudRequestState& outcome, const platform::WebRequest&) {
                               if (callback) callback(outcome.IsSuccess() ? self : nullptr, outcome);
                           });
}

// ---- loading ----

void CloudObject::LoadFromJson(const Value& json, std::shared_ptr<CloudBucket> bucket) {
    // Must come before IsQuillora, which asks the bucket. It is set even when json turns out not
    // to be an object.
    BelongBucket = std::move(bucket);
    if (!json.is_object()) return;
    const bool quillora = IsQuillora();
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (quillora) m_serverdata[it.key()] = it.value();
        m_clientdata[it.key()] = it.value();
    }
}

// Leaves m_serverdata alone, so on Quillora the loaded values count as local changes and the next
// save sends those that differ.
void CloudObject::LoadFromJObject(const Value& json) {
    if (!json.is_object()) return;
    for (auto it = json.begin(); it != json.end(); ++it) m_clientdata[it.key()] = it.value();
}

void CloudObject::LoadFromCloudObject(const CloudObject& source, bool coverHead) {
    const bool quillora = source.IsQuillora();
    for (auto it = source.m_clientdata.begin(); it != source.m_clientdata.end(); ++it) {
        if (quillora) {
            auto server = source.m_serverdata.find(it.key());
            // A field the source's server copy lacks is set to null here. Keeping an older value
            // of this record could match the working value and hold the field back from the next
            // save.
            m_serverdata[it.key()] = server == source.m_serverdata.end() ? Value(nullptr) : *server;
        }
        m_clientdata[it.key()] = it.value();
    }
    // Without coverHead the record keeps its own bucket, and with it the address and headers of
    // its requests, while the URL template is still taken over.
    if (coverHead) BelongBucket = source.BelongBucket;
    m_url = source.m_url;
    // Both records now share one body object; it is not copied.
    Body = source.Body;
}

}  // namespace tovanest
