#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Value.h"

namespace tovanest {

class CloudGameUser;

// The cloud save's vocabulary: how a field of the player record travels and merges. Not there
// yet: the sync itself (registering a record, uploads, downloads, the merge and the converters);
// only the rules and the tag a record declares its fields with.
class LocalUser;

class CloudSyncManager {
public:
    CloudSyncManager() = delete;

    // The player record whose fields travel. Not there yet: nothing syncs; the record is kept.
    static void SetSyncLocalObject(LocalUser& user) { SyncLocalObject = &user; }
    static inline LocalUser* SyncLocalObject = nullptr;

    // The account's user record the fields are read from and written into. Not there yet: the
    // merge and the upload pass; the merge only runs its callback, the upload pass writes nothing,
    // and there are no keys and no values.
    static void SetSyncServerObject(std::shared_ptr<CloudGameUser> user) { m_serverUser = std::move(user); }
    static inline std::shared_ptr<CloudGameUser> m_serverUser;
    static void SyncDataToClient(std::function<void()> callback) {
        if (callback) callback();
    }
    static void SyncDataToCloud() {}
    // key -> the current local value, as one JSON object.
    static platform::json::Value GetNeedSyncData() { return platform::json::Value::object(); }
    static std::vector<std::string> GetSyncKeys() { return {}; }

    enum class SyncMode { UseBetter = 0, UseLower = 1, UseServer = 2, UseClient = 3, Customer = 4, Mix = 5 };

    // A field's cloud key and its merge rule to the server and to the client.
    struct SyncTag {
        const char* Key;
        SyncMode ToServer = SyncMode::UseBetter;
        SyncMode ToClient = SyncMode::UseBetter;
    };
};

}  // namespace tovanest
