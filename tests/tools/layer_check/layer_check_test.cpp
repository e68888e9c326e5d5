/*
 * Checks the include rule on a small source tree written to the temp folder: a file may include
 * its own layer or a lower one, and an include that goes up fails unless a list of known ones
 * names it. A test adds or replaces files, builds a LayerCheck from the root and the order file,
 * and compares the new, known and outdated includes it reports. The tests put the order file in
 * place before they build the LayerCheck, while the sources may change between calls of Check,
 * which looks at them afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/layer_check/LayerCheck.h"

namespace {

namespace fs = std::filesystem;
using tovanest::tools::LayerCheck;

// A small source tree: the order low < mid (with mid/top a layer of its own above high) < high.
class LayerTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests of this fixture that run side by side keep their
        // trees apart.
        root = fs::temp_directory_path() /
               ("layer_check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        Write("layers.txt", "# bottom first\nlow\nmid   # the middle\nhigh\nmid/top\n");
        // Neither include belongs to a layer of the order, so both are passed over.
        Write("low/Base.h", "#pragma once\n#include <string>\n#include \"platform/text/Guid.h\"\n");
        Write("mid/Middle.h", "#pragma once\n#include \"low/Base.h\"\n#include \"mid/Other.h\"\n");
        Write("mid/Other.h", "#pragma once\n");
        Write("high/High.cpp", "#include \"mid/Middle.h\"\n#include \"low/Base.h\"\n");
        Write("mid/top/Top.h", "#pragma once\n#include \"high/High.h\"\n");
        Write("high/High.h", "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writing a path a second time replaces its text, which the known-list and error tests rely
    // on.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    std::vector<std::string> Lines(const std::vector<tovanest::tools::UpwardInclude>& includes) {
        std::vector<std::string> lines;
        for (const auto& include : includes) lines.push_back(include.Line());
        return lines;
    }

    fs::path root;
};

TEST_F(LayerTree, IncludesThatStayInTheirLayerOrGoDownPass) {
    const LayerCheck check(root, root / "layers.txt");
    ASSERT_TRUE(check.Errors().empty());
    // This list was never written: a missing known list counts as an empty one, unlike a missing
    // order file, which is an error.
    const auto report = check.Check(root / "layers-known-upward.txt");
    EXPECT_TRUE(report.Passed());
    EXPECT_TRUE(report.known.empty());
}

TEST_F(LayerTree, APlantedUpwardIncludeFailsAndIsNamed) {
    // The spaces around the # and the comment after the path must not hide the include.
    Write("low/Base.cpp", "#include \"low/Base.h\"\n  #  include \"high/High.h\"  // up two layers\n");
    Write("mid/top/Top.cpp", "#include \"mid/Middle.h\"\n");  // a sub-folder layer may include its parent
    const LayerCheck check(root, root / "layers.txt");
    const auto report = check.Check(root / "layers-known-upward.txt");
    EXPECT_FALSE(report.Passed());
    EXPECT_EQ(Lines(report.added), std::vector<std::string>{"low/Base.cpp -> high/High.h"});
    ASSERT_EQ(report.added.size(), 1u);
    EXPECT_EQ(report.added[0].fileLayer, "low");
    EXPECT_EQ(report.added[0].includeLayer, "high");
}

TEST_F(LayerTree, ASubFolderNamedInTheOrderIsALayerOfItsOwn) {
    // mid/Middle.h including mid/top is up: mid/top stands above high.
    Write("mid/Middle.cpp", "#include \"mid/top/Top.h\"\n");
    const LayerCheck check(root, root / "layers.txt");
    EXPECT_EQ(check.LayerOf("mid/top/Top.h"), "mid/top");
    EXPECT_EQ(check.LayerOf("mid/Middle.h"), "mid");
    // Folder names are matched whole, so "mid" does not claim middle/.
    EXPECT_EQ(check.LayerOf("middle/X.h"), "");
    EXPECT_EQ(check.LayerOf("platform/text/Guid.h"), "");
    EXPECT_EQ(Lines(check.FindUpward()), std::vector<std::string>{"mid/Middle.cpp -> mid/top/Top.h"});
}

TEST_F(LayerTree, TheKnownListOnlyShrinks) {
    Write("low/Base.cpp", "#include \"high/High.h\"\n");
    const LayerCheck check(root, root / "layers.txt");
    // The list is fed back in the form the class itself writes, so the same include is reported as
    // known and no longer as added.
    Write("layers-known-upward.txt", check.KnownListText());
    auto report = check.Check(root / "layers-known-upward.txt");
    EXPECT_TRUE(report.Passed());
    EXPECT_EQ(Lines(report.known), std::vector<std::string>{"low/Base.cpp -> high/High.h"});

    // The include goes away but its line stays: the check asks for the line to go too.
    Write("low/Base.cpp", "#include \"low/Base.h\"\n");
    report = check.Check(root / "layers-known-upward.txt");
    EXPECT_FALSE(report.Passed());
    EXPECT_EQ(report.gone, std::vector<std::string>{"low/Base.cpp -> high/High.h"});
}

TEST_F(LayerTree, UnreadableInputIsAnErrorNotAPass) {
    struct Case {
        const char* name;
        std::string order;
        std::string known;
    };
    const Case cases[] = {
        {"no order file", "", ""},
        {"an order naming nothing", "# nothing\n\n", ""},
        {"a folder named twice", "low\nmid\nlow\n", ""},
        {"a known line of another form", "low\nmid\nhigh\n", "low/Base.cpp includes high/High.h\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has left a good order file here; without removing it, the first case would not be
        // missing one.
        fs::remove(root / "layers.txt");
        if (!c.order.empty()) Write("layers.txt", c.order);
        Write("layers-known-upward.txt", c.known);
        const LayerCheck check(root, root / "layers.txt");
        const auto report = check.Check(root / "layers-known-upward.txt");
        EXPECT_FALSE(report.Passed());
        EXPECT_FALSE(report.errors.empty());
    }
}

}  // namespace
