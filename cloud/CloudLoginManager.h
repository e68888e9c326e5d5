#pragma once

#include <stdexcept>
#include <string>

#include "framework/util/Singleton.h"

namespace tovanest {

// The cloud login manager, set up as it is made. Not there yet: the account, the login and the
// delayed upload of the player record that Update sends; Update only counts its calls and
// UploadUserData only counts the upload requests.
class CloudLoginManager : public Singleton<CloudLoginManager> {
public:
    // Throws "重复的单例!" when one exists.
    CloudLoginManager() = default;
    CloudLoginManager(const CloudLoginManager&) = delete;
    CloudLoginManager& operator=(const CloudLoginManager&) = delete;
    ~CloudLoginManager();

    static inline CloudLoginManager*& Instance = s_instance;
    // The device's account may have been lost (set by the login, which is not there yet).
    static inline bool HighProbableLoseAccount = false;

    void Update();

    // Starts the automatic login. Not there yet: the login; the start is only counted.
    void AutoLogin();
    // Merges the server copy of the player record once per successful login. Not there yet:
    // no login succeeds, so there is never a copy to merge.
    bool SyncDataToClient() { return false; }

    // The cloud login has succeeded, and the account's numeric id. Not there yet: the login; both
    // stay as they are set (never logged in).
    bool LoggedIn = false;
    std::string NumberId;

    // Asks for an upload of the player record.
    void UploadUserData();
};

}  // namespace tovanest
