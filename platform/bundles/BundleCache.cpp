/*
 * Keeps downloaded bundles on disk, one folder per file name and below it one per version hash.
 * Every address, name and hash is first reduced to a plain folder name, and an empty result makes
 * the operation stop before it touches the disk. Nothing but the root path is held in memory, so
 * each query reads the current state of the disk. File system errors come back as a result or
 * count as a miss.
 */
#include "platform/bundles/BundleCache.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/device/Files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A version counts as cached when a regular file of this name exists in its folder.
constexpr const char* kFileInVersion = "bundle";

// Other characters become '_': "UI Hud.ab" gives "UI_Hud.ab", or "ui_hud.ab" with lowerCase.
// Results longer than 200 bytes are cut.
std::string safeSegment(std::string_view s, bool lowerCase) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.')
            out.push_back(lowerCase ? static_cast<char>(std::tolower(u)) : c);
        else
            out.push_back('_');
    }
    if (out.find_first_not_of('.') == std::string::npos) return {};  // "", ".", "..", "..."
    if (out.size() > 200) out.resize(200);
    return out;
}

// The counterpart of "return {}", which means success because ok defaults to true.
BundleCacheResult failure(std::string text) { return {false, std::move(text)}; }

}  // namespace

BundleCache::BundleCache(std::string root) : m_root(std::move(root)) {}

std::string BundleCache::fileNameOf(std::string_view urlOrName) {
    std::string_view s = urlOrName;
    // The query goes first because it may contain slashes itself: "ui/hud?p=a/b" has to give
    // "hud", not "b". Trailing slashes go next, so "ui/hud/" gives "hud" as well.
    if (size_t cut = s.find_first_of("?#"); cut != std::string_view::npos) s = s.substr(0, cut);
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.remove_suffix(1);
    if (size_t slash = s.find_last_of("/\\"); slash != std::string_view::npos) s = s.substr(slash + 1);
    return safeSegment(s, false);
}

// "AB.12" gives "ab_12". A hash made only of dots is already empty after safeSegment and stays so.
std::string BundleCache::hashFolderOf(std::string_view hash) {
    std::string h = safeSegment(hash, true);
    // Dots are not part of any hash; dropping them keeps "a..b" from meaning anything special.
    for (char& c : h)
        if (c == '.') c = '_';
    return h;
}

// Callers must test for the empty result, since a path built from an empty part would name a
// different folder; remove would then delete too much.
std::string BundleCache::versionDir(std::string_view url, std::string_view hash) const {
    const std::string file = fileNameOf(url);
    const std::string version = hashFolderOf(hash);
    if (m_root.empty() || file.empty() || version.empty()) return {};
    return (fs::path(m_root) / file / version).string();
}

bool BundleCache::isVersionCached(std::string_view url, std::string_view hash) const {
    const std::string dir = versionDir(url, hash);
    if (dir.empty()) return false;
    std::error_code ec;
    // With an error code, is_regular_file does not throw; a failed query reads as not cached. The
    // content is not examined.
    return fs::is_regular_file(fs::path(dir) / kFileInVersion, ec);
}

std::optional<std::string> BundleCache::read(std::string_view url, std::string_view hash) const {
    const std::string dir = versionDir(url, hash);
    if (dir.empty()) return std::nullopt;
    // A folder or an unreadable file in the cache is a miss, never an exception.
    FileValue<std::string> read = Files::readAllBytes((fs::path(dir) / kFileInVersion).string());
    if (!read.ok) return std::nullopt;
    // The value is a member of a local, which a return statement would copy without the explicit
    // move.
    return std::move(read.value);
}

BundleCacheResult BundleCache::store(std::string_view url, std::string_view hash, std::string_view bytes) const {
    const std::string dir = versionDir(url, hash);
    if (dir.empty()) return failure("No cache location for '" + std::string(url) + "' version '" + std::string(hash) + "'");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return failure("Cannot create cache folder " + dir + ": " + ec.message());
    const fs::path target = fs::path(dir) / kFileInVersion;
    // Placed in the same folder as the target, so the rename stays within one file system.
    const fs::path temp = fs::path(dir) / (std::string(kFileInVersion) + ".partial");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Forces buffered bytes out, so that a write error such as a full disk shows in the stream
        // state before the rename.
        out.flush();
        if (!out) {
            // Closed first because Windows does not normally delete a file that is still open.
            out.close();
            fs::remove(temp, ec);
            return failure("Cannot write cache file " + target.string());
        }
    }
    // The stream was closed at the end of the block above. The rename replaces an older file of
    // the same version.
    fs::rename(temp, target, ec);
    if (ec) {
        // A separate code keeps the rename's own error for the message.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return failure("Cannot write cache file " + target.string() + ": " + ec.message());
    }
    return {};
}

BundleCacheResult BundleCache::remove(std::string_view url, std::string_view hash) const {
    const std::string dir = versionDir(url, hash);
    if (dir.empty()) return failure("No cache location for '" + std::string(url) + "'");
    std::error_code ec;
    // A folder that does not exist is no error for remove_all, so removing an uncached version
    // succeeds.
    fs::remove_all(dir, ec);
    if (ec) return failure("Cannot delete " + dir + ": " + ec.message());
    return {};
}

BundleCacheResult BundleCache::clearOtherCachedVersions(std::string_view fileName, std::string_view keepHash) const {
    const std::string file = fileNameOf(fileName);
    if (m_root.empty() || file.empty()) return failure("Invalid bundle file name '" + std::string(fileName) + "'");
    // When keepHash has no usable character this is empty and matches no folder, so every version
    // is deleted.
    const std::string keep = hashFolderOf(keepHash);
    const fs::path dir = fs::path(m_root) / file;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return {};
    std::string errors;
    // If listing fails, increment sets ec and the loop ends; the check after the loop reports it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string() == keep) continue;
        // Kept apart from ec so that one folder that cannot be deleted does not stop the others
        // from being cleared.
        std::error_code rm;
        fs::remove_all(it->path(), rm);
        if (rm) errors += (errors.empty() ? "" : "; ") + ("Cannot delete " + it->path().string() + ": " + rm.message());
    }
    if (ec) return failure("Cannot list " + dir.string() + ": " + ec.message());
    if (!errors.empty()) return failure(errors);
    return {};
}

BundleCacheResult BundleCache::clearAllCachedVersions(std::string_view fileName) const {
    const std::string file = fileNameOf(fileName);
    if (m_root.empty() || file.empty()) return failure("Invalid bundle file name '" + std::string(fileName) + "'");
    std::error_code ec;
    fs::remove_all(fs::path(m_root) / file, ec);
    if (ec) return failure("Cannot delete cached versions of " + file + ": " + ec.message());
    return {};
}

BundleCacheResult BundleCache::clearCache() const {
    if (m_root.empty()) return failure("No bundle cache folder");
    std::error_code ec;
    // This removes the root folder too; the next store creates it again.
    fs::remove_all(m_root, ec);
    if (ec) return failure("Cannot clear the bundle cache: " + ec.message());
    return {};
}

}  // namespace platform
