#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Ref.h"

namespace platform {

class Template;

// Assets shipped in the read-only folder (<readOnly>/resources/). A missing resource gives none,
// silently; a broken one logs an error and gives none.
class Resources {
public:
    // Tries <readOnly>/resources/<path> with ".json", ".txt", then ".bytes".
    static std::optional<std::string> loadText(std::string_view path);
    // Reads <readOnly>/resources/<path>.template.json. Loaded templates are kept (the same
    // object for the same path) until the runtime ends; their {"asset"} references go through
    // the installed asset lookup.
    static Ref<Template> loadTemplate(std::string_view path);

    // These only count their calls (there is nothing to unload or collect here).
    static void unloadUnusedAssets();
    static void gcCollect();
    static int unloadUnusedAssetsCalls();
    static int gcCollectCalls();

    // The bundles library installs a lookup over every loaded bundle (empty: none).
    static void setAssetLookup(std::function<Ref<Object>(const std::string& key)> lookup);
    static std::function<Ref<Object>(const std::string& key)> assetLookup();

    // Drops loaded templates and zeroes the counters; each runtime's scene graph calls it when it
    // starts and ends.
    static void reset();
};

}  // namespace platform
