#pragma once

// How far two pictures of one screen are apart: per pixel, the largest difference of a colour
// channel (0..255, alpha left out: both are opaque screens); over the picture, the largest such
// distance and the share of pixels whose distance is over a tolerance. The GPU and the CPU round
// filtering and blending differently, so their pictures of one frame differ by a few steps on
// many pixels and by more only on a few (edges of scaled pictures).

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/render/Image.h"

namespace platform {

struct ImageDistance {
    // A pixel counts as different when a channel is more than this many steps off...
    static constexpr int kTolerance = 24;
    // ...and the pictures match while at most this share of the pixels does.
    static constexpr double kMaxShareOver = 0.01;

    int largest = 0;
    double overShare = 1.0;
    bool sameSize = false;

    static ImageDistance between(const Image& a, const Image& b, int tolerance) {
        ImageDistance d;
        d.sameSize = a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size() && !a.empty();
        if (!d.sameSize) return d;
        size_t over = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            int far = 0;
            for (size_t c = 0; c < 3; ++c) far = std::max(far, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            d.largest = std::max(d.largest, far);
            if (far > tolerance) ++over;
        }
        d.overShare = static_cast<double>(over) / static_cast<double>(a.rgba.size() / 4);
        return d;
    }
    std::string describe() const {
        if (!sameSize) return "the pictures differ in size";
        return "largest channel distance " + std::to_string(largest) + ", " + std::to_string(overShare * 100.0) +
               " % of the pixels over the tolerance";
    }
};

}  // namespace platform
