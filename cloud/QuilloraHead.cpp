/*
 * Writes the Quillora headers. Nearly every operation goes through the one helper Set with its
 * default JSON content type; text upload passes its own type, and image upload and publication
 * leave the request as it came.
 */
#include "cloud/QuilloraHead.h"

#include <string_view>

namespace tovanest {

namespace {

// The default argument keeps the content type in one place: a change to it reaches each operation
// that passes none.
void Set(platform::WebRequest& request, const HeadParameters& head,
         std::string_view contentType = "application/json;charset=utf-8") {
    // Register and login send this header too, even if Token is empty, whereas KiiHead leaves the
    // token out for those two.
    request.setHeader("quillora-token", head.Token);
    request.setHeader("Content-Type", contentType);
    request.setHeader("quillora-appid", head.AppId);
}

}  // namespace

void QuilloraHead::SetRegisterHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetLoginHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetLoginTokenHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetRefreshHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetQueryHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetUpdateUserHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetUpdateObjectHead(platform::WebRequest& request, const HeadParameters& head) const {
    Set(request, head);
}
void QuilloraHead::SetDeleteHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }
void QuilloraHead::SetServerEndPointHead(platform::WebRequest& request, const HeadParameters& head) const {
    Set(request, head);
}
void QuilloraHead::SetDownLoadHead(platform::WebRequest& request, const HeadParameters& head) const { Set(request, head); }

// Bodies go to a file server, which is always of the Kii kind: no headers here.
void QuilloraHead::SetUploadLoadImgHead(platform::WebRequest&, const HeadParameters&) const {}

// The body is plain text, so the JSON default is replaced; the token and app id are still sent.
void QuilloraHead::SetUploadLoadTextHead(platform::WebRequest& request, const HeadParameters& head) const {
    Set(request, head, "text/plain;charset=utf-8");
}

// Overridden with an empty body because the interface declares it pure virtual.
void QuilloraHead::SetPublishHead(platform::WebRequest&, const HeadParameters&) const {}

}  // namespace tovanest
