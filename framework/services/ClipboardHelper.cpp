/*
 * Hands a text to the app's Java clipboard helper through the bridge, passing the player's current
 * activity along.
 */
#include "framework/services/ClipboardHelper.h"

#include <string>

#include "framework/services/GameDebug.h"
#include "platform/services/Bridge.h"
#include "platform/services/JavaClass.h"
#include "platform/services/JavaException.h"
#include "platform/services/JavaObject.h"

namespace tovanest {

void ClipboardHelper::Copy(std::string_view text) {
    namespace bridge = platform::bridge;
    // Covers the lookups as well as the call; only a JavaException is caught and logged here.
    try {
        bridge::JavaObject helper(bridge::kClipboardHelperClass);
        bridge::JavaClass player(bridge::kPlayerClass);
        bridge::JavaObject activity = player.getStatic<bridge::JavaObject>("currentActivity");
        if (activity.isNull()) return;
        // The view need not end in a null character, so an owned string is passed.
        helper.call("copyTextToClipboard", activity, std::string(text));
    } catch (const bridge::JavaException& e) {
        GameDebug::LogError("ClipboardHelper", std::string("Copy failed: ") + e.what());
    }
}

}  // namespace tovanest
