/*
 * Fetches portraits by address into a map that doubles as the list of running downloads, and
 * publishes the player's own portrait in a chain of backend requests. A download goes from
 * DownLoadHead through CloudInitializing::Run to a callback that either fills the map entry or
 * erases it. Publishing creates a record, uploads the picture as its body and asks for a public
 * address, with each step started from the answer to the one before. The answers hold a weak
 * reference to m_alive and stop when the cache is gone.
 */
#include "cloud/CloudHeadImages.h"

#include <utility>

#include "cloud/BucketScope.h"
#include "cloud/CloudFileBucket.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudInitializing.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudObject.h"
#include "cloud/CloudObjectBody.h"
#include "cloud/CloudRequestState.h"
#include "cloud/RequestHelper.h"
#include "framework/data/DB.h"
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
    // Checked before the map is touched, so a refused call leaves no entry behind that would look
    // like a running download.
    if (address.empty() || !CloudInitializing::Instance) {
        GameDebug::LogError(kTag, address.empty() ? "DownLoadHead: no address" : "DownLoadHead: no backend settings");
        if (callback) callback(nullptr);
        return;
    }
    // Marked before the request starts; this mark is what makes a second call for the same address
    // return without another download.
    m_downLoadHeadMap[address].IsDownloading = true;
    std::weak_ptr<bool> alive = m_alive;
    CloudInitializing::Run(RequestHelper::GET_Image(address), CloudSecrecy::None,
                           [this, alive, address, callback = std::move(callback)](CloudRequestState& outcome,
                                                                                  const platform::WebRequest& request) {
                               // Has to come first: once the cache is destroyed, this points at
                               // nothing and the map must not be touched.
                               if (alive.expired()) return;
                               // A successful answer that carries no image is treated like a
                               // failed download.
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
                               // Cleared before the callback, so a callback that asks for the same
                               // address again gets the picture at once.
                               entry.IsDownloading = false;
                               if (callback) callback(entry.Img);
                           });
}

// The callback is wrapped in done, which tolerates an empty one and is copied into the nested
// answers, so whichever step ends the chain can call it.
void CloudHeadImages::UploadHeadImage(std::string bytes, std::function<void()> callback) {
    auto done = [callback = std::move(callback)] {
        if (callback) callback();
    };
    if (!CloudInitializing::Instance) {
        GameDebug::LogError(kTag, " save head obj error!");
        done();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    auto record = CloudFileBucket::Make("HeadBucket", BucketScope::Application)->CreateNewObj();
    // The lambda is mutable so that the picture's bytes can be moved on into the upload instead of
    // being copied.
    record->Save([alive, bytes = std::move(bytes), done](std::shared_ptr<CloudObject> saved,
                                                         const CloudRequestState&) mutable {
        if (alive.expired()) return;
        if (!saved) {
            GameDebug::LogError(kTag, " save head obj error!");
            done();
            return;
        }
        GameDebug::Log(kTag, "save obj success! nd=" + saved->Id());
        saved->Body->UploadImgBody(std::move(bytes), [alive, done](std::shared_ptr<CloudObject> uploaded,
                                                                   const CloudRequestState&) {
            if (alive.expired()) return;
            if (!uploaded) {
                GameDebug::LogError(kTag, " upload head error!");
                done();
                return;
            }
            GameDebug::Log(kTag, "save img success!");
            uploaded->Body->Publish([alive, done](const std::optional<std::string>& url) {
                if (alive.expired()) return;
                if (!url) {
                    // The record and its picture stay on the file server; the portrait is unchanged.
                    GameDebug::LogError(kTag, " publish head url error!");
                    done();
                    return;
                }
                GameDebug::Log(kTag, " publish head url success! " + *url);
                // The stored address is written even when there is no login manager; setting it on
                // the user and uploading it need one.
                DB::SetString("HeadUrl", *url);
                CloudLoginManager* login = CloudLoginManager::Instance;
                if (login && login->CurrentUser) login->CurrentUser->HeadUrl(*url);
                DB::DeleteKey("SocialHeadUrl");
                done();
                // Comes after HeadUrl is set on the user. It merely requests an upload, which
                // CloudLoginManager::Update sends after its short delay.
                if (login) login->UploadUserData();
            });
        });
    });
}

void CloudHeadImages::MyHeadImg(Texture img) {
    // Stored before the handler runs, so the handler can read the new portrait through
    // MyHeadImg(). An empty picture also runs it.
    m_head = std::move(img);
    if (OnDownloadHead) OnDownloadHead();
}

}  // namespace tovanest
