#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bundles/AssetLoadContext.h"
#include "platform/bundles/DataAsset.h"
#include "platform/json/ValueFwd.h"

namespace platform {

// The process-wide table of asset loaders by entry kind, and of data record types by name.
// Built in: text, bytes, data, template, image, manifest; until the presentation layer registers
// its own loaders, sprite and texture entries read as images and atlas entries as text.
// Registering a kind again replaces its loader.
class AssetKinds {
public:
    // Reads the JSON value of a data entry into a new asset; nullptr and *error set on failure.
    using DataFactory = std::function<std::unique_ptr<DataAsset>(const nlohmann::ordered_json& value, std::string* error)>;

    static void registerKind(std::string kind, AssetFactory factory);
    static const AssetFactory* find(std::string_view kind);

    static void registerDataType(std::string typeName, DataFactory factory);
    static const DataFactory* findDataType(std::string_view typeName);
};

}  // namespace platform
