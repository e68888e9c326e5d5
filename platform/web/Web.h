#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/web/WebRequest.h"

namespace platform {

class ScriptedTransport;

// Makes requests for the current runtime. None is sent until send() is called on it.
class Web {
public:
    // GET; the answer as bytes and text.
    static std::shared_ptr<WebRequest> get(std::string url);
    // GET; a successful answer is decoded as PNG into image(), else DataProcessingError
    // "Failed to decode image".
    static std::shared_ptr<WebRequest> getImage(std::string url);
    // POST with the bytes as raw body (none: no bytes, sent as an empty body).
    static std::shared_ptr<WebRequest> post(std::string url, std::optional<std::string> bytes);
    static std::shared_ptr<WebRequest> put(std::string url, std::string bytes);
    static std::shared_ptr<WebRequest> del(std::string url);
    // GET of a bundle through the versioned cache of the bundles library: a cached (url, hash)
    // version is served with no request; a downloaded one is stored under the hash.
    static std::shared_ptr<WebRequest> getBundle(std::string url, std::string hash);
    // GET of a bundle that bypasses the cache.
    static std::shared_ptr<WebRequest> getBundle(std::string url);

    // The current runtime's scripted transport (throws std::logic_error on the network
    // transport or without a runtime).
    static ScriptedTransport& scripted();
};

}  // namespace platform
