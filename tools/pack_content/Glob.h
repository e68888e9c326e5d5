#pragma once

#include <regex>
#include <string>
#include <string_view>

namespace platform::pack {

// A path pattern over '/'-separated relative paths: "*" matches within one folder, "?" one
// character but '/', "**" any run of folders ("ui/**" everything below ui/, "a/**/b.png" also
// a/b.png). Everything else matches itself.
class Glob {
public:
    explicit Glob(std::string_view pattern);

    bool matches(std::string_view path) const;
    const std::string& pattern() const { return m_pattern; }

private:
    std::string m_pattern;
    std::regex m_regex;
};

}  // namespace platform::pack
