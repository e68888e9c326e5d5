#pragma once

#include <string>

namespace platform {

// Hardware and system facts of the current device profile.
class SystemInfo {
public:
    static const std::string& deviceUniqueIdentifier();
    static const std::string& deviceModel();
    // The Android build's model, brand and product names.
    static const std::string& buildModel();
    static const std::string& buildBrand();
    static const std::string& buildProduct();
    // The Android API level.
    static int sdkInt();
    static const std::string& processorType();
    static int processorCount();
    static int processorFrequency();  // MHz
    static const std::string& graphicsDeviceName();
    static int systemMemorySize();  // MB
    static const std::string& operatingSystem();
    static bool supportsRenderTextures();
};

}  // namespace platform
