#pragma once

#include <string>
#include <vector>

namespace platform {

// <readOnlyDir>/project_settings.json:
//   {"layers":["Default","TransparentFX","Ignore Raycast","","Water","UI",...],
//    "sortingLayers":["Default",...],"targetFrameRate":30}
// Each runtime's scene graph loads it at start-up and sets Application's target frame rate.
// Without a file the engine's built-in layers and 30 frames per second apply.
struct ProjectSettingsData {
    std::vector<std::string> layers;         // always 32 entries ("" for unnamed)
    std::vector<std::string> sortingLayers;  // at least "Default"
    int targetFrameRate = 30;
};

class ProjectSettings {
public:
    static const ProjectSettingsData& current();
    // Reads <readOnlyDir>/project_settings.json (a missing file gives the defaults, a broken
    // one logs an error and gives the defaults) and applies the target frame rate.
    static void loadFrom(const std::string& readOnlyDir);
    // Parses settings text; false (and *error) when it is not a JSON object. Bad members keep
    // their defaults.
    static bool parse(const std::string& text, ProjectSettingsData& out, std::string* error = nullptr);
    static void set(ProjectSettingsData data);
    static ProjectSettingsData defaults();
};

}  // namespace platform
