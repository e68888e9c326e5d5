// Every input of the fuzz targets' regression corpus (tests/fixtures/fuzz/<target>/, and the
// sample levels for the level target) goes through the targets' own entry points: hostile
// numbers, deep nesting and broken bundles must come back promptly and without a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzEntries.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunCorpus(const std::vector<fs::path>& dirs, const std::function<void(std::string_view)>& entry) {
    size_t count = 0;
    for (const auto& dir : dirs) {
        for (const auto& file : Inputs(dir)) {
            SCOPED_TRACE(file.string());
            entry(Read(file));
            ++count;
        }
    }
    EXPECT_GT(count, 0u);
}

const fs::path kCorpus = fs::path(TOVANEST_FIXTURES_DIR) / "fuzz";

TEST(FuzzCorpusTest, LevelInputs) {
    RunCorpus({kCorpus / "level", fs::path(TOVANEST_SOURCE_DIR) / "assets" / "datas" / "stage"}, fuzz::Level);
}

TEST(FuzzCorpusTest, BundleInputs) { RunCorpus({kCorpus / "bundle"}, fuzz::Bundle); }

TEST(FuzzCorpusTest, JsonInputs) { RunCorpus({kCorpus / "json", kCorpus / "level"}, fuzz::Json); }

}  // namespace
}  // namespace tovanest
