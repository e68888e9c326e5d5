/*
 * Indexes the assets held in packed bundles and answers which bundle has a given name. Read parses
 * the bundle files and passes their entries to AddTo, which fills the maps by kind, by bundle and
 * by entry path; manifest entries also supply the direct dependencies that Resolves follows. Asset
 * names and entry paths are put in lower case both when stored and when looked up, while kinds and
 * bundle names must match exactly.
 */
#include "tools/content_lint/PackedNames.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/json/Value.h"

namespace tovanest::lint {

namespace {

std::string Lower(std::string s) {
    // The unsigned char cast is needed because tolower is undefined for negative values, which a
    // plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

PackedNames PackedNames::Read(const std::filesystem::path& contentDir, std::vector<LintFinding>& findings) {
    namespace fs = std::filesystem;
    PackedNames out;
    std::error_code ec;
    if (!fs::is_directory(contentDir / "packaged", ec)) {
        findings.push_back({(contentDir / "packaged").string(), 0, "no packed content here"});
        return out;
    }
    // The bundles the game ships and those its content server hands out (the rooms).
    std::vector<fs::path> files;
    for (const char* folder : {"packaged", "server"})
        for (fs::recursive_directory_iterator it(contentDir / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && it->path().extension() != ".json") files.push_back(it->path());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string why;
        auto bundle = platform::BundleFile::parse(bytes.str(), &why);
        if (!bundle) {
            findings.push_back({file.string(), 0, "not a bundle: " + why});
            // One unreadable bundle costs a finding, and the remaining files are still indexed.
            continue;
        }
        for (const platform::BundleEntry& e : bundle->entries()) {
            out.AddTo(bundle->name(), e.kind, platform::Bundle::assetName(e.path), e.path);
            if (e.kind != "manifest") continue;
            // With exceptions switched off, a broken manifest comes back as a discarded value,
            // which fails the is_object test below.
            const auto manifest = nlohmann::json::parse(bundle->payload(e), nullptr, false);
            if (!manifest.is_object() || !manifest.contains("bundles") || !manifest["bundles"].is_array()) continue;
            for (const auto& b : manifest["bundles"]) {
                if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) continue;
                // The entry is created even when no dependencies are listed. If several manifests
                // name the same bundle, their lists are joined.
                auto& deps = out.dependencies[b["name"].get<std::string>()];
                if (b.contains("dependencies") && b["dependencies"].is_array())
                    for (const auto& d : b["dependencies"])
                        if (d.is_string()) deps.push_back(d.get<std::string>());
            }
        }
    }
    return out;
}

void PackedNames::Add(const std::string& kind, const std::string& name) { byKind[kind].insert(Lower(name)); }

void PackedNames::AddTo(const std::string& bundle, const std::string& kind, const std::string& name,
                        const std::string& entryPath) {
    Add(kind, name);
    byBundle[bundle][kind].insert(Lower(name));
    // When two bundles hold the same entry path, the one added last is kept.
    if (!entryPath.empty()) bundleOfEntry[Lower(entryPath)] = bundle;
}

std::string PackedNames::BundleOf(const std::string& assetsPath) const {
    std::string path = Lower(assetsPath);
    // Brings a source path to the form of an entry path:
    // "assets/ui/windows/UIQuickEnd.template.json" becomes "ui/windows/uiquickend.template". Only
    // ".json" is cut, so ".template" stays.
    if (path.rfind("assets/", 0) == 0) path = path.substr(7);
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    auto it = bundleOfEntry.find(path);
    return it == bundleOfEntry.end() ? std::string() : it->second;
}

bool PackedNames::Resolves(const std::string& bundle, const std::string& kind, const std::string& name) const {
    const std::string key = Lower(name);
    // Uses find, since operator[] would insert unknown bundles and cannot be called on a const
    // map.
    auto holds = [&](const std::string& b) {
        auto it = byBundle.find(b);
        if (it == byBundle.end()) return false;
        for (const auto& [k, names] : it->second)
            if ((kind.empty() || k == kind) && names.count(key)) return true;
        return false;
    };
    if (holds(bundle)) return true;
    auto deps = dependencies.find(bundle);
    if (deps == dependencies.end()) return false;
    // Goes one level deep: if A depends on B and B on C, a name held only by C does not resolve
    // for A.
    return std::any_of(deps->second.begin(), deps->second.end(), holds);
}

std::vector<std::string> PackedNames::Holders(const std::string& kind, const std::string& name) const {
    std::vector<std::string> out;
    const std::string key = Lower(name);
    for (const auto& [bundle, kinds] : byBundle)
        for (const auto& [k, names] : kinds)
            if ((kind.empty() || k == kind) && names.count(key)) {
                out.push_back(bundle);
                // Leaves the loop over kinds, so a bundle with the name under several kinds is
                // listed once.
                break;
            }
    return out;
}

bool PackedNames::Has(const std::string& kind, const std::string& name) const {
    auto it = byKind.find(kind);
    // An empty kind is no wildcard here, unlike in Resolves and Holders; HasAny serves that case.
    return it != byKind.end() && it->second.count(Lower(name)) > 0;
}

bool PackedNames::HasAny(const std::string& name) const {
    const std::string key = Lower(name);
    for (const auto& [kind, names] : byKind)
        if (names.count(key)) return true;
    return false;
}

}  // namespace tovanest::lint
