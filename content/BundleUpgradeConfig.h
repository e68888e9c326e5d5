#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The outcome of a content version check.
enum class UpgradeResult { HotUpgrade = 0, ForceUpgrade = 1, ForceAndHotUpgrade = 2, VersionNoMatch = 3, NetError = 4 };

const char* ToString(UpgradeResult result);

// The server's "upgrade_config.json": which content version it offers, to which builds, and
// which bundles to upgrade in the background (hot) or at the next start (forced).
class BundleUpgradeConfig {
public:
    int upgradeVersion = 0;
    int minVersion = 0;
    int maxVersion = 0;
    std::vector<std::string> upgradeBundles;
    std::vector<std::string> forceBundles;
    int upgradeBundleStructureVersion = 0;

    // The file must stand on one line: optional white space, then "{...}" or "[...]" with no line
    // break inside, then optional white space.
    static bool HasOneLineShape(std::string_view text);
    // A JSON object with the keys above (absent keys keep their defaults; lists must hold texts).
    // None when the text does not read as such an object.
    static std::optional<BundleUpgradeConfig> Parse(std::string_view text);
};

}  // namespace tovanest
