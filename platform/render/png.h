#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Image.h"

namespace platform {

// Decodes PNG bytes of any colour type and bit depth into 8-bit RGBA (palette and grey expanded,
// 16-bit channels reduced, missing alpha opaque). Pixel values are taken as stored, without any
// gamma correction. Broken, truncated or non-PNG bytes, and pictures above 16384 pixels a side,
// give none and an error text.
std::optional<Image> decodePng(std::string_view bytes, std::string* error = nullptr);

// Encodes an RGBA picture as an 8-bit RGBA PNG. The output depends only on the pixels: no time
// or text chunks, fixed compression settings. A picture without pixels or whose rgba size does
// not match width x height x 4 gives "" and an error text.
std::string encodePng(const Image& image, std::string* error = nullptr);

}  // namespace platform
