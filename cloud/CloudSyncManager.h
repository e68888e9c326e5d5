#pragma once

namespace tovanest {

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

    enum class SyncMode { UseBetter = 0, UseLower = 1, UseServer = 2, UseClient = 3, Customer = 4, Mix = 5 };

    // A field's cloud key and its merge rule to the server and to the client.
    struct SyncTag {
        const char* Key;
        SyncMode ToServer = SyncMode::UseBetter;
        SyncMode ToClient = SyncMode::UseBetter;
    };
};

}  // namespace tovanest
