#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cloud/SyncCacheField.h"
#include "platform/json/Value.h"

namespace tovanest {

class CloudUser;

// Keeps the player record and the player's user record on the backend in step, field by field.
// The record registers its tagged fields once (SetSyncLocalObject: the record's CloudSyncTags(),
// in declaration order, the order every pass visits them). The download-merge (SyncDataToClient,
// once per login when the home map opens) brings the server's values into the record and the
// store by each field's ToClient mode; the upload pass (SyncDataToCloud, before the login manager
// saves the user record) writes the record's values into the user record by its ToServer mode.
// Fields of mode Customer go through converters registered by key. A key whose handling fails is
// logged and skipped; the other keys still travel, in both passes.
//
// One per process, static (the maps are the process's; Reset empties them for tests). Main
// thread only; each pass runs to its end in one call.
class CloudSyncManager {
public:
    // Numbers fixed.
    enum class SyncMode { UseBetter = 0, UseLower = 1, UseServer = 2, UseClient = 3, Customer = 4, Mix = 5 };

    // A field's cloud key (also its key in the store), its two modes, and the field itself
    // (filled at registration). Order is not read by the sync.
    struct SyncTag {
        std::string Key;
        SyncMode ToServer = SyncMode::UseBetter;
        SyncMode ToClient = SyncMode::UseBetter;
        SyncCacheField CacheField;
        int Order = 0;
    };

    using Converter = std::function<void(const std::string& key)>;
    using Event = std::function<void()>;

    CloudSyncManager() = delete;

    // Registers the record's tagged fields (record.CloudSyncTags()), replacing any earlier ones.
    template <class Record>
    static void SetSyncLocalObject(Record& record) {
        m_localUser = &record;
        Register(record.CloudSyncTags());
    }
    static void Register(std::vector<SyncTag> tags);
    static bool HasLocalObject() { return m_localUser != nullptr; }

    // The user record the passes read and write.
    static void SetSyncServerObject(std::shared_ptr<CloudUser> user) { m_serverUser = std::move(user); }
    static const std::shared_ptr<CloudUser>& ServerObject() { return m_serverUser; }

    // One converter pair for a Customer key; a key added twice throws std::logic_error.
    static void AddCustomerSyncMethod(const std::string& key, Converter toClient, Converter toCloud);
    // Takes a key's converters back (their owner ends); the key is then skipped again.
    static void RemoveCustomerSyncMethod(const std::string& key);

    // The download-merge; `callback` runs at its end.
    static void SyncDataToClient(const std::function<void()>& callback);
    // Writes the fields into the user record; the login manager saves it right after.
    static void SyncDataToCloud();

    // The current value of every registered field (a JSON object), for a new account's
    // registration; empty texts are left out.
    static platform::json::Value GetNeedSyncData();
    static std::vector<std::string> GetSyncKeys();
    static const std::vector<SyncTag>& SyncTags() { return m_cloudSyncFlagMap; }

    // No record, no user record, no converters, no handlers (tests).
    static void Reset();

    // Run at the start of every download-merge and every upload pass. Add gives the number that
    // Remove takes.
    static int AddOnSyncDataToClient(Event handler);
    static void RemoveOnSyncDataToClient(int id);
    static int AddOnSyncDataToCloud(Event handler);
    static void RemoveOnSyncDataToCloud(int id);

    // The per-key error line of both passes (the key and the error's text follow).
    static constexpr const char* kSyncError = "自动同步错误，请检查LocalUser中的配置 ";

private:
    static void MergeToClient(const SyncTag& tag, bool firstInstall);
    static void WriteToCloud(const SyncTag& tag);
    static void Raise(const std::vector<std::pair<int, Event>>& handlers);

    static inline std::vector<SyncTag> m_cloudSyncFlagMap;
    static inline std::map<std::string, Converter, std::less<>> m_customerSyncToClientMap;
    static inline std::map<std::string, Converter, std::less<>> m_customerSyncToServerMap;
    static inline void* m_localUser = nullptr;
    static inline std::shared_ptr<CloudUser> m_serverUser;

    static inline std::vector<std::pair<int, Event>> s_onSyncDataToClient;
    static inline std::vector<std::pair<int, Event>> s_onSyncDataToCloud;
    static inline int s_nextHandler = 1;
};

}  // namespace tovanest
