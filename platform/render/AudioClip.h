#pragma once

#include <string>

#include "platform/scene/Object.h"

namespace platform {

// A sound asset as the audio service sees it: a name and its length in seconds. Nothing is
// decoded or heard.
class AudioClip : public Object {
public:
    explicit AudioClip(std::string name = {}, double length = 0.0) : Object(std::move(name)), m_length(length) {}
    ~AudioClip() override = default;

    double length() const { return m_length; }

private:
    double m_length;
};

}  // namespace platform
