#pragma once

#include "cloud/IServerHead.h"

namespace tovanest {

// The header set of the Quillora kind: the token, a JSON content type and the app id, for every
// kind of request; it sends no app key. It has no set for image uploads and publications.
class QuilloraHead : public IServerHead {
public:
    void SetRegisterHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetLoginHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetLoginTokenHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetRefreshHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetQueryHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetUpdateUserHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetUpdateObjectHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetDeleteHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetServerEndPointHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetDownLoadHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetUploadLoadImgHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetUploadLoadTextHead(platform::WebRequest& request, const HeadParameters& head) const override;
    void SetPublishHead(platform::WebRequest& request, const HeadParameters& head) const override;
};

}  // namespace tovanest
