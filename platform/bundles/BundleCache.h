#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Outcome of a cache operation: ok, or the reason it failed.
struct BundleCacheResult {
    bool ok = true;
    std::string error;
};

// The versioned bundle cache on disk: <root>/<fileName>/<hash>/bundle, where the file name is
// the last segment of the bundle's address (or of its name) and the hash its version. Both are
// reduced to a safe folder name (letters, digits, '-', '_', '.'; never "." or ".."), so no address
// or hash can reach outside the root. Hashes compare case-insensitively.
class BundleCache {
public:
    explicit BundleCache(std::string root);

    const std::string& root() const { return m_root; }

    // The file name of an address or bundle name: its last path segment, without query or
    // fragment, made safe; "" when nothing usable is left.
    static std::string fileNameOf(std::string_view urlOrName);
    // The folder form of a hash; "" when it has no usable character.
    static std::string hashFolderOf(std::string_view hash);

    bool isVersionCached(std::string_view url, std::string_view hash) const;
    // The cached bytes of a version, if any.
    std::optional<std::string> read(std::string_view url, std::string_view hash) const;
    // Stores a version (written to a temporary file, then renamed, so a broken write never looks
    // cached).
    BundleCacheResult store(std::string_view url, std::string_view hash, std::string_view bytes) const;
    // Drops one cached version (e.g. a file that no longer reads as a bundle).
    BundleCacheResult remove(std::string_view url, std::string_view hash) const;

    BundleCacheResult clearOtherCachedVersions(std::string_view fileName, std::string_view keepHash) const;
    BundleCacheResult clearAllCachedVersions(std::string_view fileName) const;
    BundleCacheResult clearCache() const;

private:
    // "" when the file name or hash is unusable.
    std::string versionDir(std::string_view url, std::string_view hash) const;

    std::string m_root;
};

}  // namespace platform
