#pragma once

namespace platform {

// The face a text draws with; markup tags add bold or italic on top of it.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

}  // namespace platform
