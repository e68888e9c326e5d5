#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudRequestState.h"
#include "platform/render/Image.h"

namespace tovanest {

class CloudObject;

// The body of a record: one attachment (image bytes or text) beside its JSON fields, uploaded,
// downloaded and published at "<record URL>/body". The record must have been saved first (its
// id is part of the path). Bodies are only uploaded and published through a file bucket, which
// is always of the Kii kind. Group-scope bodies have no URL.
//
// Every operation calls back in a later frame; a failed request gives none in place of the
// record, the data and the link.
class CloudObjectBody {
public:
    using UploadCallback = std::function<void(std::shared_ptr<CloudObject> record, const CloudRequestState& outcome)>;
    using TextCallback = std::function<void(std::shared_ptr<CloudObject> record, const std::optional<std::string>& text,
                                            const CloudRequestState& outcome)>;
    using ImageCallback = std::function<void(std::shared_ptr<CloudObject> record, const platform::Image* image,
                                             const CloudRequestState& outcome)>;
    using PublishCallback = std::function<void(const std::optional<std::string>& url)>;

    // The owner; the body keeps no hold on it.
    std::weak_ptr<CloudObject> BelongObject;
    std::string m_url;

    explicit CloudObjectBody(const std::shared_ptr<CloudObject>& owner);

    // The body URL of the owner; empty for a group-scope record or a record that is gone.
    std::string CreateUrl() const;

    void UploadImgBody(std::string bytes, UploadCallback callback);
    void UploadTextBody(const std::string& text, UploadCallback callback);
    void DownLoadText(TextCallback callback);
    void DownLoadImg(ImageCallback callback);
    // Asks for a public link that lasts fifty years from now (the platform's UTC clock).
    void Publish(PublishCallback callback);
    // Does nothing.
    void BreakpointUpload() {}

private:
    void Upload(std::string bytes, bool image, UploadCallback callback);
};

}  // namespace tovanest
