// File jobs on the worker thread: in order, reads completing in a frame's async phase, failures
// logged on the main thread, and nothing queued lost when the runtime goes.
#include "platform/scene/FileQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The stream is binary, so bytes come back unchanged. A file that cannot be opened gives an empty
// string, so a lost file shows up as a failed comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileQueueTest : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return fs::path(host.dataDir()) / name; }
    // Looked up on each call, so no test keeps a reference to the queue across host.restart().
    FileQueue& queue() { return host.runtime().service<FileQueue>(); }

    TestHost host;
};

TEST_F(FileQueueTest, JobsRunInOrderAndAReadSeesTheWritesQueuedBeforeIt) {
    const std::string file = Path("cache/a.bin").string();
    queue().createDirectory(Path("cache").string());
    queue().write(file, "first");
    // The length is explicit because the text holds a NUL: 6 + 1 + 5 = 12 bytes. Without it the
    // string would end after "second".
    queue().write(file, std::string("second\0bytes", 12));
    std::shared_ptr<FileRead> read = queue().read(file);
    queue().remove(file);
    std::shared_ptr<FileRead> after = queue().read(file);
    EXPECT_FALSE(read->isDone()) << "never done inside the call";

    // flush() empties the queue, but a read's result is only published by the next step().
    queue().flush();
    EXPECT_EQ(queue().size(), 0u);
    EXPECT_FALSE(read->isDone()) << "done only in a frame's async-completion phase";
    host.step(1);
    ASSERT_TRUE(read->isDone());
    EXPECT_TRUE(read->found());
    EXPECT_EQ(read->bytes(), std::string("second\0bytes", 12));
    ASSERT_TRUE(after->isDone());
    EXPECT_FALSE(after->found()) << "removed before the second read";
    // A missing file is not a failure: found() is false and error() stays empty.
    EXPECT_EQ(after->error(), "");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(Path("cache")));
}

TEST_F(FileQueueTest, AFailedJobIsLoggedOnTheMainThreadInAFrame) {
    Log::clear();
    queue().write(Path("no/such/folder/x.bin").string(), "bytes");
    queue().write(Path("").string(), "bytes");  // the data folder itself
    queue().flush();
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u) << "not from the worker";
    host.step(1);
    EXPECT_EQ(Log::count(LogLevel::Error, "Cannot write"), 2u);
    // The write must not create the missing parent folders.
    EXPECT_FALSE(fs::exists(Path("no")));
}

TEST_F(FileQueueTest, JobsStillQueuedWhenTheRuntimeGoesAreFinished) {
    // No flush here, so jobs can still be waiting when the restart comes. Each file has its own
    // letter, 'a' to 't', so swapped or cut contents are noticed.
    for (int i = 0; i < 20; ++i) queue().write(Path("f" + std::to_string(i)).string(), std::string(4096, char('a' + i)));
    host.restart();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadFile(Path("f" + std::to_string(i))), std::string(4096, char('a' + i))) << i;
}

}  // namespace
}  // namespace platform
