#include "tools/content_lint/PackedNames.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"

namespace tovanest::lint {

namespace {

std::string Lower(std::string s) {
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
            continue;
        }
        for (const platform::BundleEntry& e : bundle->entries()) out.Add(e.kind, platform::Bundle::assetName(e.path));
    }
    return out;
}

void PackedNames::Add(const std::string& kind, const std::string& name) { byKind[kind].insert(Lower(name)); }

bool PackedNames::Has(const std::string& kind, const std::string& name) const {
    auto it = byKind.find(kind);
    return it != byKind.end() && it->second.count(Lower(name)) > 0;
}

bool PackedNames::HasAny(const std::string& name) const {
    const std::string key = Lower(name);
    for (const auto& [kind, names] : byKind)
        if (names.count(key)) return true;
    return false;
}

}  // namespace tovanest::lint
