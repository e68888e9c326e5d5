/*
 * Holds the process's one settings record and fills it from JSON. loadFrom() starts from
 * defaults(), lets parse() overlay what the file gives, and stores the result through set(), which
 * enforces the layer and sorting-layer rules. Readers get the record through current(), which
 * works before a load because the record starts as the defaults.
 */
#include "platform/scene/ProjectSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/scene/Layers.h"

namespace platform {

namespace {

ProjectSettingsData& state() {
    static ProjectSettingsData data = ProjectSettings::defaults();
    return data;
}

}  // namespace

ProjectSettingsData ProjectSettings::defaults() {
    ProjectSettingsData d;
    d.layers.assign(Layers::kCount, std::string());
    d.layers[0] = "Default";
    d.layers[1] = "TransparentFX";
    d.layers[2] = "Ignore Raycast";
    d.layers[4] = "Water";
    d.layers[5] = "UI";
    d.sortingLayers = {"Default"};
    d.targetFrameRate = 30;
    return d;
}

const ProjectSettingsData& ProjectSettings::current() { return state(); }

// Values arriving here may break the record's rules, so layers are cut or padded to Layers::kCount
// and an empty sorting list gets "Default".
void ProjectSettings::set(ProjectSettingsData data) {
    data.layers.resize(Layers::kCount);
    if (data.sortingLayers.empty()) data.sortingLayers.push_back("Default");
    state() = std::move(data);
}

// Builds into a local copy, so out is untouched when this returns false.
bool ProjectSettings::parse(const std::string& text, ProjectSettingsData& out, std::string* error) {
    std::string why;
    const std::optional<json::Value> parsed = json::parse(text, &why);
    if (!parsed || !parsed->is_object()) {
        if (error) *error = "project settings are not a JSON object" + (parsed ? std::string() : " (" + why + ")");
        return false;
    }
    const json::Value& doc = *parsed;
    ProjectSettingsData d = defaults();
    auto layers = doc.find("layers");
    if (layers != doc.end() && layers->is_array()) {
        // A layers array replaces the built-in names as a whole: ["Default"] alone leaves layers
        // 1, 2, 4 and 5 unnamed, and a non-string entry leaves its slot empty.
        d.layers.assign(Layers::kCount, std::string());
        for (size_t i = 0; i < layers->size() && i < size_t(Layers::kCount); ++i) {
            if ((*layers)[i].is_string()) d.layers[i] = (*layers)[i].get<std::string>();
        }
    }
    auto sorting = doc.find("sortingLayers");
    if (sorting != doc.end() && sorting->is_array()) {
        d.sortingLayers.clear();
        for (const auto& s : *sorting) {
            if (s.is_string()) d.sortingLayers.push_back(s.get<std::string>());
        }
        if (d.sortingLayers.empty()) d.sortingLayers.push_back("Default");
    }
    auto rate = doc.find("targetFrameRate");
    // Only a JSON integer counts: 60 is taken, while 60.5 or "60" leaves 30.
    if (rate != doc.end() && rate->is_number_integer()) d.targetFrameRate = rate->get<int>();
    out = std::move(d);
    return true;
}

void ProjectSettings::loadFrom(const std::string& readOnlyDir) {
    ProjectSettingsData data = defaults();
    std::string path = readOnlyDir + "/project_settings.json";
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string error;
        if (!parse(buffer.str(), data, &error)) {
            Log::error("Failed to read " + path + ": " + error);
            data = defaults();
        }
    }
    set(data);
    // set() only stores the rate; this hands it to Application.
    Application::setTargetFrameRate(current().targetFrameRate);
}

}  // namespace platform
