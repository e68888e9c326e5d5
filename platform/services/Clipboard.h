#pragma once

#include <string>

namespace platform {

// The device clipboard's text (kept per runtime; empty at start).
class Clipboard {
public:
    static std::string text();
    static void setText(std::string text);
};

}  // namespace platform
