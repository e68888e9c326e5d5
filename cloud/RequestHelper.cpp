/*
 * Forwards each HTTP verb to platform::Web, moving the strings along instead of copying them, and
 * returns the shared request.
 */
#include "cloud/RequestHelper.h"

#include <utility>

#include "platform/web/Web.h"

namespace tovanest {

std::shared_ptr<platform::WebRequest> RequestHelper::GET(std::string url) { return platform::Web::get(std::move(url)); }

std::shared_ptr<platform::WebRequest> RequestHelper::GET_Image(std::string url) {
    return platform::Web::getImage(std::move(url));
}

// Here the body may be absent (nullopt); PUT must be given a string, though it may be empty.
std::shared_ptr<platform::WebRequest> RequestHelper::POST(std::string url, std::optional<std::string> bytes) {
    return platform::Web::post(std::move(url), std::move(bytes));
}

std::shared_ptr<platform::WebRequest> RequestHelper::PUT(std::string url, std::string bytes) {
    return platform::Web::put(std::move(url), std::move(bytes));
}

std::shared_ptr<platform::WebRequest> RequestHelper::DELETE(std::string url) { return platform::Web::del(std::move(url)); }

}  // namespace tovanest
