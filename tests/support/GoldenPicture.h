#pragma once

// A screen capture as the golden screens keep it, and how a new capture is held against its kept
// one. A capture of 1080 x 1920 is kept at a quarter of its width and height (270 x 480), each
// kept pixel the average of its 4 x 4 block, so that the pictures stay small in the repository
// and a shift of a pixel or a changed edge of a glyph does not count. Two pictures of one size
// agree when at most kMaxShare of their pixels differ, a pixel differing when one of its colour
// channels is more than kMaxChannelDistance apart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/render/Image.h"

namespace tovanest::testsupport {

class GoldenPicture {
public:
    GoldenPicture() = delete;

    // A kept pixel stands for kScale x kScale pixels of the capture.
    static constexpr int kScale = 4;
    // The most a colour channel of a pixel may move (of 255) and still be the same pixel.
    static constexpr int kMaxChannelDistance = 40;
    // The share of the pixels that may differ: 0.5 %, some 650 kept pixels of 270 x 480 (a
    // piece on the board alone covers more than 600).
    static constexpr double kMaxShare = 0.005;

    struct Comparison {
        bool sameSize = false;
        std::size_t differing = 0;  // pixels farther apart than kMaxChannelDistance
        std::size_t total = 0;
        double Share() const { return total == 0 ? 1.0 : static_cast<double>(differing) / static_cast<double>(total); }
        bool Agrees() const { return sameSize && Share() <= kMaxShare; }
    };

    // The picture at 1 / kScale of its width and height (a width or height that does not divide
    // drops its last pixels), opaque.
    static platform::Image Shrink(const platform::Image& full) {
        platform::Image small;
        small.width = full.width / kScale;
        small.height = full.height / kScale;
        small.rgba.assign(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height) * 4, 255);
        for (int y = 0; y < small.height; ++y) {
            for (int x = 0; x < small.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < kScale; ++dy) {
                        for (int dx = 0; dx < kScale; ++dx) sum += full.rgba[At(full, x * kScale + dx, y * kScale + dy) + static_cast<std::size_t>(c)];
                    }
                    small.rgba[At(small, x, y) + static_cast<std::size_t>(c)] = static_cast<uint8_t>((sum + kScale * kScale / 2) / (kScale * kScale));
                }
            }
        }
        return small;
    }

    static bool Differs(const platform::Image& a, const platform::Image& b, std::size_t at) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c])) > kMaxChannelDistance) return true;
        }
        return false;
    }

    static Comparison Compare(const platform::Image& kept, const platform::Image& fresh) {
        Comparison result;
        result.sameSize = kept.width == fresh.width && kept.height == fresh.height && !kept.empty() &&
                          kept.rgba.size() == fresh.rgba.size();
        if (!result.sameSize) return result;
        result.total = static_cast<std::size_t>(kept.width) * static_cast<std::size_t>(kept.height);
        for (std::size_t at = 0; at < kept.rgba.size(); at += 4) result.differing += Differs(kept, fresh, at) ? 1 : 0;
        return result;
    }

    // The kept picture faded to a light grey, with every differing pixel in full red: where the
    // new capture went another way. Pictures of two sizes give the new one faded, all red.
    static platform::Image DifferencePicture(const platform::Image& kept, const platform::Image& fresh) {
        const bool sameSize = kept.width == fresh.width && kept.height == fresh.height && kept.rgba.size() == fresh.rgba.size();
        platform::Image picture = sameSize ? kept : fresh;
        for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
            if (!sameSize || Differs(kept, fresh, at)) {
                picture.rgba[at] = 255;
                picture.rgba[at + 1] = 0;
                picture.rgba[at + 2] = 0;
            } else {
                const int grey = (int(picture.rgba[at]) + int(picture.rgba[at + 1]) + int(picture.rgba[at + 2])) / 3;
                for (std::size_t c = 0; c < 3; ++c) picture.rgba[at + c] = static_cast<uint8_t>(160 + grey * 95 / 255);
            }
            picture.rgba[at + 3] = 255;
        }
        return picture;
    }

private:
    static std::size_t At(const platform::Image& image, int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    }
};

}  // namespace tovanest::testsupport
