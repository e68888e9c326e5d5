#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/animation/AgileDB.h"

namespace tovanest {

// The loading side of the UI animation database: reads the seven tables "TweenerPos",
// "TweenerScale", "TweenerRotate", "TweenerAlpha", "TweenerColor", "WindowSchema" and "Agile",
// each {"values": [...]}, and joins the channel records to the steps by name. A missing or
// unreadable table counts as empty (logged).
class AgileDBRuntime : public AgileDB {
public:
    // The text of a named asset, or nullopt when there is none.
    using AssetReader = std::function<std::optional<std::string>(std::string_view assetName)>;

    // Installs the database from the content bundles' text assets, unless one is installed.
    static void Load();
    // The same with another source of the tables (packaged files, tools, tests).
    static void Load(const AssetReader& reader);
    // A database built from the tables, not installed as the instance.
    static std::unique_ptr<AgileDBRuntime> Build(const AssetReader& reader);
    // Drops the installed database so that the next Load reads again (tools and tests only; the
    // game loads once per process).
    static void Clear();

private:
    AgileDBRuntime() = default;
};

}  // namespace tovanest
