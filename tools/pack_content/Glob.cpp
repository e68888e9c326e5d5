/*
 * Turns a path pattern into an ECMAScript regex once, at construction, and tests each path against
 * it as a whole, so a pattern that fits only part of a path does not match.
 */
#include "tools/pack_content/Glob.h"

namespace platform::pack {

namespace {
std::string toRegex(std::string_view p) {
    std::string out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '*') {
            if (i + 1 < p.size() && p[i + 1] == '*') {
                ++i;
                if (i + 1 < p.size() && p[i + 1] == '/') {
                    ++i;
                    out += "(?:.*/)?";
                } else {
                    out += ".*";
                }
            } else {
                out += "[^/]*";
            }
        } else if (c == '?') {
            out += "[^/]";
        } else if (std::string_view("\\^$.|+()[]{}").find(c) != std::string_view::npos) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

Glob::Glob(std::string_view pattern) : m_pattern(pattern), m_regex(toRegex(pattern), std::regex::ECMAScript) {}

bool Glob::matches(std::string_view path) const {
    return std::regex_match(path.begin(), path.end(), m_regex);
}

}  // namespace platform::pack
