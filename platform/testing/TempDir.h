#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// A fresh, empty folder "<prefix>-XXXXXX" under the system temporary folder, removed with all it
// holds when the TempDir goes away. Header-only, so tests of the lower libraries can use it
// without linking the test host.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "tovanest-test") {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        const std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("Cannot create a temporary folder under " + base.string());
        m_path = buffer.data();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes bytes to the file at `relative` inside the folder (creating its folders) and returns
    // the file's full path.
    std::string write(const std::string& relative, std::string_view bytes) const {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace platform
