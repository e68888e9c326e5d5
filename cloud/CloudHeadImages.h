#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/util/Singleton.h"
#include "platform/render/Texture.h"

namespace tovanest {

// The portraits of the process: pictures fetched by address and kept until the process ends,
// and the player's own portrait. Made once beside the cloud login manager; the social sign-in
// fetches the platform portrait through it. Downloads run on the backend settings component's
// routines and answer in a later frame. A second construction throws "重复的单例!". Main thread
// only.
class CloudHeadImages : public Singleton<CloudHeadImages> {
public:
    CloudHeadImages() = default;
    CloudHeadImages(const CloudHeadImages&) = delete;
    CloudHeadImages& operator=(const CloudHeadImages&) = delete;
    static inline CloudHeadImages*& Instance = s_instance;

    using Texture = std::shared_ptr<platform::Texture>;
    // Receives the picture, or none when its download failed.
    using HeadCallback = std::function<void(const Texture& img)>;

    struct WebImg {
        Texture Img;
        bool IsDownloading = false;
    };

    // A kept picture answers at once. A new address starts one download; further calls for it
    // while it runs are ignored (their callbacks never run). A failed download answers none and
    // forgets the address, so the next call downloads it again.
    void DownLoadHead(const std::string& address, HeadCallback callback);

    // Publishes `bytes` as the player's portrait: a new record in the file bucket "HeadBucket",
    // the picture as its body, and the body's public address stored under "HeadUrl", set on the
    // cloud user and uploaded with the next save. `callback` runs once whatever the outcome; a
    // failed step is logged and ends the publishing. Nothing in the game calls it.
    void UploadHeadImage(std::string bytes, std::function<void()> callback);

    // The player's own portrait; setting it runs OnDownloadHead.
    const Texture& MyHeadImg() const { return m_head; }
    void MyHeadImg(Texture img);
    std::function<void()> OnDownloadHead;

    // Addresses known, and whether one is downloading (for the developer panel and tests).
    const std::map<std::string, WebImg>& Entries() const { return m_downLoadHeadMap; }

private:
    std::map<std::string, WebImg> m_downLoadHeadMap;
    Texture m_head;
    // Lets a download that ends after this cache is gone do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tovanest
