#include "platform/render/PixelVersion.h"

#include <atomic>

namespace platform {

namespace {

thread_local PixelVersion::Watch t_watch = nullptr;
thread_local void* t_watchContext = nullptr;
thread_local bool t_watching = false;  // a watch runs: a change it makes is not told again

}  // namespace

uint64_t PixelVersion::next() {
    static std::atomic<uint64_t> counter{0};
    if (t_watch != nullptr && !t_watching) {
        t_watching = true;
        t_watch(t_watchContext);
        t_watching = false;
    }
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void PixelVersion::watch(Watch watch, void* context) {
    t_watch = watch;
    t_watchContext = context;
}

}  // namespace platform
