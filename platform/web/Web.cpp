/*
 * Builds request objects that differ in kind, method and body, and hands them back unsent. They
 * are created through make_shared because WebRequest::send() needs a shared_ptr owner. Headers can
 * be set between creation and send().
 */
#include "platform/web/Web.h"

#include "platform/web/WebService.h"

namespace platform {

std::shared_ptr<WebRequest> Web::get(std::string url) {
    return std::make_shared<WebRequest>(WebRequestKind::Text, "GET", std::move(url));
}

std::shared_ptr<WebRequest> Web::getImage(std::string url) {
    return std::make_shared<WebRequest>(WebRequestKind::Image, "GET", std::move(url));
}

// The optional is passed on as it is, so a POST without bytes stays distinguishable from one with
// an empty string in uploadBytes().
std::shared_ptr<WebRequest> Web::post(std::string url, std::optional<std::string> bytes) {
    return std::make_shared<WebRequest>(WebRequestKind::Text, "POST", std::move(url), std::move(bytes));
}

std::shared_ptr<WebRequest> Web::put(std::string url, std::string bytes) {
    return std::make_shared<WebRequest>(WebRequestKind::Text, "PUT", std::move(url), std::move(bytes));
}

std::shared_ptr<WebRequest> Web::del(std::string url) {
    return std::make_shared<WebRequest>(WebRequestKind::Text, "DELETE", std::move(url));
}

std::shared_ptr<WebRequest> Web::getBundle(std::string url, std::string hash) {
    auto request = std::make_shared<WebRequest>(WebRequestKind::Bundle, "GET", std::move(url));
    request->setBundleHash(std::move(hash));
    return request;
}

std::shared_ptr<WebRequest> Web::getBundle(std::string url) {
    auto request = std::make_shared<WebRequest>(WebRequestKind::Bundle, "GET", std::move(url));
    // An absent hash is what marks the bundle request as uncached.
    request->setBundleHash(std::nullopt);
    return request;
}

// Looked up on each call, so the reference belongs to whichever runtime is current at that moment.
ScriptedTransport& Web::scripted() { return Runtime::current().service<WebService>().scripted(); }

}  // namespace platform
