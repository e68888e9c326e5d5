#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown when a text does not have the expected shape: a composite format string with a bad
// placeholder, a number or date that cannot be read.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
