#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "content/IBundleRequestAction.h"
#include "content/RemoteServerType.h"

namespace tovanest {

// Hands out content bundles by name. This first form knows no bundle source yet: it refuses every
// load request (the refused request's callbacks never run) and reports no bundle as loaded, so
// screen states complete only in editor mode, where their bundles count as loaded without loading.
class GameBundleManager {
public:
    static bool HasLoaded(std::string_view bundleName);
    static IBundleRequestAction& LoadBundle(std::string_view bundleName, bool autoLoadAtlas = true);
    static void UnLoad(std::string_view bundleName, bool unloadAllLoadedObjects = true);
    // The per-frame step, called by the application's frame loop.
    static void Update();
};

}  // namespace tovanest
