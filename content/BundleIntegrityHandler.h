#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/BundleRequestHandler.h"

namespace platform {
class Runtime;
}

namespace tovanest {

// Stands between bundle web requests and the bundles library of a runtime: a downloaded bundle
// whose bytes do not hash to the version it was asked for is refused (the request fails and
// nothing is cached), and a cached file that no longer matches its version is dropped and
// fetched again. Requests without a version hash pass unchecked.
class BundleIntegrityHandler : public platform::BundleRequestHandler {
public:
    explicit BundleIntegrityHandler(platform::Runtime& runtime) : m_runtime(&runtime) {}

    std::optional<std::string> cachedFile(const platform::BundleRequestInfo& request) override;
    platform::BundleDecodeResult decode(const platform::BundleRequestInfo& request, std::string_view bytes,
                                        bool fromCache) override;

    // True when the bytes' MD5 is that hash (case-insensitive).
    static bool Matches(std::string_view bytes, std::string_view hash);
    static std::string MismatchText(std::string_view bytes, std::string_view hash);

    // Puts a handler in front of the bundles library of the current runtime.
    static void InstallOnCurrentRuntime();

private:
    platform::Runtime* m_runtime;  // non-owning; the handler is replaced when the runtime changes
};

}  // namespace tovanest
