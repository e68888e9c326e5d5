#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A stored-preference write that did not happen (the disk refused it, or a test asked for the
// failure). The value that was stored before stays in place.
class PrefsWriteError : public std::runtime_error {
public:
    explicit PrefsWriteError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
