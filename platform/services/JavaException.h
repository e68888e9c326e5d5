#pragma once

#include <stdexcept>
#include <string>

namespace platform::bridge {

// A failed call through the phone bridge: an unknown class or member, or arguments or a result
// of the wrong kind. It stands for the exception the phone's side would raise.
class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::bridge
