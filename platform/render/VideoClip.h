#pragma once

#include <string>
#include <utility>

#include "platform/scene/Object.h"

namespace platform {

// A video asset as the player sees it: a name, its length and its frame size. Nothing is
// decoded; the player only keeps time against `duration`.
class VideoClip : public Object {
public:
    VideoClip() = default;
    VideoClip(std::string name, double duration, int width = 0, int height = 0)
        : Object(std::move(name)), m_duration(duration), m_width(width), m_height(height) {}

    double duration() const { return m_duration; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    double m_duration = 0.0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace platform
