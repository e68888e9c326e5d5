#pragma once

#include <string>

#include "platform/scene/Object.h"

namespace platform {

// Raw bytes of a bundle (.bytes files, and payloads no loader interprets yet).
class BytesAsset : public Object {
public:
    BytesAsset(std::string name, std::string bytes) : Object(std::move(name)), m_bytes(std::move(bytes)) {}

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace platform
