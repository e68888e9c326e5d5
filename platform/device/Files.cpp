/*
 * File access that reports each outcome as a value: a failure carries a text built by describe
 * from the action, the path and the reason. Reading and writing go through POSIX descriptors,
 * while folder work and deletion use std::filesystem with error codes in place of exceptions. The
 * text functions are thin layers over the byte functions, so both share one read path and one
 * write path. A write goes to a temporary file that is synced and then renamed over the target.
 * The three folder paths live in one static object that setPaths fills, and the file operations
 * never consult it.
 */
#include "platform/device/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

struct Paths {
    std::string data;
    std::string cache;
    std::string readOnly;
};

// The static is built on the first call, so the getters work, with empty strings, even before
// setPaths has run.
Paths& paths() {
    static Paths p;
    return p;
}

// Puts the path in quotes between action and reason: "Cannot read", "a.txt" and "it is a folder"
// give "Cannot read 'a.txt': it is a folder".
std::string describe(std::string_view action, std::string_view path, std::string_view reason) {
    std::string text(action);
    text += " '";
    text += path;
    text += "': ";
    text += reason;
    return text;
}

// Call this right after the failing system call, because a later call may overwrite errno.
std::string errnoText() { return std::strerror(errno); }

// write may take fewer bytes than it was offered, so the loop goes on from where it stopped: of
// 100 bytes with 60 taken, the next call offers the last 40. On false, errno still holds the
// reason for the caller, and part of the bytes may already be in the file.
bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The path without a trailing separator, so "a/b/" and "a/b" name the same folder.
fs::path normalised(std::string_view path) {
    fs::path p = fs::path(path).lexically_normal();
    // "a/b/" has an empty file name after the last separator, and parent_path turns it into "a/b".
    // The root "/" has no relative part and stays as it is, which lets deleteDirectory recognise
    // it by its missing file name.
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

}  // namespace

void Files::setPaths(std::string dataDir, std::string cacheDir, std::string readOnlyDir) {
    // Assigns into the same object, so references handed out earlier by the getters stay valid and
    // show the new paths.
    paths() = Paths{std::move(dataDir), std::move(cacheDir), std::move(readOnlyDir)};
}

const std::string& Files::dataPath() { return paths().data; }
const std::string& Files::cachePath() { return paths().cache; }
const std::string& Files::readOnlyPath() { return paths().readOnly; }

bool Files::exists(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error code overload answers false when the path cannot be examined, for example for lack
    // of permission.
    return fs::exists(fs::path(path), ec);
}

FileValue<std::string> Files::readAllBytes(std::string_view path) {
    FileValue<std::string> result;
    // Drops whatever was read before the error, so a failed result never carries part of a file.
    auto fail = [&](std::string_view reason) {
        result.ok = false;
        result.error = describe("Cannot read", path, reason);
        result.value.clear();
        return result;
    };
    std::error_code ec;
    // Opening a folder for reading can succeed and fail only at the first read, so it is caught
    // here with a clearer reason. An error in ec is ignored, because open then reports why the
    // path cannot be used.
    if (fs::is_directory(fs::path(path), ec)) return fail("it is a folder");
    int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errnoText());
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero bytes means the end of the file; an empty file gets here at once and gives an ok
        // result with an empty value.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may change errno.
            std::string reason = errnoText();
            ::close(fd);
            return fail(reason);
        }
        result.value.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}

FileValue<std::string> Files::readAllText(std::string_view path) {
    FileValue<std::string> result = readAllBytes(path);
    // Removes one mark at the very start; a file that holds nothing else reads as empty text.
    if (result.ok && std::string_view(result.value).starts_with(Utf8Bom)) result.value.erase(0, Utf8Bom.size());
    return result;
}

