#pragma once

// The level files shipped under assets/datas/stage, for the level-file tests
// (LevelFiles_test.cpp, LevelFileNames_test.cpp).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tovanest::testing {

inline const std::filesystem::path kStageDir =
    std::filesystem::path(TOVANEST_SOURCE_DIR) / "assets" / "datas" / "stage";

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level files (Stage*, without StageVersion.txt), sorted.
inline std::vector<std::filesystem::path> LevelFiles() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    if (!fs::is_directory(kStageDir)) return files;
    for (const auto& entry : fs::directory_iterator(kStageDir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Stage", 0) == 0 && name != "StageVersion.txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tovanest::testing
