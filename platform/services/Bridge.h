#pragma once

#include <string>
#include <vector>

#include "platform/services/JavaClassDefinition.h"
#include "platform/services/JavaObject.h"

namespace platform::bridge {

// The classes of the phone's side the game reaches, stood in for by the bridge:
//  - kPlayerClass: the engine's player class; static "currentActivity" (null after
//    setActivityAvailable(false));
//  - "android.os.Build" (MODEL, BRAND, PRODUCT) and "android.os.Build$VERSION" (SDK_INT), from
//    the device profile;
//  - "com.game.ClipboardHelper": copyTextToClipboard(activity, text) sets Clipboard::text;
//  - kCutoutClass: static Init(activity) and GetFringeSize() (the profile's cut-out height);
//  - kStartupClass: static TryHackActivityThread();
//  - kNativeAdsClass: the native ad library's static calls (Init, loads, shows, hides, consent,
//    pause and resume); each answers with the messages scripted for it (answerNativeAds).
inline constexpr const char* kPlayerClass = "com.tovanest.platform.GamePlayer";
inline constexpr const char* kActivityClass = "com.tovanest.platform.GameActivity";
inline constexpr const char* kBuildClass = "android.os.Build";
inline constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
inline constexpr const char* kClipboardHelperClass = "com.game.ClipboardHelper";
inline constexpr const char* kCutoutClass = "com.tovanest.app.DisplayCutout";
inline constexpr const char* kStartupClass = "com.tovanest.app.StartupWorkaround";
inline constexpr const char* kNativeAdsClass = "com.quillora.ads.QuilloraAdsManager";

// One call through the bridge. kind: "new", "getStatic", "callStatic", "call" or "get".
struct JavaCall {
    std::string kind;
    std::string className;
    std::string member;  // empty for "new"
    JavaArgs args;

    // "callStatic com.tovanest.app.DisplayCutout.Init(<com.tovanest.platform.GameActivity>)",
    // "new com.game.ClipboardHelper()".
    std::string text() const;
};

// Adds or replaces a stand-in class for the current runtime.
void registerClass(JavaClassDefinition definition);
bool hasClass(const std::string& name);

// Every call so far (failed ones included), in call order.
const std::vector<JavaCall>& calls();
std::vector<std::string> callTexts();
void clearCalls();

// Whether the player class has a current activity (true until a test says otherwise).
void setActivityAvailable(bool available);

// A message the native ad library's stand-in sends back: to the object, its method, the text.
// In the text "{1}" and "{2}" stand for the call's first and second text argument.
struct BridgeMessage {
    std::string objectName;
    std::string method;
    std::string text;
};
// Every later call of the native ad library's static `call` sends these messages back, in order
// (each through sendMessage). A second answer for the same call replaces the first.
void answerNativeAds(const std::string& call, std::vector<BridgeMessage> replies);
void clearNativeAdsAnswers();

// From any thread: in the next main-thread-queue phase, every BridgeMessageReceiver on the
// active object of that name (or path) gets onBridgeMessage(method, text). An unknown object,
// or one without a receiver, logs a warning.
void sendMessage(const std::string& objectName, const std::string& method, const std::string& text);

}  // namespace platform::bridge
