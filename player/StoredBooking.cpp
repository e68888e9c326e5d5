/*
 * Runs a body as one transaction of the stored preferences; only a PrefsWriteError becomes a false
 * result and a log entry, other exceptions reach the caller.
 */
#include "player/StoredBooking.h"

#include <string>

#include "framework/services/GameDebug.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteError.h"

namespace tovanest {

bool StoredBooking::Run(std::string_view what, platform::PrefsGroupBody body) {
    try {
        platform::Prefs::store().transact(body);
        return true;
    } catch (const platform::PrefsWriteError& error) {
        GameDebug::LogNotStored("StoredBooking", std::string(what) + " was not stored: " + error.what(), error.told());
        return false;
    }
}

}  // namespace tovanest
