#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The entries of a file and the assets to write carry JSON meta; BundleEntry.h defines them.
struct BundleEntry;

// The bundle container:
//   "PLTBNDL1", u32 little-endian N, N bytes of index JSON
//   {"name":..,"assets":[{"path","kind","offset","size","meta"}...]}, then the payloads.
// Reading checks every offset against the file, so a parsed file never reads out of bounds.
class BundleFile {
public:
    static constexpr std::string_view Magic = "PLTBNDL1";

    // An asset to write: payload bytes plus index facts (defined in BundleEntry.h).
    struct Asset;

    BundleFile();
    BundleFile(const BundleFile&);
    BundleFile(BundleFile&&) noexcept;
    BundleFile& operator=(const BundleFile&);
    BundleFile& operator=(BundleFile&&) noexcept;
    ~BundleFile();

    // Parses a whole file; nullopt and *error set when it is not a well-formed bundle.
    static std::optional<BundleFile> parse(std::string bytes, std::string* error = nullptr);
    // The file bytes for a bundle; payloads in the given order, nothing time- or host-dependent.
    static std::string write(const std::string& name, const std::vector<Asset>& assets);

    const std::string& name() const { return m_name; }
    const std::vector<BundleEntry>& entries() const { return m_entries; }
    std::string_view payload(const BundleEntry& entry) const;
    size_t fileSize() const { return m_bytes.size(); }
    // The whole file as it was read (for checking it against its manifest hash).
    std::string_view bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    size_t m_payloadStart = 0;
    std::string m_name;
    std::vector<BundleEntry> m_entries;
};

}  // namespace platform
