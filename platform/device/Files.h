#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The outcome of a file operation: ok, or an error text that names the path and the reason.
struct FileResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
    static FileResult success() { return {}; }
    static FileResult failure(std::string error) { return {false, std::move(error)}; }
};

// A file operation that also gives a value (default-constructed when it failed).
template <class T>
struct FileValue {
    bool ok = true;
    std::string error;
    T value{};

    explicit operator bool() const { return ok; }
};

// The app's folders and plain file access. No function throws: each answers ok or an error text.
// Paths are used as given (absolute, or relative to the working folder); build them from the
// folder getters, e.g. Files::dataPath() + "/WebRender/". Text is UTF-8 and written without a BOM.
class Files {
public:
    // The runtime sets these: the persistent data folder (a temporary folder in tests), the cache
    // folder and the read-only packed content. Empty until set.
    static void setPaths(std::string dataDir, std::string cacheDir, std::string readOnlyDir);
    static const std::string& dataPath();
    static const std::string& cachePath();
    static const std::string& readOnlyPath();

    // A file or a folder.
    static bool exists(std::string_view path);

    static FileValue<std::string> readAllBytes(std::string_view path);
    // As readAllBytes, without a leading UTF-8 byte-order mark if the file has one.
    static FileValue<std::string> readAllText(std::string_view path);

    // Writes a temporary file beside the target, syncs it and renames it over the target, so the
    // old file stays whole when anything fails. The folder must exist.
    static FileResult writeAllBytes(std::string_view path, std::string_view bytes);
    static FileResult writeAllText(std::string_view path, std::string_view text);

    // A missing file or folder is already deleted: ok.
    static FileResult deleteFile(std::string_view path);
    // Creates the folder and any missing parents; an existing folder is ok.
    static FileResult createDirectory(std::string_view path);
    // Deletes the folder with everything in it. Refuses an empty path and the file-system root.
    static FileResult deleteDirectory(std::string_view path);
    // The files (not folders) directly in the folder, as full paths, sorted.
    static FileValue<std::vector<std::string>> listFiles(std::string_view path);
};

}  // namespace platform
