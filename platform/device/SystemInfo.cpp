/*
 * Answers each hardware and system query from the matching field of the current DeviceProfile.
 * Nothing is stored here: the profile is looked up again on every call, and strings are handed out
 * by reference.
 */
#include "platform/device/SystemInfo.h"

#include "platform/device/DeviceProfile.h"

namespace platform {

namespace {
// The single point where this code reaches the profile, so a change in how it is found needs an
// edit here alone.
const DeviceProfile& profile() { return DeviceProfile::current(); }
}  // namespace

const std::string& SystemInfo::deviceUniqueIdentifier() { return profile().deviceUniqueIdentifier; }
const std::string& SystemInfo::deviceModel() { return profile().deviceModel; }
const std::string& SystemInfo::buildModel() { return profile().buildModel; }
const std::string& SystemInfo::buildBrand() { return profile().buildBrand; }
const std::string& SystemInfo::buildProduct() { return profile().buildProduct; }
int SystemInfo::sdkInt() { return profile().sdkInt; }
const std::string& SystemInfo::processorType() { return profile().processorType; }
int SystemInfo::processorCount() { return profile().processorCount; }
int SystemInfo::processorFrequency() { return profile().processorFrequency; }
const std::string& SystemInfo::graphicsDeviceName() { return profile().graphicsDeviceName; }
int SystemInfo::systemMemorySize() { return profile().systemMemorySize; }
const std::string& SystemInfo::operatingSystem() { return profile().operatingSystem; }
bool SystemInfo::supportsRenderTextures() { return profile().supportsRenderTextures; }

}  // namespace platform
