/*
 * Answers from the device profile current at each call, so installing another profile shows at
 * once; the frame rate is the only state kept here, and it is process-wide.
 */
#include "platform/device/Application.h"

namespace platform {

namespace {
int g_targetFrameRate = 30;
}  // namespace

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::setTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }

// The reference points into the current profile and must not outlive it.
const std::string& Application::platform() { return DeviceProfile::current().platform; }
bool Application::isEditor() { return DeviceProfile::current().isEditor; }
bool Application::isDevelopmentBuild() { return DeviceProfile::current().isDevelopmentBuild; }
NetworkReachability Application::internetReachability() { return DeviceProfile::current().internetReachability; }
SystemLanguage Application::systemLanguage() { return DeviceProfile::current().systemLanguage; }

}  // namespace platform
