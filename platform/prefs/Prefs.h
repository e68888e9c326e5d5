#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsGroupBody.h"

namespace platform {

class PrefsStore;

// Static access to the stored preferences of the running app. The runtime installs its store;
// without one (plain unit tests) a memory-only store stands in, so game code works unchanged.
// See PrefsStore for the rules (typed values, durable writes, groups, PrefsWriteError). A write or
// an outermost group that the file refused and the store has logged already (a full disk:
// PrefsWriteError::told) is not thrown here: the old values stay and the caller goes on. Callers
// that must know use store() directly.
class Prefs {
public:
    // Non-owning; nullptr returns to the memory-only stand-in.
    static void install(PrefsStore* store);
    static PrefsStore* installed();
    // The store the facade works on: the installed one, else the stand-in.
    static PrefsStore& store();

    static bool hasKey(std::string_view key);
    static int32_t getInt(std::string_view key, int32_t defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setInt(std::string_view key, int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();
    // One group of writes on the store, committed all or none (PrefsStore::transact).
    static void transact(PrefsGroupBody body);
    static void failNextWrites(int count);
    // True once after the installed store was restored from its last good copy (see PrefsStore).
    static bool takeRestoreNotice();
};

}  // namespace platform
