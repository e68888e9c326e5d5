#include "cloud/CloudHeadImages.h"

#include <utility>

#include "cloud/CloudInitializing.h"
#include "cloud/CloudRequestState.h"
#include "cloud/RequestHelper.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "Cloud";
}

void CloudHeadImages::DownLoadHead(const std::string& address, HeadCallback callback) {
    if (auto known = m_downLoadHeadMap.find(address); known != m_downLoadHeadMap.end()) {
        if (!known->second.IsDownloading && callback) callback(known->second.Img);
        return;
    }
    if (address.empty() || !CloudInitializing::Instance) {
        GameDebug::LogError(kTag, address.empty() ? "DownLoadHead: no address" : "DownLoadHead: no backend settings");
        if (callback) callback(nullptr);
        return;
    }
    m_downLoadHeadMap[address].IsDownloading = true;
    std::weak_ptr<bool> alive = m_alive;
    CloudInitializing::Run(RequestHelper::GET_Image(address), CloudSecrecy::None,
                           [this, alive, address, callback = std::move(callback)](CloudRequestState& outcome,
                                                                                  const platform::WebRequest& request) {
                               if (alive.expired()) return;
                               const platform::Image* image = outcome.IsSuccess() ? request.image() : nullptr;
                               if (image == nullptr) {
                                   // Forgotten, so that a later call tries again.
                                   m_downLoadHeadMap.erase(address);
                                   GameDebug::LogError(kTag, "DownLoadHead: the portrait did not load: " + address);
                                   if (callback) callback(nullptr);
                                   return;
                               }
                               WebImg& entry = m_downLoadHeadMap[address];
                               entry.Img = std::make_shared<platform::Texture>(*image, address);
                               entry.IsDownloading = false;
                               if (callback) callback(entry.Img);
                           });
}

void CloudHeadImages::MyHeadImg(Texture img) {
    m_head = std::move(img);
    if (OnDownloadHead) OnDownloadHead();
}

}  // namespace tovanest
