#include "framework/app/AndroidVersion.h"

#include <exception>
#include <memory>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/services/Bridge.h"
#include "platform/services/JavaClass.h"

namespace tovanest {

namespace {
// The handle to the build-version class, made on first use (and retried while it fails).
const platform::bridge::JavaClass& VersionClass() {
    static const platform::bridge::JavaClass versionClass(platform::bridge::kBuildVersionClass);
    return versionClass;
}
}  // namespace

int AndroidVersion::SDK_INT() {
    try {
        return VersionClass().getStatic<int>("SDK_INT");
    } catch (const std::exception& e) {
        GameDebug::LogError("AndroidVersion", std::string("SDK_INT is not readable: ") + e.what());
        return 0;
    }
}

}  // namespace tovanest
