// What the frame thread pays to keep a downloaded web image (256 KiB) in the cache: handing it to
// the file queue, which writes and syncs it on its worker (FileQueueWrite), against writing and
// syncing it on the frame thread itself (FrameThreadWrite, what the queue saves the frame). The
// queue is drained outside the timed part.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/device/Files.h"
#include "platform/scene/FileQueue.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TempDir.h"

namespace {

constexpr size_t kPictureBytes = 256 * 1024;

struct CacheFolder {
    platform::TempDir dir{"tovanest-bench-webimage"};
    std::unique_ptr<platform::Runtime> runtime;
    std::string bytes = std::string(kPictureBytes, '\x5a');
    CacheFolder() {
        platform::RuntimeOptions options;
        options.dataDir = dir.path().string();
        runtime = std::make_unique<platform::Runtime>(options);
    }
    std::string file(int i) const { return (dir.path() / ("picture" + std::to_string(i % 8))).string(); }
};

void FileQueueWrite(benchmark::State& state) {
    CacheFolder folder;
    platform::FileQueue& queue = folder.runtime->service<platform::FileQueue>();
    int i = 0;
    for (auto _ : state) {
        queue.write(folder.file(i++), folder.bytes);
        state.PauseTiming();
        queue.flush();
        state.ResumeTiming();
    }
}
BENCHMARK(FileQueueWrite)->Unit(benchmark::kMicrosecond);

void FrameThreadWrite(benchmark::State& state) {
    CacheFolder folder;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(platform::Files::writeAllBytes(folder.file(i++), folder.bytes).ok);
}
BENCHMARK(FrameThreadWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
