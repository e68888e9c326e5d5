#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace platform {

// The phone's system language, by the platform's numbers (these numbers reach cloud records).
enum class SystemLanguage : int {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
    Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
    French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
    Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27,
    Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33,
    Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38, Vietnamese = 39,
    ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

// How the phone reaches the internet.
enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The facts of the device the game runs on, behind Screen, SystemInfo and Application. The
// defaults describe a typical mid-range phone; a profile file (JSON, any subset of the fields)
// overrides them, and tests may change the current profile at run time.
class DeviceProfile {
public:
    // Screen, in pixels; cutoutHeight is the display cut-out at the top (0: none).
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.0f;
    float cutoutHeight = 0.0f;

    SystemLanguage systemLanguage = SystemLanguage::English;

    // Device.
    std::string deviceUniqueIdentifier = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    std::string deviceModel = "Generic Phone";
    std::string buildModel = "phone";
    std::string buildBrand = "generic";
    std::string buildProduct = "phone";
    int sdkInt = 30;
    std::string processorType = "ARM64 FP ASIMD AES";
    int processorCount = 8;
    int processorFrequency = 2400;  // MHz
    std::string graphicsDeviceName = "Adreno (TM) 640";
    int systemMemorySize = 5632;  // MB
    std::string operatingSystem = "Android OS 11 / API-30";

    // App.
    std::string platform = "Android";
    bool isEditor = false;
    bool isDevelopmentBuild = false;
    bool supportsRenderTextures = true;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string culture = "invariant";
    int timeZoneOffsetMinutes = 0;

    static constexpr auto jsonFields = json::Fields{
        PJ_FIELD(screenWidth), PJ_FIELD(screenHeight), PJ_FIELD(dpi), PJ_FIELD(cutoutHeight),
        PJ_FIELD(systemLanguage),
        PJ_FIELD(deviceUniqueIdentifier), PJ_FIELD(deviceModel), PJ_FIELD(buildModel), PJ_FIELD(buildBrand),
        PJ_FIELD(buildProduct), PJ_FIELD(sdkInt), PJ_FIELD(processorType), PJ_FIELD(processorCount),
        PJ_FIELD(processorFrequency), PJ_FIELD(graphicsDeviceName), PJ_FIELD(systemMemorySize),
        PJ_FIELD(operatingSystem),
        PJ_FIELD(platform), PJ_FIELD(isEditor), PJ_FIELD(isDevelopmentBuild), PJ_FIELD(supportsRenderTextures),
        PJ_FIELD(internetReachability), PJ_FIELD(culture), PJ_FIELD(timeZoneOffsetMinutes),
    };

    // The installed profile, else a built-in default one.
    static DeviceProfile& current();
    // Non-owning; nullptr returns to the built-in default.
    static void install(DeviceProfile* profile);

    // Reads a profile file: fields it does not name keep their defaults, unknown members are
    // logged as warnings and skipped. A missing or malformed file, a member of the wrong kind, or
    // an impossible value (a screen size of 0, an unknown language) gives none and an error text.
    static std::optional<DeviceProfile> loadFile(std::string_view path, std::string* error = nullptr);
};

}  // namespace platform
