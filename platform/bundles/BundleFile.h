#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The bundle container:
//   "PLTBNDL1", u32 little-endian N, N bytes of index JSON
//   {"name":..,"assets":[{"path","kind","offset","size","meta"}...]}, then the payloads.
// Reading checks every offset against the file, so a parsed file never reads out of bounds.
class BundleFile {
public:
    static constexpr std::string_view Magic = "PLTBNDL1";

    // An asset to write: payload bytes plus index facts.
    struct Asset {
        std::string path;
        std::string kind;
        std::string payload;
        nlohmann::ordered_json meta = nlohmann::ordered_json::object();
    };

    // Parses a whole file; nullopt and *error set when it is not a well-formed bundle.
    static std::optional<BundleFile> parse(std::string bytes, std::string* error = nullptr);
    // The file bytes for a bundle; payloads in the given order, nothing time- or host-dependent.
    static std::string write(const std::string& name, const std::vector<Asset>& assets);

    const std::string& name() const { return m_name; }
    const std::vector<BundleEntry>& entries() const { return m_entries; }
    std::string_view payload(const BundleEntry& entry) const;
    size_t fileSize() const { return m_bytes.size(); }

private:
    std::string m_bytes;
    size_t m_payloadStart = 0;
    std::string m_name;
    std::vector<BundleEntry> m_entries;
};

}  // namespace platform
