#pragma once

#include <string>

#include "platform/device/DeviceProfile.h"

namespace platform {

// App-level facts of the current device profile, and the frame rate the app asks for.
class Application {
public:
    // Frames per second the frame driver paces a real-time run to; 30 until set.
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);

    static const std::string& platform();
    static bool isEditor();
    static bool isDevelopmentBuild();
    static NetworkReachability internetReachability();
    static SystemLanguage systemLanguage();
};

}  // namespace platform
