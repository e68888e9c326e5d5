// Every object reference in a shipped template ("ref": a path below the template's root, with an
// optional component) names an object of that template that carries the component. A broken one
// only logs a warning when the template is made and leaves the field empty, so a button without
// its graphic or a window without its label would go unnoticed until someone looks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The object at a slash-separated path below `root` ("." or "" is the root itself).
const Json* FindNode(const Json& root, std::string path) {
    if (path.empty() || path == ".") return &root;
    if (path.rfind("./", 0) == 0) path = path.substr(2);
    const Json* node = &root;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const Json* next = nullptr;
        auto children = node->find("children");
        if (children == node->end() || !children->is_array()) return nullptr;
        for (const Json& child : *children) {
            if (child.is_object() && child.value("name", "") == name) {
                next = &child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

bool HasComponent(const Json& node, const std::string& type) {
    if (type == "Transform" || type == "RectTransform") return true;
    auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return false;
    for (const Json& c : *components) {
        if (c.is_object() && c.value("type", "") == type) return true;
    }
    return false;
}

// Walks every value of the template and reports the references that do not resolve.
void CheckRefs(const Json& root, const Json& value, const std::string& file, std::vector<std::string>& broken) {
    if (value.is_object()) {
        auto ref = value.find("ref");
        if (ref != value.end() && ref->is_string() && value.find("asset") == value.end()) {
            const Json* node = FindNode(root, ref->get<std::string>());
            const std::string component = value.contains("component") && value["component"].is_string()
                                              ? value["component"].get<std::string>()
                                              : std::string();
            if (!node) {
                broken.push_back(file + ": no object \"" + ref->get<std::string>() + "\"");
            } else if (!component.empty() && !HasComponent(*node, component)) {
                broken.push_back(file + ": \"" + ref->get<std::string>() + "\" has no " + component);
            }
        }
        for (const auto& [key, member] : value.items()) CheckRefs(root, member, file, broken);
    } else if (value.is_array()) {
        for (const Json& member : value) CheckRefs(root, member, file, broken);
    }
}

TEST(ShippedTemplates, EveryObjectReferenceNamesAnObjectOfItsTemplate) {
    const fs::path assets = fs::path(TOVANEST_SOURCE_DIR) / "assets";
    std::vector<std::string> broken;
    int templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.size() < 14 || name.substr(name.size() - 14) != ".template.json") continue;
        std::ifstream in(entry.path());
        const Json doc = Json::parse(in, nullptr, false);
        const std::string file = fs::relative(entry.path(), assets).string();
        if (doc.is_discarded()) {
            broken.push_back(file + ": not JSON");
            continue;
        }
        ++templates;
        CheckRefs(doc, doc, file, broken);
    }
    EXPECT_GT(templates, 0);
    std::string listing;
    for (const std::string& line : broken) listing += line + "\n";
    EXPECT_TRUE(broken.empty()) << listing;
}

}  // namespace
