#include "platform/render/PixelVersion.h"

#include <atomic>

namespace platform {

uint64_t PixelVersion::next() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace platform