FileResult Files::writeAllBytes(std::string_view path, std::string_view bytes) {
    auto fail = [&](std::string_view reason) { return FileResult::failure(describe("Cannot write", path, reason)); };
    fs::path target(path);
    // A path that ends in a separator, such as "a/b/", has no file name to write to.
    if (!target.has_filename()) return fail("no file name");
    std::error_code ec;
    if (fs::is_directory(target, ec)) return fail("it is a folder");
    fs::path folder = target.parent_path();
    // A bare name such as "save.txt" has an empty parent, which stands for the working folder.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return fail("the folder does not exist");

    // A hidden, unique temporary name in the same folder, so the rename cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    // For "/data/save.txt" in process 41 the first name is "/data/.save.txt.tmp-41-0". The process
    // id keeps processes apart, and the atomic counter keeps apart the threads and successive
    // calls within one.
    fs::path temp = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++));
    // O_EXCL makes open fail if the name already exists, so another file is never overwritten. The
    // mode applies to the new file, which takes the target's place, so permissions set on the old
    // file are not carried over.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errnoText());
    // The sync comes before the rename; otherwise a crash could leave the target's name on a file
    // whose bytes never reached the disk.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    std::string reason = written ? std::string() : errnoText();
    // close can report a late write error. It replaces the reason only if all went well so far, so
    // the first failure is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errnoText();
    }
    // rename swaps the file in as one step: a reader that opens the target sees the whole old
    // content or the whole new content.
    if (written && std::rename(temp.c_str(), target.c_str()) != 0) {
        written = false;
        reason = errnoText();
    }
    if (!written) {
        ::unlink(temp.c_str());
        return fail(reason);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return FileResult::success();
}

FileResult Files::writeAllText(std::string_view path, std::string_view text) { return writeAllBytes(path, text); }

FileResult Files::deleteFile(std::string_view path) {
    fs::path p(path);
    std::error_code ec;
    // symlink_status looks at a link itself, so a link is deleted rather than what it points to,
    // and a link with a missing target still counts as present.
    fs::file_status status = fs::symlink_status(p, ec);
    // Tested before ec, so a missing path succeeds whatever the error code says.
    if (status.type() == fs::file_type::not_found) return FileResult::success();
    if (ec) return FileResult::failure(describe("Cannot delete", path, ec.message()));
    if (status.type() == fs::file_type::directory) return FileResult::failure(describe("Cannot delete", path, "it is a folder"));
    // remove also returns false without an error when the file vanished after the check above, and
    // that counts as deleted.
    if (!fs::remove(p, ec) && ec) return FileResult::failure(describe("Cannot delete", path, ec.message()));
    return FileResult::success();
}

FileResult Files::createDirectory(std::string_view path) {
    if (path.empty()) return FileResult::failure(describe("Cannot create folder", path, "empty path"));
    fs::path p(path);
    std::error_code ec;
    fs::create_directories(p, ec);
    std::error_code checkError;
    // The state of the path decides, not the result of create_directories. The separate error code
    // keeps ec intact for the message below.
    if (fs::is_directory(p, checkError)) return FileResult::success();
    return FileResult::failure(describe("Cannot create folder", path, ec ? ec.message() : "a file is in the way"));
}

FileResult Files::deleteDirectory(std::string_view path) {
    auto fail = [&](std::string_view reason) { return FileResult::failure(describe("Cannot delete folder", path, reason)); };
    fs::path p = normalised(path);
    // Normalising comes first so that disguised forms are caught too: "a/.." becomes "." and is
    // refused, as are "/" and "..".
    if (path.empty() || p.empty() || !p.has_filename() || p.filename() == "." || p.filename() == "..") {
        return fail("refusing to delete this path");
    }
    std::error_code ec;
    fs::file_status status = fs::symlink_status(p, ec);
    if (status.type() == fs::file_type::not_found) return FileResult::success();
    if (ec) return fail(ec.message());
    // A link to a folder has the type of a link, so it is refused and the folder behind it is left
    // alone.
    if (status.type() != fs::file_type::directory) return fail("it is not a folder");
    // An error can stop this partway, so after a failure some of the contents may already be gone.
    fs::remove_all(p, ec);
    if (ec) return fail(ec.message());
    return FileResult::success();
}

FileValue<std::vector<std::string>> Files::listFiles(std::string_view path) {
    FileValue<std::vector<std::string>> result;
    std::error_code ec;
    fs::directory_iterator it(fs::path(path), ec);
    if (ec) {
        result.ok = false;
        result.error = describe("Cannot list", path, ec.message());
        return result;
    }
    // On an error increment sets ec and turns the iterator into the end, so the loop stops and the
    // check below tells a failure from a finished listing.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        std::error_code typeError;
        // The check follows links, so a link to a regular file is listed. An entry whose type
        // cannot be read is left out without failing the whole call.
        if (it->is_regular_file(typeError)) result.value.push_back(it->path().string());
    }
    if (ec) {
        result.ok = false;
        result.error = describe("Cannot list", path, ec.message());
        result.value.clear();
        return result;
    }
    // Directory order is unspecified; sorting by byte value makes the result repeatable.
    std::sort(result.value.begin(), result.value.end());
    return result;
}

}  // namespace platform
