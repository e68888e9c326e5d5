#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Random version-4 GUIDs in their 36-character hyphenated lower-case form. The source is seeded
// from the system's entropy at start; seed(n) makes the following GUIDs repeatable.
class Guid {
public:
    static std::string newGuid();
    static void seed(uint64_t value);
    static void seedFromEntropy();
};

}  // namespace platform
