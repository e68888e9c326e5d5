/*
 * Forwards each screen query to the current DeviceProfile on every call, so no value is cached
 * here.
 */
#include "platform/device/Screen.h"

#include "platform/device/DeviceProfile.h"

namespace platform {

int Screen::width() { return DeviceProfile::current().screenWidth; }
int Screen::height() { return DeviceProfile::current().screenHeight; }
float Screen::dpi() { return DeviceProfile::current().dpi; }
float Screen::cutoutHeight() { return DeviceProfile::current().cutoutHeight; }

}  // namespace platform
