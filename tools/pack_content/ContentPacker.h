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
// Files of the extra folders (generated assets) join the assets folder's as if they were in it;
// a path both hold is an error.
class ContentPacker {
public:
    struct Result {
        bool ok = false;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    static Result run(const std::string& assetsDir, const std::string& outDir,
                      const std::vector<std::string>& extraDirs = {});
};

}  // namespace platform::pack
