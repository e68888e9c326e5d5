#pragma once

#include <string>
#include <vector>

namespace platform::pack {

// Packs an assets folder (described by its content.json) into a content folder:
//   packaged/   the local bundles and the manifest bundle (named after the platform)
//   server/     every bundle and the manifest bundle
//   resources/  the assets' resources folder plus the generated Data/BundleStructure.json
//   scenes/, project_settings.json   copied
// The output depends only on the input: files are visited in sorted order, nothing time- or
// host-dependent is written. Errors name the offending file; with any error nothing is written.
class ContentPacker {
public:
    struct Result {
        bool ok = false;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    static Result run(const std::string& assetsDir, const std::string& outDir);
};

}  // namespace platform::pack
