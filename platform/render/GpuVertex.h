#pragma once

#include <cstdint>

namespace platform {

// One corner of a triangle the GPU draws: its place in target pixels (x right, y down from the
// top-left corner, as GPUs count), its colour (multiplied into the texel) and its texture
// coordinate (0..1, v down from the texture's top row).
struct GpuVertex {
    float x = 0.0f, y = 0.0f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0.0f, v = 0.0f;
};

// How a batch's pixels combine with the target's.
enum class GpuBlend {
    Alpha,          // straight alpha: rgb = src·a + dst·(1 − a), alpha = a + dst·(1 − a)
    Premultiplied,  // the source's rgb already holds src·a (a picture drawn on the CPU)
    Replace,        // the source's pixels as they are (clearing)
};

// A clip rectangle in target pixels, rows from the top.
struct GpuClip {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GpuClip&) const = default;
};

}  // namespace platform
