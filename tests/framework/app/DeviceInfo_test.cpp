/*
 * Checks how a DeviceFacts record becomes a DeviceInfo: GPU maker and number, memory level,
 * performance class, brand flags and Android API level. Most cases take the facts from
 * StrongPhone, change the fields under test, construct a DeviceInfo and read its public fields, so
 * the classification has to be finished when the constructor returns. One test goes through an
 * installed DeviceProfile and the shared Instance() instead. The last test covers two calls made
 * over the Java bridge, with a crash kit recording what they log. Several tables hold values on
 * both sides of a limit, so moving that limit breaks a row.
 */
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/app/AndroidVersion.h"
#include "framework/services/CrashANR.h"
#include "framework/services/CrashReport.h"
#include "framework/app/DeviceInfo.h"
#include "framework/services/LocalCrashReportKit.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/services/Bridge.h"
#include "platform/services/JavaException.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

using Perf = DeviceInfo::PerformanceLevel;
using Gpu = DeviceInfo::GPUCompany;
using Mem = DeviceInfo::MemoryLevel;

// A strong phone of no particular brand; each case changes what it is about.
DeviceFacts StrongPhone(std::string gpu) {
    // With a GPU that gives no number these values come out as Medium: 2400 MHz, a 1920 screen and
    // 6000 MB reach the top band of the processor rule. The tables below count on that as their
    // neutral result, so changing a default here can shift expectations in several tests.
    DeviceFacts f;
    f.processorType = "ARM64";
    f.processorCount = 8;
    f.processorFrequency = 2400;
    f.graphicsDeviceName = std::move(gpu);
    f.systemMemorySize = 6000;
    f.operatingSystem = "Android OS 11 / API-30";
    f.screenHeight = 1920;
    f.model = "Phone";
    f.brand = "Generic";
    f.product = "phone";
    return f;
}

