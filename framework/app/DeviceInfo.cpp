/*
 * Reduces a phone's hardware facts to one performance level and one memory level. FromDevice
 * collects the facts, the constructor stores them and runs Classify, and the results stay in the
 * object's public members. Classify starts from the graphics chip, falls back to processor speed,
 * core count and screen height when the chip settles nothing, then applies brand exceptions and
 * finally a memory cap. Later steps overwrite earlier ones, so their order decides the result.
 */
#include "framework/app/DeviceInfo.h"

#include <cctype>
#include <climits>
#include <exception>

#include "platform/device/Log.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/services/Bridge.h"
#include "platform/services/JavaClass.h"

namespace tovanest {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

DeviceFacts DeviceFacts::FromDevice() {
    DeviceFacts facts;
    facts.processorType = platform::SystemInfo::processorType();
    facts.processorCount = platform::SystemInfo::processorCount();
    facts.processorFrequency = platform::SystemInfo::processorFrequency();
    facts.graphicsDeviceName = platform::SystemInfo::graphicsDeviceName();
    facts.systemMemorySize = platform::SystemInfo::systemMemorySize();
    facts.operatingSystem = platform::SystemInfo::operatingSystem();
    facts.screenHeight = platform::Screen::height();
    // The engine facts are read outside the try block, so a failed class lookup costs only the
    // three names; the brand rules then match nothing and the hardware alone decides.
    try {
        const platform::bridge::JavaClass build(platform::bridge::kBuildClass);
        facts.model = build.getStatic<std::string>("MODEL");
        facts.brand = build.getStatic<std::string>("BRAND");
        facts.product = build.getStatic<std::string>("PRODUCT");
    } catch (const std::exception&) {
        // Not an Android build, or the class is not reachable: the names stay empty.
    }
    return facts;
}

DeviceInfo& DeviceInfo::Instance() {
    static DeviceInfo instance(DeviceFacts::FromDevice());
    return instance;
}

DeviceInfo::DeviceInfo(const DeviceFacts& facts) : m_facts(facts) { Classify(); }

const char* DeviceInfo::ToString(PerformanceLevel level) {
    switch (level) {
        case PerformanceLevel::High: return "High";
        case PerformanceLevel::Medium: return "Medium";
        case PerformanceLevel::Low: return "Low";
        case PerformanceLevel::VeryLow: return "VeryLow";
    }
    return "?";
}

void DeviceInfo::Classify() {
    platform::Log::info("DeviceInfo processorType: " + m_facts.processorType);
    platform::Log::info("DeviceInfo processorCount: " + std::to_string(m_facts.processorCount));
    platform::Log::info("DeviceInfo graphicsDeviceName: " + m_facts.graphicsDeviceName);
    platform::Log::info("DeviceInfo processorFrequency: " + std::to_string(m_facts.processorFrequency));
    platform::Log::info("DeviceInfo operatingSystem: " + m_facts.operatingSystem);
    platform::Log::info("DeviceInfo systemMemorySize: " + std::to_string(m_facts.systemMemorySize));

    // Below 1500 MB is Low, 1500 to 2099 is Medium and 2100 up is High. A size reported as 0
    // counts as Low and so ends in VeryLow.
    systemMemorySize = m_facts.systemMemorySize;
    if (systemMemorySize < 1500)
        Memory = MemoryLevel::Low;
    else if (systemMemorySize < 2100)
        Memory = MemoryLevel::Medium;
    else
        Memory = MemoryLevel::High;

    model = Lower(m_facts.model);
    brand = Lower(m_facts.brand);
    product = Lower(m_facts.product);
    processorFrequency = m_facts.processorFrequency;
    processorCount = m_facts.processorCount;

    adrenoGpu = GetArenoGpuNum();
    // A name that contains Adreno without a readable number is kept in adrenoGpuNameError, and the
    // number becomes 0 so that the processor rules below decide instead of the chip tables.
    if (adrenoGpu == NumberFailure) {
        adrenoGpu = 0;
        adrenoGpuNameError = m_facts.graphicsDeviceName;
    }
    gpuCompany = GetGpuCompany();

    if (adrenoGpu != 0) {
        const int n = adrenoGpu;
        if (n >= 600) {
            // From 600 up the last two digits rank the chip: 640 gives 40 and High, 618 gives 18
            // and Medium, 605 gives 5 and Low.
            const int minor = n % 100;
            Performance = minor >= 30 ? PerformanceLevel::High
                          : minor >= 10 ? PerformanceLevel::Medium
                                        : PerformanceLevel::Low;
        } else if (n >= 500) {
            Performance = n > 529   ? PerformanceLevel::High
                          : n >= 510 ? PerformanceLevel::Medium
                          : n >= 506 ? PerformanceLevel::Low
                                     : PerformanceLevel::VeryLow;
        } else if (n >= 400) {
            Performance = n == 430   ? PerformanceLevel::Medium
                          : n >= 410 ? PerformanceLevel::Low
                                     : PerformanceLevel::VeryLow;
        } else {
            Performance = n == 330 ? PerformanceLevel::Low : PerformanceLevel::VeryLow;
        }
    } else if (gpuCompany == GPUCompany::Intel || gpuCompany == GPUCompany::AMD || gpuCompany == GPUCompany::Nvdia) {
        Performance = PerformanceLevel::High;
    } else if (processorCount < 4) {
        Performance = PerformanceLevel::VeryLow;
    } else if (processorFrequency >= 1951 && m_facts.screenHeight > 1000 && Memory == MemoryLevel::High) {
        // All three conditions are needed: 2000 MHz, 1080 pixels and 3000 MB give Medium, but with
        // 2000 MB the next branch takes over and gives Low.
        Performance = PerformanceLevel::Medium;
    } else if (processorFrequency >= 1451) {
        if (m_facts.screenHeight <= 700 || Memory == MemoryLevel::Low)
            Performance = PerformanceLevel::VeryLow;
        else
            Performance = PerformanceLevel::Low;
    } else {
        Performance = PerformanceLevel::VeryLow;
    }

    // Under 3501 MB or under 1951 MHz a brand exception can only confirm an existing High. A
    // stronger device is also raised when it has eight or more cores, so 4000 MB, 2000 MHz and 8
    // cores turn Low into High.
    const bool weak = systemMemorySize < 3501 || processorFrequency < 1951;
    const auto raisesToHigh = [&] {
        const bool high = Performance == PerformanceLevel::High;
        return weak ? high : (high || processorCount > 7);
    };
    if (brand == "huawei" || brand == "honor") {
        // These model series are set to High first, which makes raisesToHigh true even for a weak
        // device, so expfHuawei is set as well.
        for (const char* series : {"vtr", "vky", "duk", "stf"}) {
            if (Contains(model, series)) {
                Performance = PerformanceLevel::High;
                break;
            }
        }
        if (raisesToHigh()) {
            expfHuawei = true;
            Performance = PerformanceLevel::High;
        }
    }
    if (brand == "samsung" && adrenoGpu == 0 && raisesToHigh()) {
        expfSamsung = true;
        Performance = PerformanceLevel::High;
    }

    // Runs last so that low memory beats the rules above: a Huawei vtr model with 1400 MB is High
    // after the brand step and VeryLow here, while expfHuawei stays true.
    if (Memory == MemoryLevel::Low && Performance != PerformanceLevel::VeryLow) Performance = PerformanceLevel::VeryLow;

    platform::Log::info(std::string("DeviceInfo Performance: ") + ToString(Performance));
}

DeviceInfo::GPUCompany DeviceInfo::GetGpuCompany() const {
    const std::string name = Lower(m_facts.graphicsDeviceName);
    if (Contains(name, "adreno")) return GPUCompany::Adreno;
    if (Contains(name, "mali")) return GPUCompany::Mali;
    if (Contains(name, "powervr")) return GPUCompany::PowerVR;
    if (Contains(name, "intel")) return GPUCompany::Intel;
    if (Contains(name, "amd") || Contains(name, "radeon")) return GPUCompany::AMD;
    // The maker's own spelling is matched as well as the short one.
    if (Contains(name, "nvidia") || Contains(name, "nvdia") || Contains(name, "geforce")) return GPUCompany::Nvdia;
    return GPUCompany::Other;
}

int DeviceInfo::GetArenoGpuNum() const { return GetNumInString(m_facts.graphicsDeviceName, "Adreno"); }

int DeviceInfo::GetAndroidAPILevel() const {
    // A missing API and an unreadable number both give 30, so callers never see NumberFailure.
    const int level = GetNumInString(m_facts.operatingSystem, "API", 30);
    return level == NumberFailure ? 30 : level;
}

// For "Adreno (TM) 640" and the prefix "Adreno" the scan starts behind the prefix, skips " (TM) "
// and reads 640. Only the first occurrence of the prefix is tried.
int DeviceInfo::GetNumInString(std::string_view text, std::string_view prefix, int defaultRet) {
    const std::string lowerText = Lower(text);
    const std::string lowerPrefix = Lower(prefix);
    const size_t at = lowerText.find(lowerPrefix);
    if (at == std::string::npos) return defaultRet;
    size_t i = at + lowerPrefix.size();
    while (i < lowerText.size() && !std::isdigit(static_cast<unsigned char>(lowerText[i]))) ++i;
    if (i >= lowerText.size()) return NumberFailure;
    long long value = 0;
    for (; i < lowerText.size() && std::isdigit(static_cast<unsigned char>(lowerText[i])); ++i) {
        value = value * 10 + (lowerText[i] - '0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // long long cannot overflow.
        if (value > INT_MAX) return NumberFailure;
    }
    return static_cast<int>(value);
}

}  // namespace tovanest
