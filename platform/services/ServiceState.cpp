/*
 * Picks the state that the device services work on and fills its table of simulated Java classes.
 * Both constructors build that table, so a state has its classes before current() hands it out.
 * Fields and methods are lambdas that run on use: the methods check their arguments first, then
 * answer from the device profile or change this state. Arguments that do not fit end in a
 * JavaException that carries a Java error name, and ad calls send the messages that
 * nativeAdsAnswers holds for them.
 */
#include "platform/services/ServiceState.h"

#include <memory>
#include <string_view>

#include "platform/device/DeviceProfile.h"
#include "platform/scene/Runtime.h"
#include "platform/services/JavaException.h"

namespace platform {

using bridge::JavaArgs;
using bridge::JavaClassDefinition;
using bridge::JavaException;
using bridge::JavaInstance;
using bridge::JavaObject;
using bridge::JavaValue;

namespace {

// Throws the phone side's error for a member called with arguments it does not take.
void expectArgs(const JavaArgs& args, std::initializer_list<const char*> kinds, const std::string& member) {
    // A wrong count skips the loop's work, which keeps args[i] in range. For the kinds {Object,
    // String}, the arguments (null, String) pass, while (Object, null) fail.
    bool ok = args.size() == kinds.size();
    size_t i = 0;
    for (const char* kind : kinds) {
        if (!ok) break;
        std::string given = bridge::kindName(args[i]);
        ok = given == kind || (given == "null" && std::string_view(kind) == "Object");  // null fits any object
        ++i;
    }
    if (ok) return;
    std::string given;
    for (const auto& a : args) given += (given.empty() ? "" : ", ") + bridge::kindName(a);
    throw JavaException("java.lang.NoSuchMethodError: " + member + " does not take (" + given + ")");
}

// Used after expectArgs(), which lets null through as an Object. This second step turns that null
// into a NullPointerException instead of a NoSuchMethodError.
void expectObject(const JavaValue& value, const std::string& member) {
    const JavaObject* object = std::get_if<JavaObject>(&value);
    if (!object || object->isNull()) {
        throw JavaException("java.lang.NullPointerException: " + member + " got a null object");
    }
}

}  // namespace

ServiceState::ServiceState(Runtime& owner) : runtime(&owner) { installStandInClasses(); }

ServiceState::ServiceState() { installStandInClasses(); }

ServiceState& ServiceState::current() {
    if (Runtime* rt = Runtime::tryCurrent()) return rt->service<ServiceState>();
    // Built on the first call made without a runtime and kept until the program exits, so values
    // left by one such caller are seen by the next.
    static ServiceState processWide;
    return processWide;
}

// Several lambdas capture this and live in javaClasses, a member of the same object. They rely on
// the state staying at its address, which the deleted copy operations ensure.
void ServiceState::installStandInClasses() {
    activity = JavaObject(std::make_shared<JavaInstance>(JavaInstance{bridge::kActivityClass, {}}));

    JavaClassDefinition activityClass;
    activityClass.name = bridge::kActivityClass;

    JavaClassDefinition player;
    player.name = bridge::kPlayerClass;
    // The flag is tested on each read, so clearing activityAvailable later makes the field come
    // back empty without reinstalling the class.
    player.staticFields["currentActivity"] = [this]() -> JavaValue {
        return activityAvailable ? JavaValue(activity) : JavaValue();
    };

    JavaClassDefinition build;
    build.name = bridge::kBuildClass;
    // The profile is looked up when the field is read, not copied at installation.
    build.staticFields["MODEL"] = [] { return JavaValue(DeviceProfile::current().buildModel); };
    build.staticFields["BRAND"] = [] { return JavaValue(DeviceProfile::current().buildBrand); };
    build.staticFields["PRODUCT"] = [] { return JavaValue(DeviceProfile::current().buildProduct); };

    JavaClassDefinition version;
    version.name = bridge::kBuildVersionClass;
    // The type is named so that the value is stored as int32_t whatever arithmetic type sdkInt
    // has; GetFringeSize does the same for float.
    version.staticFields["SDK_INT"] = [] { return JavaValue(std::in_place_type<int32_t>, DeviceProfile::current().sdkInt); };

    JavaClassDefinition clipboardHelper;
    clipboardHelper.name = bridge::kClipboardHelperClass;
    clipboardHelper.methods["copyTextToClipboard"] = [this](JavaInstance&, const JavaArgs& args) -> JavaValue {
        const std::string member = std::string(bridge::kClipboardHelperClass) + ".copyTextToClipboard";
        expectArgs(args, {"Object", "String"}, member);
        expectObject(args[0], member);
        // The kind check above has to come first: std::get throws its own exception, not a Java
        // one, when the value is not a string.
        clipboard = std::get<std::string>(args[1]);
        return {};
    };

    JavaClassDefinition cutout;
    cutout.name = bridge::kCutoutClass;
    cutout.staticMethods["Init"] = [](const JavaArgs& args) -> JavaValue {
        const std::string member = std::string(bridge::kCutoutClass) + ".Init";
        expectArgs(args, {"Object"}, member);
        expectObject(args[0], member);
        return {};
    };
    cutout.staticMethods["GetFringeSize"] = [](const JavaArgs& args) -> JavaValue {
        expectArgs(args, {}, std::string(bridge::kCutoutClass) + ".GetFringeSize");
        return JavaValue(std::in_place_type<float>, DeviceProfile::current().cutoutHeight);
    };

    JavaClassDefinition startup;
    startup.name = bridge::kStartupClass;
    startup.staticMethods["TryHackActivityThread"] = [](const JavaArgs& args) -> JavaValue {
        expectArgs(args, {}, std::string(bridge::kStartupClass) + ".TryHackActivityThread");
        return {};
    };

    // The native ad library: each call checks its arguments, then sends its scripted answers.
    JavaClassDefinition nativeAds;
    nativeAds.name = bridge::kNativeAdsClass;
    const struct {
        const char* call;
        std::initializer_list<const char*> kinds;
    } adCalls[] = {
        {"Init", {"Object", "String"}},  {"SetRunOnUiThread", {"boolean"}}, {"SetDebug", {"boolean"}},
        {"LoadInterstitial", {"String", "String"}}, {"LoadBanner", {"String"}},
        {"LoadVideo", {"String", "String"}},        {"LoadNative", {"String"}},
        {"ShowInterstitial", {"String", "String"}}, {"ShowRewardVideo", {"String", "String"}},
        {"ShowNative", {"String"}}, {"HideBanner", {"String"}}, {"HideNative", {"String"}},
        {"AcceptGdpr", {}}, {"onPause", {}}, {"onResume", {}}, {"onDestory", {}},
    };
    for (const auto& adCall : adCalls) {
        const std::string call = adCall.call;
        // An initializer_list does not own its elements, and the lambda outlives this function, so
        // the kinds are copied into a vector that the lambda can keep.
        const std::vector<const char*> kinds(adCall.kinds);
        nativeAds.staticMethods[call] = [this, call, kinds](const JavaArgs& args) -> JavaValue {
            const std::string member = std::string(bridge::kNativeAdsClass) + "." + call;
            bool fits = args.size() == kinds.size();
            for (size_t i = 0; fits && i < kinds.size(); ++i) {
                const std::string given = bridge::kindName(args[i]);
                fits = given == kinds[i] || (given == "null" && std::string_view(kinds[i]) == "Object");
            }
            if (!fits) throw JavaException("java.lang.NoSuchMethodError: " + member + " does not take these arguments");
            auto answers = nativeAdsAnswers.find(call);
            if (answers == nativeAdsAnswers.end()) return {};
            // Copied so that the loop still walks a valid vector if nativeAdsAnswers is changed
            // while the messages go out.
            const auto replies = answers->second;
            for (const bridge::BridgeMessage& reply : replies) {
                std::string text = reply.text;
                // Fills {1} and {2} with the first two arguments: "{1}:{2}" with ("a", "b")
                // becomes "a:b". An argument that is not a string leaves its mark as it is. The
                // search resumes behind the inserted value, so a value that contains its own mark
                // does not make the loop run forever.
                for (size_t i = 0; i < args.size() && i < 2; ++i) {
                    const std::string* value = std::get_if<std::string>(&args[i]);
                    const std::string mark = "{" + std::to_string(i + 1) + "}";
                    for (size_t at = text.find(mark); value && at != std::string::npos; at = text.find(mark, at + value->size())) {
                        text.replace(at, mark.size(), *value);
                    }
                }
                bridge::sendMessage(reply.objectName, reply.method, text);
            }
            return {};
        };
    }

    // The key is taken from def->name before the move assignment empties the definition.
    for (auto* def : {&activityClass, &player, &build, &version, &clipboardHelper, &cutout, &startup, &nativeAds}) {
        javaClasses[def->name] = std::move(*def);
    }
}

}  // namespace platform
