/*
 * Keeps the developer switches in a component reached through Instance and fills them from a JSON
 * file in developer builds. The constructor also registers two callbacks that read AutoTest on
 * each call, so a value loaded later by LoadDeveloperFile takes effect without registering again.
 */
#include "home/DebugSwitch.h"

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Runtime.h"
#include "play/AutoTestRun.h"

namespace tovanest {

namespace {

// Parsing goes into this temporary first, so a file that fails to parse leaves the live switches
// untouched. A new switch needs a member, an entry in jsonFields and a copy in LoadDeveloperFile.
struct DeveloperFile {
    bool AutoPass = false;
    bool AutoTest = false;
    bool AutoLose = false;
    int debugLT = 0;
    bool CloseLog = false;
    bool PiggyUserB = false;
    bool IsDebugDouble = false;
    int OpenEndless = 0;
    bool ShowThinkAnalyticsLog = false;
    std::vector<int> TakePicture;
    std::vector<std::string> PanelPresses;
    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(AutoPass),    PJ_FIELD(AutoTest),      PJ_FIELD(AutoLose),
                               PJ_FIELD(debugLT),     PJ_FIELD(CloseLog),      PJ_FIELD(PiggyUserB),
                               PJ_FIELD(IsDebugDouble), PJ_FIELD(OpenEndless), PJ_FIELD(ShowThinkAnalyticsLog),
                               PJ_FIELD(TakePicture),   PJ_FIELD(PanelPresses)};
};

}  // namespace

platform::Ref<DebugSwitch> DebugSwitch::Instance;

DebugSwitch::DebugSwitch() {
    // The first component keeps the place; a later one does not replace it while it is alive.
    if (Instance == nullptr) Instance = platform::Ref<DebugSwitch>(this);
    // The level's windows go on by themselves during an automated test run.
    AutoTestRun::on = [] { return Instance != nullptr && Instance->AutoTest; };
    // The feature switches read as off during an automated test run.
    ModuleSwitch::SetAutoTestSource([] {
        const DebugSwitch* debug = Instance.get();
        return debug != nullptr && debug->AutoTest;
    });
}

void DebugSwitch::LoadDeveloperFile() {
    // Other builds never look at the file. A missing directory or file is no error either: the
    // switches keep their values and nothing is logged.
    if (!App::DeveloperBuild()) return;
    const std::string dataDir = platform::Runtime::current().options().dataDir;
    if (dataDir.empty()) return;
    const std::string path = dataDir + "/" + FileName;
    if (!platform::Files::exists(path)) return;
    auto text = platform::Files::readAllText(path);
    // Holds the read error, or starts empty and is passed to the parser, so one message below
    // covers both failures.
    std::string error = text ? std::string() : text.error;
    std::optional<DeveloperFile> file;
    if (text) file = platform::json::fromJson<DeveloperFile>(text.value, &error);
    if (!file) {
        GameDebug::LogError("DebugSwitch", path + " cannot be read: " + error);
        return;
    }
    AutoPass = file->AutoPass;
    AutoTest = file->AutoTest;
    AutoLose = file->AutoLose;
    debugLT = file->debugLT;
    CloseLog = file->CloseLog;
    PiggyUserB = file->PiggyUserB;
    IsDebugDouble = file->IsDebugDouble;
    OpenEndless = file->OpenEndless;
    ShowThinkAnalyticsLog = file->ShowThinkAnalyticsLog;
    PanelPresses = file->PanelPresses;
    // Cleared first so a list of the wrong length leaves no earlier range behind: [3, 8] is taken,
    // [3] is logged and ignored, and an empty list is accepted silently.
    TakePicture.clear();
    if (file->TakePicture.size() == 2) {
        TakePicture = file->TakePicture;
    } else if (!file->TakePicture.empty()) {
        GameDebug::LogError("DebugSwitch", path + ": TakePicture needs [first stage, last stage]");
    }
    platform::Log::info("DebugSwitch: " + std::string(FileName) + " AutoPass:" + (AutoPass ? "true" : "false") +
                        " AutoTest:" + (AutoTest ? "true" : "false") + " AutoLose:" + (AutoLose ? "true" : "false"));
}

void DebugSwitch::registerType() { platform::ComponentRegistry::registerComponent<DebugSwitch>("DebugSwitch"); }

}  // namespace tovanest
