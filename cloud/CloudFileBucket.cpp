/*
 * Redirects a bucket to the file server by overwriting the credentials its base constructor set.
 * They come from one record shared by all instances, which LoadFileServerInfo queries from the
 * main backend.
 */
#include "cloud/CloudFileBucket.h"

#include "framework/services/GameDebug.h"

namespace tovanest {

CloudFileBucket::CloudFileBucket(std::string name, BucketScope scope) : CloudBucket(std::move(name), scope) {
    if (!m_fileServer) return;
    const CloudObject& server = *m_fileServer;
    HeadPars.AppId = server.Get<std::string>("AppId");
    HeadPars.Appkey = server.Get<std::string>("AppKey");
    HeadPars.Token = server.Get<std::string>("Token");
    HeadPars.Url = server.Get<std::string>("Url");
    // Fixed rather than read from the record, whatever kind the main backend is.
    HeadPars.ServerType = CloudServerType::Kii;
}

void CloudFileBucket::LoadFileServerInfo() {
    if (m_fileServer) return;
    // The answer holds the file server's key and token: its outcome never keeps it for the log.
    auto bucket = std::make_shared<CloudFileBucket>(FileServerBucketName, BucketScope::Application);
    // The record itself lives on the main backend, so this query needs the main credentials.
    bucket->HeadPars = HeadParameters::FromSettings();
    bucket->StartQuery(
        std::nullopt,
        [](std::optional<Records> records, const CloudRequestState&) {
            if (!records) {
                GameDebug::LogError("Cloud", "load file server faile!");
                return;
            }
            if (records->empty()) {
                GameDebug::LogError("Cloud", "you didn't config file server!");
                return;
            }
            // Affects only buckets constructed from now on; earlier ones keep the credentials they
            // copied.
            m_fileServer = records->front();
        },
        CloudSecrecy::Answer);
}

}  // namespace tovanest
