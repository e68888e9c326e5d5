/*
 * Keeps the install's secrets in one map for the whole process and mirrors it to a JSON file. A
 * lookup or change takes the cache's lock, makes sure the map belongs to the current path, then
 * works on the map. A change also rewrites the whole file. The helpers ending in Locked expect the
 * caller to hold that lock already.
 */
#include "platform/prefs/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"

namespace platform {

namespace {

struct Cache {
    std::mutex lock;
    // Unset means nothing was read yet, which differs from having loaded for an empty path. That
    // difference keeps memory-only values alive between calls.
    std::optional<std::string> loadedFor;  // the path the values were read from
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;
};

Cache& cache() {
    static Cache c;
    return c;
}

void loadLocked(Cache& c) {
    const std::string file = SecretStore::path();
    if (c.loadedFor && *c.loadedFor == file) return;
    c.values.clear();
    // Recorded before the file is read, so a missing or unreadable file is not tried again on each
    // call, only after reload() or a change of path.
    c.loadedFor = file;
    if (file.empty() || !Files::exists(file)) return;
    auto text = Files::readAllText(file);
    auto parsed = text ? json::parse(text.value) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        Log::error("the secret store " + file + " cannot be read; it reads as empty");
        return;
    }
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        if (it->is_string()) c.values[it.key()] = it->get<std::string>();
    }
}

bool writeLocked(const Cache& c) {
    const std::string file = SecretStore::path();
    // Memory-only use counts as a successful write.
    if (file.empty()) return true;
    json::Value doc = json::Value::object();
    for (const auto& [k, v] : c.values) doc[k] = v;
    const std::string bytes = json::dumpCompact(doc);
    // The temporary file sits in the same folder, so the rename replaces the old file in one step
    // and a failed write leaves that one intact.
    const std::string temp = file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::error("the secret store " + temp + " cannot be opened: " + std::strerror(errno));
        return false;
    }
    // The mode given to open() applies only to a file it creates; a leftover temporary file would
    // keep its old mode.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    size_t done = 0;
    // write() may take fewer bytes than asked, so each round continues at `done`; an interrupted
    // call is repeated.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so the final name does not come to stand for bytes still
    // unwritten.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        Log::error("the secret store " + file + " cannot be written: " + std::strerror(errno));
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace

std::string SecretStore::path() {
    const std::string& dir = Files::dataPath();
    return dir.empty() ? std::string() : dir + "/" + FileName;
}

bool SecretStore::has(std::string_view key) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    loadLocked(c);
    return c.values.find(key) != c.values.end();
}

std::string SecretStore::get(std::string_view key) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    loadLocked(c);
    auto it = c.values.find(key);
    // A missing key and a stored empty value read the same here; has() tells them apart.
    return it == c.values.end() ? std::string() : it->second;
}

bool SecretStore::set(std::string_view key, std::string_view value) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    loadLocked(c);
    c.values[std::string(key)] = std::string(value);
    return writeLocked(c);
}

void SecretStore::remove(std::string_view key) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    loadLocked(c);
    auto it = c.values.find(key);
    if (it == c.values.end()) return;
    c.values.erase(it);
    writeLocked(c);
}

void SecretStore::reload() {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    c.loadedFor.reset();
    c.values.clear();
}

std::string SecretStore::newSecret() {
    unsigned char bytes[16] = {};
    bool filled = false;
    if (std::FILE* f = std::fopen("/dev/urandom", "rb")) {
        filled = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
        std::fclose(f);
    }
    // A short read counts as a failure too, and all 16 bytes are then drawn again.
    if (!filled) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xA7 becomes "a7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace platform
