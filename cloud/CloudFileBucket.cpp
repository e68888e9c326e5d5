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
    HeadPars.ServerType = CloudServerType::Kii;
}

void CloudFileBucket::LoadFileServerInfo() {
    if (m_fileServer) return;
    CloudBucket::Make(FileServerBucketName, BucketScope::Application)
        ->Query(std::nullopt, [](std::optional<Records> records, const CloudRequestState&) {
            if (!records) {
                GameDebug::LogError("Cloud", "load file server faile!");
                return;
            }
            if (records->empty()) {
                GameDebug::LogError("Cloud", "you didn't config file server!");
                return;
            }
            m_fileServer = records->front();
        });
}

}  // namespace tovanest
