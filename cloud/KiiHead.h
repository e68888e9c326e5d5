#pragma once

#include "cloud/IServerHead.h"

namespace tovanest {

// The header set of the Kii kind: the bearer token, the app id and the app key ("auth"), with the
// content type of each kind of request before or after them.
class KiiHead : public IServerHead {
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
