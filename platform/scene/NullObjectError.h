#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown when a none handle (never set, or its target destroyed) is dereferenced.
class NullObjectError : public std::runtime_error {
public:
    explicit NullObjectError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
