#pragma once

#include <string>

#include "platform/scene/Vector3.h"

namespace tovanest {

// One effect started on the board's particle node: its template name, position (board-local,
// or a world position), rotation in degrees and sound.
struct BoardEffect {
    std::string name;
    platform::Vector3 position;
    bool local = true;
    platform::Vector3 rotation;
    std::string sound;
    bool animation = false;  // an animation effect, else a particle effect
    float delay = 0.0f;      // seconds before it plays (its sound with it)
    platform::Vector3 scale{100.0f, 100.0f, 1.0f};
    float duration = -1.0f;  // seconds it lasts; below 0 its template's own
};

}  // namespace tovanest
