#pragma once

#include "cloud/IServerHead.h"
#include "cloud/KiiHead.h"
#include "cloud/QuilloraHead.h"

namespace tovanest {

// Applies the header set of a request's server kind: every operation forwards to the Kii or the
// Quillora set chosen by the credentials' ServerType. A kind without a header set (None) is a
// programming error: no request may be built for it, so the call throws std::logic_error and
// nothing is sent.
class HeadLoader : public IServerHead {
public:
    static const HeadLoader& Instance() { return m_loader; }
    // The header set of a server kind; none for None.
    static const IServerHead* GetHeader(CloudServerType head);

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

private:
    static const IServerHead& Of(const HeadParameters& head);

    static inline const KiiHead m_kiiHead{};
    static inline const QuilloraHead m_quilloraHead{};
    static const HeadLoader m_loader;
};

}  // namespace tovanest
