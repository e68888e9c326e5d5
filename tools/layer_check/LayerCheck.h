#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tovanest::tools {

// One include of a game file that reaches a layer above the file's own.
struct UpwardInclude {
    std::string file;     // the including file, relative to the source root ("board/GameArea.cpp")
    std::string include;  // the included path as written ("play/GameLogicResults.h")
    std::string fileLayer;     // the folder of the order the file belongs to ("board")
    std::string includeLayer;  // the folder of the order the include belongs to ("play")

    // "board/GameArea.cpp -> play/GameLogicResults.h", the form of a line of the known list.
    std::string Line() const;
};

// What a check of the tree found, against the list of upward includes still known to be there.
struct LayerReport {
    std::vector<UpwardInclude> added;     // upward includes the known list does not have
    std::vector<std::string> gone;        // known-list lines whose include is no longer there
    std::vector<UpwardInclude> known;     // upward includes the known list has
    std::vector<std::string> errors;      // files or lines that could not be read

    bool Passed() const { return added.empty() && gone.empty() && errors.empty(); }
};

// Reads the layer order and checks every game file's includes against it.
//
// The order file lists layers bottom first, one per line ('#' starts a comment). A line names one
// folder ("board") or a sub-folder ("framework/app"), or several folders of one layer separated by
// spaces; a path belongs to the longest entry it starts with. A file may include its own layer
// and every layer below; an include of a path in no layer (platform/, the standard library) is
// never upward. Only the folders the order names are read.
class LayerCheck {
public:
    // Reads `orderFile`; `errors` of the result say what could not be read.
    LayerCheck(std::filesystem::path sourceRoot, const std::filesystem::path& orderFile);

    const std::vector<std::string>& Errors() const { return m_errors; }

    // The folder of the order a path belongs to ("" for none), and its layer's rank (bottom is
    // 0; -1 for none).
    std::string LayerOf(const std::string& path) const;
    int RankOf(const std::string& folder) const;

    // Every upward include in the tree, in file and line order.
    std::vector<UpwardInclude> FindUpward() const;

    // The upward includes compared with a known list (one "file -> include" per line; a missing
    // file is an empty list).
    LayerReport Check(const std::filesystem::path& knownFile) const;

    // The known list's text for the tree as it stands.
    std::string KnownListText() const;

private:
    std::filesystem::path m_root;
    std::vector<std::string> m_folders;  // every folder or sub-folder that the order names
    std::vector<int> m_ranks;            // the rank of each (its line among the layers)
    std::vector<std::string> m_errors;
};

}  // namespace tovanest::tools
