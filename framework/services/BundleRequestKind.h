#pragma once

namespace tovanest {

// How a bundle request gets its bundle (numbers fixed).
enum class BundleRequestKind { CacheLoad = 0, HotUpgrade = 1, Local = 2, RemoteLoad = 3, ForceUpgrade = 4, Download = 5 };

const char* ToString(BundleRequestKind kind);

}  // namespace tovanest
