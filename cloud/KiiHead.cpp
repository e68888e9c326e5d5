/*
 * Writes the Kii headers for each kind of request. Two helpers supply the credentials: Auth with
 * the bearer token, App without it. The methods add the content type, and where needed an Accept
 * header, that tells the server how to read the body and what to answer with.
 */
#include "cloud/KiiHead.h"

namespace tovanest {

namespace {

// Used by the operations that act with an existing token; a Token of "abc" is sent as "Bearer
// abc".
void Auth(platform::WebRequest& request, const HeadParameters& head) {
    request.setHeader("Authorization", "Bearer " + head.Token);
    request.setHeader("x-kii-appid", head.AppId);
    request.setHeader("x-kii-appkey", head.Appkey);
}

// Register and login use this one, so they carry the app's identity but no Authorization header.
void App(platform::WebRequest& request, const HeadParameters& head) {
    request.setHeader("x-kii-appid", head.AppId);
    request.setHeader("x-kii-appkey", head.Appkey);
}

}  // namespace

void KiiHead::SetRegisterHead(platform::WebRequest& request, const HeadParameters& head) const {
    request.setHeader("Content-Type", "application/vnd.kii.RegistrationRequest+json");
    App(request, head);
}

void KiiHead::SetLoginHead(platform::WebRequest& request, const HeadParameters& head) const {
    request.setHeader("Content-Type", "application/json");
    App(request, head);
}

// Unlike SetLoginHead this sends the bearer token, and it sets no content type.
void KiiHead::SetLoginTokenHead(platform::WebRequest& request, const HeadParameters& head) const {
    Auth(request, head);
}

void KiiHead::SetRefreshHead(platform::WebRequest& request, const HeadParameters& head) const { Auth(request, head); }

void KiiHead::SetQueryHead(platform::WebRequest& request, const HeadParameters& head) const {
    request.setHeader("Content-Type", "application/vnd.kii.QueryRequest+json");
    Auth(request, head);
}

void KiiHead::SetUpdateUserHead(platform::WebRequest& request, const HeadParameters& head) const {
    request.setHeader("Content-Type", "application/vnd.kii.UserUpdateRequest+json");
    Auth(request, head);
}

void KiiHead::SetUpdateObjectHead(platform::WebRequest& request, const HeadParameters& head) const {
    request.setHeader("Content-Type", "application/json");
    Auth(request, head);
}

// Sets no content type, as in SetLoginTokenHead and SetRefreshHead.
void KiiHead::SetDeleteHead(platform::WebRequest& request, const HeadParameters& head) const { Auth(request, head); }

void KiiHead::SetServerEndPointHead(platform::WebRequest& request, const HeadParameters& head) const {
    request.setHeader("Content-Type", "application/json");
    Auth(request, head);
}

void KiiHead::SetDownLoadHead(platform::WebRequest& request, const HeadParameters& head) const {
    Auth(request, head);
    // Accepts a body of whatever media type the stored object has.
    request.setHeader("Accept", "*/*");
}

void KiiHead::SetUploadLoadImgHead(platform::WebRequest& request, const HeadParameters& head) const {
    Auth(request, head);
    request.setHeader("Content-Type", "image/jpeg");
}

void KiiHead::SetUploadLoadTextHead(platform::WebRequest& request, const HeadParameters& head) const {
    Auth(request, head);
    request.setHeader("Content-Type", "text/plain");
}

void KiiHead::SetPublishHead(platform::WebRequest& request, const HeadParameters& head) const {
    Auth(request, head);
    // The two media types differ: Content-Type describes the publication request being sent,
    // Accept the publication response expected back.
    request.setHeader("Content-Type", "application/vnd.kii.ObjectBodyPublicationRequest+json");
    request.setHeader("Accept", "application/vnd.kii.ObjectBodyPublicationResponse+json");
}

}  // namespace tovanest
