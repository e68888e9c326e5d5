/*
 * Keeps the process-wide provider in a function-local static, built on first use; find returns
 * null while none is installed.
 */
#include "platform/web/BundleRequestHandler.h"

namespace platform {

namespace {
BundleRequestHandler::Provider& provider() {
    static BundleRequestHandler::Provider p;
    return p;
}
}  // namespace

void BundleRequestHandler::setProvider(Provider p) { provider() = std::move(p); }

BundleRequestHandler* BundleRequestHandler::find(Runtime& runtime) {
    auto& p = provider();
    return p ? p(runtime) : nullptr;
}

}  // namespace platform
