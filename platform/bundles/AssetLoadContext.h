#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class Bundle;
struct BundleEntry;  // BundleEntry.h

// What an asset loader gets for one index entry of a bundle.
struct AssetLoadContext {
    Bundle& bundle;            // the bundle being read (its other assets can be loaded through it)
    const BundleEntry& entry;  // path, kind, meta
    std::string_view payload;  // the entry's bytes
    std::string name;          // the asset's name: the file name without folders and extension
};

// Turns one entry into its objects, the main one first (a sprite entry may also yield its
// texture). An empty result means the entry could not be read; the loader logs why.
using AssetFactory = std::function<std::vector<std::unique_ptr<Object>>(const AssetLoadContext&)>;

}  // namespace platform
