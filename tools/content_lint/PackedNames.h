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
//
// A template's {"asset": key} resolves in the template's own bundle and the bundles it depends on
// directly (as the manifest lists them), so the names are also kept per bundle.
struct PackedNames {
    std::map<std::string, std::set<std::string>> byKind;
    std::map<std::string, std::map<std::string, std::set<std::string>>> byBundle;  // bundle -> kind -> names
    std::map<std::string, std::vector<std::string>> dependencies;               // bundle -> direct ones
    std::map<std::string, std::string> bundleOfEntry;                            // entry path -> bundle

    // Reads every bundle under <contentDir>/packaged; a file that is no bundle is a finding.
    static PackedNames Read(const std::filesystem::path& contentDir, std::vector<LintFinding>& findings);

    void Add(const std::string& kind, const std::string& name);
    // `name` in `bundle` (its entry path, for BundleOf).
    void AddTo(const std::string& bundle, const std::string& kind, const std::string& name, const std::string& entryPath = {});
    // The bundle a file under assets/ was packed into ("assets/ui/windows/UIQuickEnd.template.json":
    // "ui/windows"); empty when it is in none (scenes, resources).
    std::string BundleOf(const std::string& assetsPath) const;
    // Whether a template of `bundle` finds `name` of `kind` (any kind when empty): in the bundle or
    // one it depends on directly.
    bool Resolves(const std::string& bundle, const std::string& kind, const std::string& name) const;
    // The bundles that hold `name` of `kind` (any kind when empty).
    std::vector<std::string> Holders(const std::string& kind, const std::string& name) const;
    bool Has(const std::string& kind, const std::string& name) const;
    // Any kind.
    bool HasAny(const std::string& name) const;
};

}  // namespace tovanest::lint
