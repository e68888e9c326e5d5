#pragma once

#include <cstdint>
#include <type_traits>

namespace platform {

// A few threads that draw the rows of one large quad together with the thread that asks: the
// rows [begin, end) are cut into one band per thread and `body(bandBegin, bandEnd)` runs for each,
// its results summed. The bands must not touch each other's pixels; whatever the sharing, the
// picture is the same. The workers start on first use (at most 8 threads in all) and sleep while
// there is nothing to draw. A call made while another thread's call runs (or on a one-core
// machine) runs the whole range itself. Nothing is allocated per call.
class RasterRowPool {
public:
    RasterRowPool() = delete;

    template <class Body>
    static int64_t forBands(int begin, int end, Body& body) {
        return run(begin, end, [](void* b, int from, int to) -> int64_t { return (*static_cast<Body*>(b))(from, to); },
                   &body);
    }

private:
    using BandFn = int64_t (*)(void* body, int from, int to);
    static int64_t run(int begin, int end, BandFn fn, void* body);
};

}  // namespace platform
