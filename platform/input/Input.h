#pragma once

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/scene/Vector3.h"

namespace platform {

// Static access to the installed input state (the runtime installs its own). With none installed
// every query reads neutral: nothing held, no touches, the mouse at (0, 0), no text.
class Input {
public:
    static void install(InputState* state);  // non-owning; nullptr uninstalls
    static InputState* installed();

    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    // Throws std::out_of_range outside 0..touchCount()-1.
    static Touch getTouch(int index);
    static std::string inputString();
};

}  // namespace platform
