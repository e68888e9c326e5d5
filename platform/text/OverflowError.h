#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown when a value read or computed does not fit its type (e.g. "2147483648" read as int32).
class OverflowError : public std::runtime_error {
public:
    explicit OverflowError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