// The limits belong to the Adreno series, so numbers do not compare across series: 530 is High
// while 629 is only Medium. In the 600s High starts at 630 and Medium at 610. In the 500s the
// steps are 530, 510 and 506, and 505 falls to VeryLow. The 400s do not even rise steadily, as 430
// is Medium but 499 is Low.
TEST(DeviceInfoTest, GraphicsDeviceNameGivesNumberMakerAndClass) {
    struct Case {
        const char* gpu;
        int number;
        Gpu company;
        Perf performance;
    };
    const Case cases[] = {
        {"Adreno (TM) 640", 640, Gpu::Adreno, Perf::High},
        {"Adreno (TM) 630", 630, Gpu::Adreno, Perf::High},
        {"Adreno (TM) 629", 629, Gpu::Adreno, Perf::Medium},
        {"Adreno (TM) 616", 616, Gpu::Adreno, Perf::Medium},
        {"Adreno (TM) 610", 610, Gpu::Adreno, Perf::Medium},
        {"Adreno (TM) 609", 609, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 605", 605, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 730", 730, Gpu::Adreno, Perf::High},
        {"Adreno (TM) 530", 530, Gpu::Adreno, Perf::High},
        {"Adreno (TM) 529", 529, Gpu::Adreno, Perf::Medium},
        {"Adreno (TM) 510", 510, Gpu::Adreno, Perf::Medium},
        {"Adreno (TM) 509", 509, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 506", 506, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 505", 505, Gpu::Adreno, Perf::VeryLow},
        {"Adreno (TM) 500", 500, Gpu::Adreno, Perf::VeryLow},
        {"Adreno (TM) 499", 499, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 430", 430, Gpu::Adreno, Perf::Medium},
        {"Adreno (TM) 420", 420, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 410", 410, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 409", 409, Gpu::Adreno, Perf::VeryLow},
        {"Adreno (TM) 330", 330, Gpu::Adreno, Perf::Low},
        {"Adreno (TM) 320", 320, Gpu::Adreno, Perf::VeryLow},
        {"ADRENO 512", 512, Gpu::Adreno, Perf::Medium},
        // No number: the processor rule decides (this phone: Medium).
        {"Mali-G72", 0, Gpu::Mali, Perf::Medium},
        {"PowerVR Rogue GE8320", 0, Gpu::PowerVR, Perf::Medium},
        {"Unknown Chip", 0, Gpu::Other, Perf::Medium},
        // Desktop makers are High without a number.
        {"Intel(R) UHD Graphics 630", 0, Gpu::Intel, Perf::High},
        {"AMD Radeon Pro", 0, Gpu::AMD, Perf::High},
        {"Radeon RX 580", 0, Gpu::AMD, Perf::High},
        {"NVIDIA Tegra X1", 0, Gpu::Nvdia, Perf::High},
        {"GeForce GTX 1060", 0, Gpu::Nvdia, Perf::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gpu);
        const DeviceInfo info(StrongPhone(c.gpu));
        // Digits in another maker's name are not taken as a number: "Radeon RX 580" and "GeForce
        // GTX 1060" still give 0, which leaves the class to the maker or to the processor rule.
        EXPECT_EQ(info.adrenoGpu, c.number);
        EXPECT_EQ(info.gpuCompany, c.company);
        EXPECT_EQ(info.GetGpuCompany(), c.company);
        EXPECT_EQ(info.Performance, c.performance);
        EXPECT_EQ(info.adrenoGpuNameError, "");
    }
}

// GetArenoGpuNum() reports the failure, but the adrenoGpu field holds 0, the same as for a GPU
// without a number, and the class is the Medium that the processor rule gives this phone. The
// maker is still Adreno because it does not depend on finding digits.
TEST(DeviceInfoTest, AdrenoWithoutDigitsKeepsTheName) {
    const DeviceInfo info(StrongPhone("Adreno (TM)"));
    EXPECT_EQ(info.GetArenoGpuNum(), DeviceInfo::NumberFailure);
    EXPECT_EQ(info.adrenoGpu, 0);
    EXPECT_EQ(info.adrenoGpuNameError, "Adreno (TM)");
    EXPECT_EQ(info.gpuCompany, Gpu::Adreno);
    EXPECT_EQ(info.Performance, Perf::Medium);
}

// "Mali-G72" yields no number and "Generic" matches no brand rule, so cores, clock, screen height
// and memory decide. Just inside the top band, 1951 MHz with a 1001 screen and 2100 MB is Medium;
// a screen of 1000 or memory of 2000 drops the phone to Low. 1451 MHz still reaches Low through
// the middle band, while 1450 is VeryLow. Three cores or a 700 screen give VeryLow even at 2400
// MHz.
TEST(DeviceInfoTest, ProcessorRuleWithoutGpuNumber) {
    struct Case {
        const char* name;
        int count;
        int mhz;
        int screen;
        int memory;
        Perf expected;
    };
    const Case cases[] = {
        {"three cores", 3, 2400, 1920, 6000, Perf::VeryLow},
        {"fast, tall, high memory", 4, 1951, 1001, 2100, Perf::Medium},
        {"fast, screen 1000", 4, 1951, 1000, 6000, Perf::Low},
        {"fast, medium memory", 8, 2400, 1920, 2000, Perf::Low},
        {"fast, small screen", 8, 2400, 700, 6000, Perf::VeryLow},
        {"middle band", 8, 1451, 1280, 1600, Perf::Low},
        {"middle band, small screen", 8, 1451, 700, 6000, Perf::VeryLow},
        {"slow", 8, 1450, 1920, 6000, Perf::VeryLow},
        {"low memory", 8, 2400, 1920, 1400, Perf::VeryLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFacts f = StrongPhone("Mali-G72");
        f.processorCount = c.count;
        f.processorFrequency = c.mhz;
        f.screenHeight = c.screen;
        f.systemMemorySize = c.memory;
        EXPECT_EQ(DeviceInfo(f).Performance, c.expected);
    }
}

// The lower edge belongs to the higher level: 1500 MB is already Medium and 2100 MB already High,
// while 1499 and 2099 stay one level below.
TEST(DeviceInfoTest, MemoryLevelsAndLowMemoryOverride) {
    struct Case {
        int memory;
        Mem level;
    };
    for (const Case& c : {Case{1499, Mem::Low}, Case{1500, Mem::Medium}, Case{2099, Mem::Medium},
                          Case{2100, Mem::High}}) {
        DeviceFacts f = StrongPhone("Adreno (TM) 640");
        f.systemMemorySize = c.memory;
        const DeviceInfo info(f);
        EXPECT_EQ(info.Memory, c.level) << c.memory;
        EXPECT_EQ(info.systemMemorySize, c.memory);
    }
    // 1400 MB ends VeryLow whatever the GPU.
    for (const char* gpu : {"Adreno (TM) 640", "NVIDIA Tegra X1", "Mali-G72"}) {
        // With 6000 MB these GPUs are High, High and Medium in the first table, so a VeryLow here
        // comes from the memory figure overruling both the GPU number and the maker.
        DeviceFacts f = StrongPhone(gpu);
        f.systemMemorySize = 1400;
        EXPECT_EQ(DeviceInfo(f).Performance, Perf::VeryLow) << gpu;
    }
}

// Huawei phones reach High in two ways. The series rows get there by model, even with 3000 MB or
// four cores, while "ELE-L29" needs strong hardware: 6000 MB and 8 cores pass, but 4 cores or 3000
// MB leave it at the processor rule's Medium. Since 3000 MB is already the High memory level, this
// rule asks for more memory than that level does.
TEST(DeviceInfoTest, BrandRulesRaiseToHigh) {
    struct Case {
        const char* name;
        const char* brand;
        const char* model;
        const char* gpu;
        int memory;
        int mhz;
        int count;
        Perf expected;
        bool huawei;
        bool samsung;
    };
    // The last two rows guard against matching too much. A Samsung with an Adreno 616 keeps the
    // Medium of its GPU number, and a model beginning with "VTR" earns nothing under another
    // brand.
    const Case cases[] = {
        {"huawei series, weak", "HUAWEI", "VTR-L29", "Mali-G71", 3000, 2400, 8, Perf::High, true, false},
        {"honor series", "honor", "STF-AL10", "Mali-G71", 6000, 2400, 4, Perf::High, true, false},
        {"huawei strong, many cores", "Huawei", "ELE-L29", "Mali-G76", 6000, 2400, 8, Perf::High, true, false},
        {"huawei strong, few cores", "Huawei", "ELE-L29", "Mali-G76", 6000, 2400, 4, Perf::Medium, false, false},
        {"huawei weak, not high", "Huawei", "ELE-L29", "Mali-G76", 3000, 2400, 8, Perf::Medium, false, false},
        {"huawei series, low memory", "Huawei", "VKY-L09", "Mali-G71", 1400, 2400, 8, Perf::VeryLow, true, false},
        {"samsung strong", "samsung", "SM-G960F", "Mali-G72", 6000, 2400, 8, Perf::High, false, true},
        {"samsung weak", "samsung", "SM-A105F", "Mali-G71", 6000, 1800, 8, Perf::Low, false, false},
        {"samsung with adreno", "samsung", "SM-G960U", "Adreno (TM) 616", 6000, 2400, 8, Perf::Medium, false, false},
        {"other brand", "xiaomi", "VTR", "Mali-G72", 6000, 2400, 8, Perf::Medium, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFacts f = StrongPhone(c.gpu);
        f.brand = c.brand;
        f.model = c.model;
        f.systemMemorySize = c.memory;
        f.processorFrequency = c.mhz;
        f.processorCount = c.count;
        const DeviceInfo info(f);
        EXPECT_EQ(info.Performance, c.expected);
        // The flag says that the brand rule matched, not that the phone ended High: "VKY-L09" with
        // 1400 MB has expfHuawei true and Performance VeryLow.
        EXPECT_EQ(info.expfHuawei, c.huawei);
        EXPECT_EQ(info.expfSamsung, c.samsung);
    }
}

// The prefix is found anywhere in the text and in either case, and the digits after it are read up
// to the next other character, so "x adreno640y" gives 640. defaultRet answers for a missing
// prefix only. A prefix without digits, or a number above 2147483647, gives NumberFailure even
// when a default was passed.
TEST(DeviceInfoTest, NumbersInText) {
    struct Case {
        const char* text;
        const char* prefix;
        int defaultRet;
        int expected;
    };
    const Case cases[] = {
        {"Adreno (TM) 640", "Adreno", 0, 640},
        {"x adreno640y", "ADRENO", 0, 640},
        {"Mali-G72", "Adreno", 0, 0},
        {"Mali-G72", "Adreno", 7, 7},
        {"Adreno", "Adreno", 0, DeviceInfo::NumberFailure},
        {"Adreno (TM) ", "Adreno", 5, DeviceInfo::NumberFailure},
        {"Adreno 99999999999", "Adreno", 0, DeviceInfo::NumberFailure},
        {"Adreno 2147483647", "Adreno", 0, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceInfo::GetNumInString(c.text, c.prefix, c.defaultRet), c.expected) << c.text;
    }

    // Text without a number after "API-" falls back to 30. The first row expects 30 as well, so
    // the API-33 row is the one that tells parsing from the fallback, and it also shows that the
    // 13 is not picked up.
    struct Os {
        const char* text;
        int level;
    };
    for (const Os& os : {Os{"Android OS 11 / API-30", 30}, Os{"Android OS 13 / API-33", 33}, Os{"Linux", 30},
                         Os{"Android OS / API-", 30}}) {
        DeviceFacts f = StrongPhone("Adreno (TM) 640");
        f.operatingSystem = os.text;
        EXPECT_EQ(DeviceInfo(f).GetAndroidAPILevel(), os.level) << os.text;
    }
}

TEST(DeviceInfoTest, InstanceClassifiesTheCurrentDevice) {
    platform::DeviceProfile profile;
    profile.graphicsDeviceName = "Adreno (TM) 506";
    profile.processorCount = 6;
    profile.processorFrequency = 1800;
    profile.systemMemorySize = 3000;
    profile.screenHeight = 1280;
    profile.buildModel = "SM-A305F";
    profile.buildBrand = "Samsung";
    profile.buildProduct = "A30";
    // The profile has to be in place before FromDevice() and Instance() run, because the values
    // expected from both are the ones set above.
    platform::DeviceProfile::install(&profile);
    platform::Log::setCapture(true);
    platform::Log::clear();

    const DeviceFacts facts = DeviceFacts::FromDevice();
    EXPECT_EQ(facts.graphicsDeviceName, "Adreno (TM) 506");
    EXPECT_EQ(facts.screenHeight, 1280);
    // The facts keep the device's own spelling; DeviceInfo lowers the case, which is why
    // info.brand below is "samsung".
    EXPECT_EQ(facts.brand, "Samsung");

    DeviceInfo& info = DeviceInfo::Instance();
    EXPECT_EQ(&info, &DeviceInfo::Instance());
    EXPECT_EQ(info.adrenoGpu, 506);
    EXPECT_EQ(info.Performance, Perf::Low);
    EXPECT_EQ(info.model, "sm-a305f");
    EXPECT_EQ(info.brand, "samsung");
    EXPECT_EQ(info.product, "a30");
    EXPECT_EQ(info.processorCount, 6);
    EXPECT_EQ(info.processorFrequency, 1800);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "Adreno (TM) 506"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "Performance: Low"));

    // profile is a local, so it is uninstalled before it goes out of scope. The test uses EXPECT
    // checks only, so a failed one still gets here.
    platform::DeviceProfile::install(nullptr);
    platform::Log::clear();
}

// The two phone-side calls: answered by the bridge's stand-ins, and a failure there is logged,
// never thrown.
TEST(PhoneBridgeTest, StartupWorkaroundAndApiLevel) {
    platform::TestHost host;
    auto kit = std::make_unique<LocalCrashReportKit>();
    // Taken before the move, which leaves kit null. The crash report owns the object from then on,
    // so this pointer is for reading only and is not used after the final Install.
    LocalCrashReportKit* records = kit.get();
    CrashReport::Install(std::move(kit));
    const auto errors = [&] {
        std::vector<std::string> out;
        for (const auto& e : records->Records())
            if (e.level == CrashReportKit::Level::Error) out.push_back(e.text);
        return out;
    };

    // Drops calls recorded during setup, so the list below reflects TrySolveSpANR() alone.
    platform::bridge::clearCalls();
    CrashANR::TrySolveSpANR();
    const auto calls = platform::bridge::callTexts();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        std::string("callStatic ") + platform::bridge::kStartupClass + ".TryHackActivityThread()"),
              calls.end());
    host.runtime().device().sdkInt = 33;
    EXPECT_EQ(AndroidVersion::SDK_INT(), 33);
    EXPECT_TRUE(errors().empty());

    // Registering a class under the startup name replaces the answer that worked above, so the
    // same call now ends in a Java exception.
    platform::bridge::JavaClassDefinition failing;
    failing.name = platform::bridge::kStartupClass;
    failing.staticMethods["TryHackActivityThread"] = [](const platform::bridge::JavaArgs&) -> platform::bridge::JavaValue {
        throw platform::bridge::JavaException("java.lang.IllegalStateException: no activity thread");
    };
    platform::bridge::registerClass(failing);
    // This definition has a name and nothing else, so the version lookup finds no value to read.
    platform::bridge::JavaClassDefinition noVersion;
    noVersion.name = platform::bridge::kBuildVersionClass;
    platform::bridge::registerClass(noVersion);

    EXPECT_NO_THROW(CrashANR::TrySolveSpANR());
    // The same call gave 33 a moment ago, so the level is looked up again rather than remembered,
    // and 0 stands for a failed lookup.
    EXPECT_EQ(AndroidVersion::SDK_INT(), 0);
    const auto logged = errors();
    // The error list was empty before the two failing calls, so each accounts for one entry, in
    // call order. The check is an ASSERT because the lines below index both entries.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("<QuilloraApp><CrashANR>"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("no activity thread"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("<QuilloraApp><AndroidVersion>"), std::string::npos) << logged[1];
    CrashReport::Install(nullptr);
}

}  // namespace
}  // namespace tovanest
