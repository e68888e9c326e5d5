/*
 * Checks bundle bytes against the MD5 that serves as their version, on both ways they reach the
 * bundles library. cachedFile tests what the cache holds and decode tests what was just
 * downloaded; each then leaves the remaining work to BundleService. The checks apply to web
 * requests for bundles once InstallOnCurrentRuntime has run.
 */
#include "content/BundleIntegrityHandler.h"

#include <cctype>
#include <memory>

#include "framework/services/GameDebug.h"
#include "platform/bundles/BundleService.h"
#include "platform/scene/Runtime.h"
#include "platform/text/Md5.h"
#include "platform/web/WebService.h"

namespace tovanest {

namespace {

bool hasHash(const platform::BundleRequestInfo& request) { return request.hash && !request.hash->empty(); }

}  // namespace

bool BundleIntegrityHandler::Matches(std::string_view bytes, std::string_view hash) {
    const std::string actual = platform::Md5::hex(bytes);
    if (actual.size() != hash.size()) return false;
    // Only the expected hash is lowered, which relies on Md5::hex giving lower-case digits.
    for (size_t i = 0; i < hash.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(hash[i])) != static_cast<unsigned char>(actual[i])) return false;
    return true;
}

std::string BundleIntegrityHandler::MismatchText(std::string_view bytes, std::string_view hash) {
    return "Bundle hash mismatch: expected " + std::string(hash) + " got " + platform::Md5::hex(bytes);
}

std::optional<std::string> BundleIntegrityHandler::cachedFile(const platform::BundleRequestInfo& request) {
    auto& service = m_runtime->service<platform::BundleService>();
    auto bytes = service.cachedFile(request);
    if (bytes && hasHash(request) && !Matches(*bytes, *request.hash)) {
        GameDebug::LogError("GameBundleManager", "Dropping cached bundle " + request.url + ": " + MismatchText(*bytes, *request.hash));
        // The entry is removed as well as refused, otherwise the next request would find the same
        // bad file again.
        service.cache().remove(request.url, *request.hash);
        return std::nullopt;
    }
    return bytes;
}

platform::BundleDecodeResult BundleIntegrityHandler::decode(const platform::BundleRequestInfo& request,
                                                            std::string_view bytes, bool fromCache) {
    // Cached bytes were already hashed in cachedFile, so only fresh ones are hashed here.
    if (!fromCache && hasHash(request) && !Matches(bytes, *request.hash)) return {{}, MismatchText(bytes, *request.hash)};
    return m_runtime->service<platform::BundleService>().decode(request, bytes, fromCache);
}

void BundleIntegrityHandler::InstallOnCurrentRuntime() {
    platform::Runtime* runtime = platform::Runtime::tryCurrent();
    if (!runtime) return;
    static std::unique_ptr<BundleIntegrityHandler> handler;
    static platform::Runtime* installedOn = nullptr;
    auto& web = runtime->service<platform::WebService>();
    if (installedOn == runtime && handler && web.bundleRequestHandler() == handler.get()) return;
    auto fresh = std::make_unique<BundleIntegrityHandler>(*runtime);
    // The web service gets the new handler before the assignment below destroys the old one, so it
    // is not left pointing at a freed handler.
    web.setBundleRequestHandler(fresh.get());
    handler = std::move(fresh);
    installedOn = runtime;
}

}  // namespace tovanest
