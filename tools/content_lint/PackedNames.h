#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/content_lint/LintFinding.h"

namespace tovanest::lint {

// What the packed content holds, by asset kind ("sprite", "clip", "sound", "template", "font",
// ...): the asset names (file names without folders and extension, lower case, as the game looks
// them up).
struct PackedNames {
    std::map<std::string, std::set<std::string>> byKind;

    // Reads every bundle under <contentDir>/packaged; a file that is no bundle is a finding.
    static PackedNames Read(const std::filesystem::path& contentDir, std::vector<LintFinding>& findings);

    void Add(const std::string& kind, const std::string& name);
    bool Has(const std::string& kind, const std::string& name) const;
    // Any kind.
    bool HasAny(const std::string& name) const;
};

}  // namespace tovanest::lint
