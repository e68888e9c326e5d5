#pragma once

#include <cstdint>
#include <string>

#include "platform/bundles/BundleFile.h"
#include "platform/json/Value.h"

namespace platform {

// One asset of a bundle file: where its payload lies (relative to the start of the payload area)
// and how to read it.
struct BundleEntry {
    std::string path;  // lower case, with folders and extension ("ui/hud/icon_coin.png")
    std::string kind;  // text, bytes, data, template, image, manifest, sprite, ...
    uint64_t offset = 0;
    uint64_t size = 0;
    nlohmann::ordered_json meta = nlohmann::ordered_json::object();
};

// An asset to write: payload bytes plus index facts.
struct BundleFile::Asset {
    std::string path;
    std::string kind;
    std::string payload;
    nlohmann::ordered_json meta = nlohmann::ordered_json::object();
};

}  // namespace platform
