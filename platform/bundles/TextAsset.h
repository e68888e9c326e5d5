#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Object.h"

namespace platform {

// A text file of a bundle (.txt, plain .json). The bytes are kept as they were packed.
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string text) : Object(std::move(name)), m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    std::string_view bytes() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace platform
