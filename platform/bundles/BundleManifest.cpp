/*
 * Turns manifest JSON into item records and back, and answers lookups by bundle name over the
 * items an instance holds. parseItems and toText are static and work on plain item lists, so a
 * manifest is built by parsing first and passing the result to the constructor. The hash and
 * dependency queries go through find, a linear scan in listing order, so the first of two items
 * with the same name wins.
 */
#include "platform/bundles/BundleManifest.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/json/Document.h"

namespace platform {

BundleManifest::BundleManifest(std::string name, std::vector<Item> items)
    : Object(std::move(name)), m_items(std::move(items)) {}

std::optional<std::vector<BundleManifest::Item>> BundleManifest::parseItems(std::string_view text,
                                                                             std::string* error) {
    auto failWith = [&](std::string why) -> std::optional<std::vector<Item>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    const std::optional<json::Value> parsed = json::parse(text, &why);
    if (!parsed) return failWith("manifest is not a JSON object (" + why + ")");
    if (!parsed->is_object()) return failWith("manifest is not a JSON object");
    const json::Value& doc = *parsed;
    auto list = doc.find("bundles");
    if (list == doc.end() || !list->is_array()) return failWith("manifest has no bundle list");
    std::vector<Item> items;
    for (const auto& b : *list) {
        // One entry without a string name rejects the whole manifest, while the other members are
        // optional: a hash that is missing or not a string stays empty, and dependencies that are
        // not strings are skipped.
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return failWith("manifest entry without a name");
        Item item;
        item.name = b["name"].get<std::string>();
        if (auto h = b.find("hash"); h != b.end() && h->is_string()) item.hash = h->get<std::string>();
        if (auto d = b.find("dependencies"); d != b.end() && d->is_array()) {
            for (const auto& dep : *d)
                if (dep.is_string()) item.dependencies.push_back(dep.get<std::string>());
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string BundleManifest::toText(const std::vector<Item>& items) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["bundles"] = nlohmann::ordered_json::array();
    for (const auto& item : items) {
        nlohmann::ordered_json b = nlohmann::ordered_json::object();
        b["name"] = item.name;
        b["hash"] = item.hash;
        b["dependencies"] = item.dependencies;
        doc["bundles"].push_back(std::move(b));
    }
    // Compact output with non-ASCII text left unescaped; the replace handler turns invalid UTF-8
    // into U+FFFD, where the default handler would throw.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The pointer refers into m_items, so it is good only while this manifest lives.
const BundleManifest::Item* BundleManifest::find(std::string_view bundle) const {
    for (const auto& item : m_items)
        if (item.name == bundle) return &item;
    return nullptr;
}

std::string BundleManifest::hashOf(std::string_view bundle) const {
    const Item* item = find(bundle);
    // A listed bundle with an empty hash gets the same answer as an unlisted one.
    return item && !item->hash.empty() ? item->hash : std::string(UnknownHash);
}

std::vector<std::string> BundleManifest::allBundles() const {
    std::vector<std::string> names;
    for (const auto& item : m_items) names.push_back(item.name);
    return names;
}

std::vector<std::string> BundleManifest::directDependencies(std::string_view bundle) const {
    const Item* item = find(bundle);
    return item ? item->dependencies : std::vector<std::string>{};
}

std::vector<std::string> BundleManifest::allDependencies(std::string_view bundle) const {
    std::vector<std::string> out;
    // Seeding the set with the start bundle keeps it out of the result even when a cycle leads
    // back to it. With A needing B and C, B needing D, and D needing A, the result is B, D, C.
    std::set<std::string, std::less<>> seen{std::string(bundle)};
    std::function<void(std::string_view)> walk = [&](std::string_view name) {
        for (const auto& dep : directDependencies(name)) {
            if (!seen.insert(dep).second) continue;
            out.push_back(dep);
            walk(dep);
        }
    };
    walk(bundle);
    return out;
}

}  // namespace platform
