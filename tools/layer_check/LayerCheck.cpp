/*
 * Finds quoted includes that point from a lower layer to a higher one, and compares them with a
 * list of accepted ones. The constructor reads the order into m_folders and m_ranks, which run in
 * parallel, and collects errors. FindUpward walks the tree and asks LayerOf and RankOf about both
 * ends of an include. Check and KnownListText each walk the tree afresh and rely on the text from
 * UpwardInclude::Line, so its form must match the lines already in the known list.
 */
#include "tools/layer_check/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace tovanest::tools {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& text) {
    // The carriage return is in the set so that files with Windows line ends read the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The quoted path of an `#include "..."` line, or "" for any other line.
std::string QuotedInclude(const std::string& line) {
    // The first character after blanks must be '#', so an include behind "//" is passed over,
    // while "#  include" with inner blanks is accepted.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    const auto open = line.find('"', i + 7);
    // An include in angle brackets has no quote and ends here, so it is not checked.
    if (open == std::string::npos) return {};
    const auto close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

bool StartsWithFolder(const std::string& path, const std::string& folder) {
    // The slash test keeps "board" from claiming "boards/A.h". The size test comes first, so that
    // the index of the slash lies within the path.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

std::string UpwardInclude::Line() const { return file + " -> " + include; }

LayerCheck::LayerCheck(fs::path sourceRoot, const fs::path& orderFile) : m_root(std::move(sourceRoot)) {
    std::ifstream in(orderFile);
    if (!in) {
        m_errors.push_back("cannot read the layer order " + orderFile.string());
        return;
    }
    std::string line;
    int rank = 0;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string folder;
        while (words >> folder) {
            while (!folder.empty() && folder.back() == '/') folder.pop_back();
            if (std::find(m_folders.begin(), m_folders.end(), folder) != m_folders.end()) {
                m_errors.push_back("the layer order names " + folder + " twice");
                // The folder keeps its first rank, but the error makes Check stop before it reads
                // the tree.
                continue;
            }
            m_folders.push_back(folder);
            m_ranks.push_back(rank);
        }
        // Blank and comment lines are skipped above and use up no rank. With the lines "util", ""
        // and "board play", util gets 0 and both board and play get 1.
        ++rank;
    }
    if (m_folders.empty()) m_errors.push_back("the layer order " + orderFile.string() + " names no folder");
}

std::string LayerCheck::LayerOf(const std::string& path) const {
    std::string best;
    // The longest match wins whatever the order of the entries: with "framework" and
    // "framework/app" both listed, "framework/app/A.h" belongs to the latter.
    for (const auto& folder : m_folders)
        if (StartsWithFolder(path, folder) && folder.size() > best.size()) best = folder;
    return best;
}

int LayerCheck::RankOf(const std::string& folder) const {
    const auto it = std::find(m_folders.begin(), m_folders.end(), folder);
    return it == m_folders.end() ? -1 : m_ranks[static_cast<std::size_t>(it - m_folders.begin())];
}

std::vector<UpwardInclude> LayerCheck::FindUpward() const {
    std::vector<std::string> files;
    for (const auto& folder : m_folders) {
        const fs::path dir = m_root / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const auto ext = it->path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            // The generic form has forward slashes on every platform, as StartsWithFolder and the
            // known list need. The layer test that follows also keeps a file from being listed
            // twice when both a folder and its sub-folder are walked.
            const std::string rel = fs::relative(it->path(), m_root).generic_string();
            // A sub-folder named in the order is read as its own layer, not as its parent's.
            if (LayerOf(rel) == folder) files.push_back(rel);
        }
    }
    // Directory order is unspecified; sorting keeps the report and the written list stable between
    // runs.
    std::sort(files.begin(), files.end());

    std::vector<UpwardInclude> upward;
    for (const auto& file : files) {
        const std::string fileLayer = LayerOf(file);
        const int fileRank = RankOf(fileLayer);
        std::ifstream in(m_root / file);
        std::string line;
        while (std::getline(in, line)) {
            const std::string include = QuotedInclude(line);
            if (include.empty()) continue;
            // The path is matched as written, so it has to start at the source root: "GameArea.h"
            // alone belongs to no layer and is skipped.
            const std::string includeLayer = LayerOf(include);
            if (includeLayer.empty() || RankOf(includeLayer) <= fileRank) continue;
            upward.push_back({file, include, fileLayer, includeLayer});
        }
    }
    return upward;
}

LayerReport LayerCheck::Check(const fs::path& knownFile) const {
    LayerReport report;
    report.errors = m_errors;
    // Ranks from a faulty order would give misleading results, so the tree is not read at all.
    if (!m_errors.empty()) return report;

    std::set<std::string> known;
    if (std::ifstream in(knownFile); in) {
        std::string line;
        while (std::getline(in, line)) {
            line = Trim(line.substr(0, line.find('#')));
            if (line.empty()) continue;
            if (line.find(" -> ") == std::string::npos) {
                // A malformed line is reported and the reading goes on, so one run shows all of
                // them.
                report.errors.push_back("not a line of the form \"file -> include\": " + line);
                continue;
            }
            known.insert(line);
        }
    }
    std::set<std::string> found;
    for (auto& include : FindUpward()) {
        // The text is taken before the include is moved into the report. If a file has the same
        // include twice, both go into the report, but the set holds one line.
        const std::string line = include.Line();
        found.insert(line);
        (known.count(line) != 0 ? report.known : report.added).push_back(std::move(include));
    }
    for (const auto& line : known)
        if (found.count(line) == 0) report.gone.push_back(line);
    return report;
}

std::string LayerCheck::KnownListText() const {
    std::string text =
        "# The includes that still go up a layer (see layers.txt), one \"file -> include\" per line.\n"
        "# The layer check fails on an upward include that is not here and on a line here whose\n"
        "# include has gone, so this list only shrinks. Rewrite it with `layer_check --write-known`.\n";
    // Check cuts comments at '#', so the header above is ignored when the list is read back.
    for (const auto& include : FindUpward()) text += include.Line() + "\n";
    return text;
}

}  // namespace tovanest::tools
