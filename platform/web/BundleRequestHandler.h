#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

class Runtime;

// What a bundle request asks for. `hash` is set for getBundle(url, hash) (the cached kind) and
// empty for getBundle(url) (never cached).
struct BundleRequestInfo {
    std::string url;
    std::optional<std::string> hash;
};

// The outcome of turning bundle bytes into a bundle object: either `bundle` is set, or `error`
// holds the text the request reports with DataProcessingError (e.g. "Not a valid bundle").
struct BundleDecodeResult {
    Ref<Object> bundle;
    std::string error;
};

// The bridge between web requests and the bundles library, which implements it. The web layer
// stays ignorant of the bundle format and of the cache; it only calls these two steps for
// requests made by Web::getBundle, always on the main thread.
//
//  1. cachedFile() runs inside send(), for requests with a hash only. Returning bytes serves the
//     request from the cache: no request goes out, and the request completes at the next
//     async-completion phase with those bytes (downloadedBytes = their size), after decode()
//     has turned them into a bundle.
//  2. decode() runs in the async-completion phase that completes the request, for a successful
//     answer (a 200; any status below 400 counts, so no answer passes as a success without a
//     bundle) with fromCache = false, or for the bytes cachedFile() returned with fromCache =
//     true. For a fresh answer of a request with a hash it stores the file first (a failed
//     store is only logged), then decodes. A failed decode makes the request a
//     DataProcessingError carrying result.error as its error text.
//
// Error answers (status 400 and above) and connection errors never reach the handler: a 404 is
// a ProtocolError with no bundle. The handler owns the bundle objects it returns; the request
// only holds a handle (Ref), which reads none once the bundle is unloaded.
class BundleRequestHandler {
public:
    virtual ~BundleRequestHandler() = default;

    virtual std::optional<std::string> cachedFile(const BundleRequestInfo& request) = 0;
    virtual BundleDecodeResult decode(const BundleRequestInfo& request, std::string_view bytes,
                                      bool fromCache) = 0;

    // How the web layer finds the handler of a runtime: the bundles library installs a provider
    // once for the process (e.g. one answering its runtime service). It is asked each time a
    // bundle request needs the handler, so it may create the handler on first use. An empty
    // function uninstalls it. A handler set on the runtime's WebService directly
    // (WebService::setBundleRequestHandler) takes precedence. With neither, a bundle request
    // fails with DataProcessingError "No bundle support installed" and an error is logged.
    using Provider = std::function<BundleRequestHandler*(Runtime&)>;
    static void setProvider(Provider provider);
    static BundleRequestHandler* find(Runtime& runtime);
};

}  // namespace platform
