/*
 * Finds a backend's base URL for a site code in two steps: kSites maps the code to an entry name
 * for the server kind, and that kind's table maps the name to a URL. ParseList builds such a table
 * from text and lower-cases its keys, as Find does with the site code, so letter case never
 * decides a match.
 */
#include "cloud/CloudServerUrls.h"

#include <array>
#include <utility>

namespace tovanest {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Which table entry serves a site code on each kind; a site that is not listed has none.
struct SiteRow {
    std::string_view site;
    std::string_view kii;
    std::string_view quillora;
};
// Site and entry names must be lower case to match. An empty entry means the site has no server of
// that kind.
constexpr std::array<SiteRow, 7> kSites{{
    {"cn", "cn", "cn"},
    {"cn3", "cn3", "cn"},
    {"us", "us", "us"},
    {"jp", "jp", "us"},
    {"sg", "sg", "us"},
    {"bj", "", "bj"},
    {"us_varro", "", "us_varro"},
}};

}  // namespace

std::string CloudServerUrls::Find(std::string_view site, CloudServerType kind) const {
    const std::string code = Lower(site);
    for (const SiteRow& row : kSites) {
        if (row.site != code) continue;
        // On Quillora "JP" becomes "jp" and uses the "us" entry; on Kii "bj" has none. A kind of
        // None also gives an empty entry, so past the next check the kind is Kii or Quillora.
        const std::string_view entry = kind == CloudServerType::Kii        ? row.kii
                                       : kind == CloudServerType::Quillora ? row.quillora
                                                                           : std::string_view();
        if (entry.empty()) return {};
        const auto& table = kind == CloudServerType::Kii ? Kii : Quillora;
        auto found = table.find(std::string(entry));
        return found == table.end() ? std::string() : found->second;
    }
    return {};
}

// Reads "site=url" parts separated by semicolons: "CN = host/ ;us" gives one entry, "cn" to
// "host", because a part without an equals sign is skipped.
std::map<std::string, std::string> CloudServerUrls::ParseList(std::string_view text) {
    std::map<std::string, std::string> table;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Splits at the first equals sign, so later ones stay in the URL.
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view site = Trim(part.substr(0, equals));
        std::string_view url = Trim(part.substr(equals + 1));
        while (!url.empty() && url.back() == '/') url.remove_suffix(1);
        // Trailing slashes are gone by now because the request templates put their own slash after
        // the base. A repeated site keeps its last URL.
        if (!site.empty()) table[Lower(site)] = std::string(url);
    }
    return table;
}

}  // namespace tovanest
