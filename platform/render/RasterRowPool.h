#pragma once

#include <cstdint>
#include <type_traits>

namespace platform {

// A few threads that draw together with the thread that asks: the range [begin, end) (rows of one
// large quad, or the tiles of a frame) is cut into bands, several a thread, and
// `body(bandBegin, bandEnd)` runs for each, its results summed. The bands must not touch each
// other's pixels; whatever the sharing, the picture is the same. The workers start on first use
// and sleep while there is nothing to draw. A call made while another call runs (from another
// thread, or from inside a band), or with one thread, runs the whole range itself. Nothing is
// allocated per call.
class RasterRowPool {
public:
    RasterRowPool() = delete;

    // The largest number of threads that draw, the asking one included.
    static constexpr int kMaxThreads = 8;

    template <class Body>
    static int64_t forBands(int begin, int end, Body& body) {
        return run(begin, end, [](void* b, int from, int to) -> int64_t { return (*static_cast<Body*>(b))(from, to); },
                   &body);
    }

    // How many threads draw, the asking one included: `threads` clamped to 1..kMaxThreads, or,
    // for 0 (the default), the machine's hardware threads up to kMaxThreads. Called between
    // frames (never while a call runs); the workers are started or stopped to match.
    static void setThreadCount(int threads);
    static int threadCount();

private:
    using BandFn = int64_t (*)(void* body, int from, int to);
    static int64_t run(int begin, int end, BandFn fn, void* body);
};

}  // namespace platform
