#pragma once

namespace tovanest {

// Which content server a build talks to (numbers are stored under "BundleServerType").
enum class RemoteServerType { Local = 0, Test = 1, Release = 2 };

}  // namespace tovanest
