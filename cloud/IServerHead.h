/*
 * Defines the interface through which a request gets its headers: the caller picks the operation
 * for its kind of request, and the implementation writes to that request in place. KiiHead and
 * QuilloraHead do the writing, while HeadLoader implements the same interface only to choose
 * between them.
 */
#pragma once

#include "cloud/HeadParameters.h"
#include "platform/web/WebRequest.h"

namespace tovanest {

// One header set per kind of request; each sets its headers on a request that is not yet sent,
// in a fixed order, from the requesting object's credentials.
class IServerHead {
public:
    virtual ~IServerHead() = default;

    // Each operation is pure virtual, so one added here must also be implemented in both header
    // sets and in HeadLoader.
    virtual void SetRegisterHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetLoginHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetLoginTokenHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetRefreshHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetQueryHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetUpdateUserHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetUpdateObjectHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetDeleteHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetServerEndPointHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetDownLoadHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    // An implementation may leave the request untouched, as QuilloraHead does here and in
    // SetPublishHead.
    virtual void SetUploadLoadImgHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetUploadLoadTextHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
    virtual void SetPublishHead(platform::WebRequest& request, const HeadParameters& head) const = 0;
};

}  // namespace tovanest
