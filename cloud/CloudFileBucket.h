#pragma once

#include <memory>
#include <string>

#include "cloud/CloudBucket.h"

namespace tovanest {

// A bucket on the file server, a Kii backend whose base URL, app id, app key and access token
// the main backend keeps in the first record of its "FileServerBucket" bucket. Made before that
// record has arrived, it talks to the main backend with the main credentials. The record's key
// and token are never logged.
class CloudFileBucket : public CloudBucket {
public:
    static constexpr const char* FileServerBucketName = "FileServerBucket";

    // The file-server record; none until it is loaded.
    static inline std::shared_ptr<CloudObject> m_fileServer;

    CloudFileBucket(std::string name, BucketScope scope);
    static std::shared_ptr<CloudFileBucket> Make(std::string name, BucketScope scope) {
        return std::make_shared<CloudFileBucket>(std::move(name), scope);
    }

    // Reads the file-server record from the main backend, unless it is loaded already; a failed
    // read or an empty bucket is logged and leaves it unloaded, so a later call tries again.
    // Not there yet: the password and token logins that call it after they succeed.
    static void LoadFileServerInfo();
};

}  // namespace tovanest
