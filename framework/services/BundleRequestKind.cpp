/*
 * Turns a bundle request kind into its enumerator's spelling, returned as a string literal that
 * callers must not free.
 */
#include "framework/services/BundleRequestKind.h"

namespace tovanest {

const char* ToString(BundleRequestKind kind) {
    switch (kind) {
        case BundleRequestKind::CacheLoad: return "CacheLoad";
        case BundleRequestKind::HotUpgrade: return "HotUpgrade";
        case BundleRequestKind::Local: return "Local";
        case BundleRequestKind::RemoteLoad: return "RemoteLoad";
        case BundleRequestKind::ForceUpgrade: return "ForceUpgrade";
        case BundleRequestKind::Download: return "Download";
    }
    // Reached only by a number outside the enumeration, such as 6 cast to it.
    return "Unknown";
}

}  // namespace tovanest
