/*
 * Supplies the current device profile, either an installed one or a built-in default, and reads
 * profiles from JSON files. Loading starts from the default values, overlays the members the file
 * names, checks the result and only then returns it. It does not install the profile; the caller
 * does that with an object it keeps alive.
 */
#include "platform/device/DeviceProfile.h"

#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace platform {

namespace {

// Not owned: whoever installs a profile must install another or nullptr before destroying it.
DeviceProfile* g_installed = nullptr;

// One shared, mutable object created on first use, so changes made through current() last for the
// rest of the process.
DeviceProfile& builtIn() {
    static DeviceProfile profile;
    return profile;
}

// The first value no phone can have, or empty when the profile is usable.
std::string impossibleValue(const DeviceProfile& p) {
    if (p.screenWidth <= 0 || p.screenHeight <= 0) return "the screen size must be positive";
    // Written as a negated comparison so that NaN is rejected too: NaN > 0 is false, which makes
    // the condition true. The cutoutHeight check works the same way.
    if (!(p.dpi > 0.0f)) return "dpi must be positive";
    if (!(p.cutoutHeight >= 0.0f)) return "cutoutHeight must not be negative";
    int language = static_cast<int>(p.systemLanguage);
    // The enum can hold any int, so a number read from a file is checked against the declared
    // range: 42 (Unknown) passes, 43 does not.
    if (language < static_cast<int>(SystemLanguage::Afrikaans) || language > static_cast<int>(SystemLanguage::Unknown)) {
        return "systemLanguage " + std::to_string(language) + " is not a language number";
    }
    int reachability = static_cast<int>(p.internetReachability);
    if (reachability < 0 || reachability > 2) {
        return "internetReachability must be 0, 1 or 2, not " + std::to_string(reachability);
    }
    if (p.processorCount <= 0) return "processorCount must be positive";
    return {};
}

}  // namespace

DeviceProfile& DeviceProfile::current() { return g_installed ? *g_installed : builtIn(); }

void DeviceProfile::install(DeviceProfile* profile) { g_installed = profile; }

std::optional<DeviceProfile> DeviceProfile::loadFile(std::string_view path, std::string* error) {
    auto fail = [&](const std::string& text) -> std::optional<DeviceProfile> {
        if (error) *error = "Device profile '" + std::string(path) + "': " + text;
        return std::nullopt;
    };
    FileValue<std::string> text = Files::readAllText(path);
    if (!text.ok) return fail(text.error);
    std::string parseError;
    std::optional<json::Value> document = json::parse(text.value, &parseError);
    if (!document) return fail(parseError);
    if (!document->is_object()) return fail("the top level is not an object");

    // Stricter than the plain record rules: a profile is written by hand, so a member of the
    // wrong kind is reported instead of being skipped quietly.
    DeviceProfile profile;
    std::string badField;
    json::forEachField(profile, [&](std::string_view name, auto& member) {
        auto it = document->find(std::string(name));
        // Absent members keep their defaults, and after the first bad member the rest are skipped,
        // so the error names the first one in field table order.
        if (it == document->end() || !badField.empty()) return;
        if (!json::readInto(*it, member)) badField = std::string(name);
    });
    if (!badField.empty()) return fail("member '" + badField + "' has the wrong kind or is out of range");
    // Checks the merged profile, not just the file's members: a file with only "dpi": 0 fails on
    // dpi, while its screen size passes by default.
    if (std::string why = impossibleValue(profile); !why.empty()) return fail(why);

    // Runs the other way, from the file's members to the field table, to catch misspelled names
    // that the loop above cannot see.
    for (auto it = document->begin(); it != document->end(); ++it) {
        bool known = false;
        json::forEachField(profile, [&](std::string_view name, auto&) { known = known || name == it.key(); });
        if (!known) Log::warning("Device profile '" + std::string(path) + "': unknown member '" + it.key() + "' is ignored.");
    }
    return profile;
}

}  // namespace platform
