/*
 * Exercises the Files functions against a real folder: round trips of content, a write that fails
 * half-way, error texts, and creating, listing and deleting folders. Results are checked through
 * rawRead and entryNames, which use the standard library instead of Files, so a mistake shared by
 * its reader and writer cannot hide. The working directory and the paths given to setPaths are
 * process-wide, so the tests that change them reset them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Files.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (m_dir / name).string(); }
    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        // directory_iterator gives no fixed order, so the names are sorted to compare against a
        // literal list.
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string rawRead(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    TempDir m_temp{"files-test"};
    const fs::path m_dir = m_temp.path();
};

}  // namespace

TEST_F(FilesTest, ContentRoundTrips) {
    struct Case {
        const char* label;
        std::string content;
    };
    // The explicit length 6 matters: built from the bare literal, the string would end at its
    // leading NUL and be empty.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"binary with NUL and high bytes", std::string("\0\x01\xff\xfe\r\n", 6)},
        {"UTF-8 text", "Grüße ✓ 日本\n"},
        {"large", std::string(300 * 1024, 'q')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = at("file.bin");
        // The same path serves each case, so later writes replace an existing file.
        ASSERT_TRUE(Files::writeAllBytes(path, c.content).ok);
        EXPECT_EQ(rawRead(path), c.content);
        auto bytes = Files::readAllBytes(path);
        EXPECT_TRUE(bytes.ok) << bytes.error;
        EXPECT_EQ(bytes.value, c.content);
        ASSERT_TRUE(Files::writeAllText(path, c.content));
        EXPECT_EQ(Files::readAllText(path).value, c.content);
    }
    // Only the target is left behind: no temporary files.
    EXPECT_EQ(entryNames(), std::vector<std::string>{"file.bin"});
}

TEST_F(FilesTest, TextIsWrittenWithoutBomAndABomIsDroppedOnRead) {
    std::string path = at("t.txt");
    ASSERT_TRUE(Files::writeAllText(path, "é"));
    EXPECT_EQ(rawRead(path), "\xC3\xA9");
    // Written past Files, to get a byte-order mark into the file that writeAllText would not put
    // there. The text reader drops the three bytes, the byte reader keeps them.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFhello";
    EXPECT_EQ(Files::readAllText(path).value, "hello");
    EXPECT_EQ(Files::readAllBytes(path).value, "\xEF\xBB\xBFhello");
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFileWhole) {
    std::string path = at("save.json");
    ASSERT_TRUE(Files::writeAllText(path, "old contents"));

    // The file-size limit makes the write itself fail half-way, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error code that can be reported.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering only the soft limit lets an unprivileged process raise it again afterwards. The new
    // text of 8192 bytes cannot fit in 1024.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FileResult result = Files::writeAllText(path, std::string(8192, 'n'));
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(rawRead(path), "old contents");
    EXPECT_EQ(entryNames(), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, BadPathsGiveErrorTexts) {
    std::ofstream(at("plain")) << "x";
    fs::create_directory(at("folder"));
    struct Case {
        const char* label;
        FileResult result;
    };
    auto plain = [](const auto& r) { return FileResult{r.ok, r.error}; };
    // The calls run while the list is built, so each has finished before the first check. The two
    // checks after the loop then show that neither plain nor folder was changed by them.
    const std::vector<Case> cases = {
        {"read missing", plain(Files::readAllBytes(at("missing")))},
        {"read a folder", plain(Files::readAllText(at("folder")))},
        {"write into a missing folder", Files::writeAllBytes(at("nope/file"), "x")},
        {"write over a folder", Files::writeAllText(at("folder"), "x")},
        {"write with no file name", Files::writeAllText(at("folder") + "/", "x")},
        {"delete a folder as a file", Files::deleteFile(at("folder"))},
        {"create a folder where a file is", Files::createDirectory(at("plain"))},
        {"create below a file", Files::createDirectory(at("plain/sub"))},
        {"delete a file as a folder", Files::deleteDirectory(at("plain"))},
        {"list a missing folder", plain(Files::listFiles(at("missing")))},
        {"list a file", plain(Files::listFiles(at("plain")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.result.ok);
        EXPECT_NE(c.result.error.find(m_dir.string()), std::string::npos) << c.result.error;
    }
    EXPECT_EQ(rawRead(at("plain")), "x");
    EXPECT_TRUE(fs::is_directory(at("folder")));
}

TEST_F(FilesTest, DeleteDirectoryRefusesPathsThatWouldWipeTooMuch) {
    fs::path cwd = fs::current_path();
    fs::create_directories(m_dir / "work" / "keep");
    // Makes the relative paths below point into the scratch folder: ".", "./" and "keep/.." then
    // name work itself.
    fs::current_path(m_dir / "work");
    for (const char* path : {"", "/", ".", "./", "keep/..", "//"}) {
        SCOPED_TRACE(path);
        FileResult r = Files::deleteDirectory(path);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
    bool keptWorkFolder = fs::is_directory(m_dir / "work" / "keep");
    // The working directory belongs to the process; left here, it would sit in a folder that this
    // test's TempDir owns.
    fs::current_path(cwd);
    EXPECT_TRUE(keptWorkFolder);
}

TEST_F(FilesTest, FoldersAreCreatedListedAndDeleted) {
    std::string nested = at("a/b/c");
    EXPECT_FALSE(Files::exists(nested));
    ASSERT_TRUE(Files::createDirectory(nested));
    EXPECT_TRUE(Files::exists(nested));
    EXPECT_TRUE(Files::createDirectory(nested + "/")) << "an existing folder is fine";

    ASSERT_TRUE(Files::writeAllText(at("a/z.txt"), "z"));
    ASSERT_TRUE(Files::writeAllText(at("a/m.txt"), "m"));
    auto listed = Files::listFiles(at("a"));
    ASSERT_TRUE(listed.ok) << listed.error;
    // Full paths come back in sorted order, though z was written first, and the subfolder a/b is
    // left out.
    EXPECT_EQ(listed.value, (std::vector<std::string>{at("a/m.txt"), at("a/z.txt")}));
    EXPECT_TRUE(Files::listFiles(nested).value.empty());

    EXPECT_TRUE(Files::exists(at("a/m.txt")));
    ASSERT_TRUE(Files::deleteFile(at("a/m.txt")));
    EXPECT_FALSE(Files::exists(at("a/m.txt")));
    EXPECT_TRUE(Files::deleteFile(at("a/m.txt"))) << "already gone is fine";

    // The folder still holds z.txt and b/c, so the delete has to be recursive, and the trailing
    // slash must not matter.
    ASSERT_TRUE(Files::deleteDirectory(at("a/")));
    EXPECT_FALSE(Files::exists(at("a")));
    EXPECT_TRUE(Files::deleteDirectory(at("a"))) << "already gone is fine";
    EXPECT_FALSE(Files::exists(""));
}

TEST_F(FilesTest, FolderPathsAreWhatTheRuntimeSet) {
    Files::setPaths("/data", "/data/cache", "/content");
    EXPECT_EQ(Files::dataPath(), "/data");
    EXPECT_EQ(Files::cachePath(), "/data/cache");
    EXPECT_EQ(Files::readOnlyPath(), "/content");
    Files::setPaths("", "", "");
    EXPECT_EQ(Files::dataPath(), "");
}
