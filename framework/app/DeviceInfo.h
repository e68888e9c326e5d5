#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tovanest {

// The facts a device classification is made from.
struct DeviceFacts {
    std::string processorType;
    int processorCount = 0;
    int processorFrequency = 0;  // MHz
    std::string graphicsDeviceName;
    int systemMemorySize = 0;  // MB
    std::string operatingSystem;
    int screenHeight = 0;  // pixels
    // The Android build's names, as reported (classification lower-cases them).
    std::string model;
    std::string brand;
    std::string product;

    // The facts of the device the game runs on (the engine's system information and screen, and
    // the Android build class through the phone bridge; a failure there leaves the names empty).
    static DeviceFacts FromDevice();
};

// The device's performance and memory class, decided once, so the application can treat low-end
// devices differently (Low and VeryLow count as low-end).
class DeviceInfo {
public:
    enum class PerformanceLevel { High = 0, Medium = 1, Low = 2, VeryLow = 3 };
    enum class MemoryLevel { High = 0, Medium = 1, Low = 2 };
    enum class GPUCompany { Adreno = 0, Mali = 1, PowerVR = 2, Intel = 3, AMD = 4, Nvdia = 5, Other = 6 };

    // What GetNumInString gives when the number after the prefix cannot be read.
    static constexpr int NumberFailure = -9999;

    // The device's instance, made and classified from the device's facts on first use.
    static DeviceInfo& Instance();

    // Classifies the given facts (and logs them).
    explicit DeviceInfo(const DeviceFacts& facts);

    PerformanceLevel Performance = PerformanceLevel::High;
    MemoryLevel Memory = MemoryLevel::High;
    GPUCompany gpuCompany = GPUCompany::Other;
    std::string adrenoGpuNameError;
    int adrenoGpu = 0;
    int processorFrequency = 0;
    int systemMemorySize = 0;
    int processorCount = 0;
    std::string model;
    std::string brand;
    std::string product;
    bool expfHuawei = false;
    bool expfSamsung = false;

    // The graphics chip's maker, from its name.
    GPUCompany GetGpuCompany() const;
    // The number after "adreno" in the graphics device name; 0 when there is none, NumberFailure
    // when it cannot be read.
    int GetArenoGpuNum() const;
    // The number after "API" in the operating-system text; 30 when there is none.
    int GetAndroidAPILevel() const;
    // The number that follows prefix in text (both compared lower-cased; characters between the
    // prefix and the first digit are skipped). defaultRet when the prefix is not in the text,
    // NumberFailure when no number follows or it is too large.
    static int GetNumInString(std::string_view text, std::string_view prefix, int defaultRet = 0);

    // The iOS details, which are not there on Android.
    void InitIOS() {}
    std::string GetIOSVersion() const { return {}; }
    int GetIOSVersionID() const { return 0; }

    static const char* ToString(PerformanceLevel level);

private:
    void Classify();

    DeviceFacts m_facts;
};

}  // namespace tovanest
