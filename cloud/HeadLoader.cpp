/*
 * Routes each header operation to the set that matches the ServerType in the credentials.
 * HeadLoader implements the same interface as the sets it forwards to, so callers need not know
 * which kind they talk to. Each forwarder resolves its set through Of before the request is
 * touched, so an exception leaves the request's headers as they were.
 */
#include "cloud/HeadLoader.h"

#include <stdexcept>
#include <string>

namespace tovanest {

// Defined outside the class because HeadLoader is still an incomplete type inside its own body,
// unlike the two header sets.
const HeadLoader HeadLoader::m_loader{};

const IServerHead* HeadLoader::GetHeader(CloudServerType head) {
    switch (head) {
        case CloudServerType::Kii: return &m_kiiHead;
        case CloudServerType::Quillora: return &m_quilloraHead;
        // None ends in the null return, as does a value without a case, so a new server kind needs
        // its own case here.
        case CloudServerType::None: break;
    }
    return nullptr;
}

// Turns the null of GetHeader into an exception, so the forwarders below can use the reference
// unchecked.
const IServerHead& HeadLoader::Of(const HeadParameters& head) {
    const IServerHead* set = GetHeader(head.ServerType);
    if (set == nullptr) {
        throw std::logic_error("HeadLoader: no header set for server kind " +
                               std::to_string(static_cast<int>(head.ServerType)));
    }
    return *set;
}

void HeadLoader::SetRegisterHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetRegisterHead(r, h); }
void HeadLoader::SetLoginHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetLoginHead(r, h); }
void HeadLoader::SetLoginTokenHead(platform::WebRequest& r, const HeadParameters& h) const {
    Of(h).SetLoginTokenHead(r, h);
}
void HeadLoader::SetRefreshHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetRefreshHead(r, h); }
void HeadLoader::SetQueryHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetQueryHead(r, h); }
void HeadLoader::SetUpdateUserHead(platform::WebRequest& r, const HeadParameters& h) const {
    Of(h).SetUpdateUserHead(r, h);
}
void HeadLoader::SetUpdateObjectHead(platform::WebRequest& r, const HeadParameters& h) const {
    Of(h).SetUpdateObjectHead(r, h);
}
void HeadLoader::SetDeleteHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetDeleteHead(r, h); }
void HeadLoader::SetServerEndPointHead(platform::WebRequest& r, const HeadParameters& h) const {
    Of(h).SetServerEndPointHead(r, h);
}
void HeadLoader::SetDownLoadHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetDownLoadHead(r, h); }
void HeadLoader::SetUploadLoadImgHead(platform::WebRequest& r, const HeadParameters& h) const {
    Of(h).SetUploadLoadImgHead(r, h);
}
void HeadLoader::SetUploadLoadTextHead(platform::WebRequest& r, const HeadParameters& h) const {
    Of(h).SetUploadLoadTextHead(r, h);
}
void HeadLoader::SetPublishHead(platform::WebRequest& r, const HeadParameters& h) const { Of(h).SetPublishHead(r, h); }

}  // namespace tovanest
