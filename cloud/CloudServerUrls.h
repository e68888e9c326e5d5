#pragma once

#include <map>
#include <string>
#include <string_view>

#include "cloud/CloudServerType.h"

namespace tovanest {

// The backends' base URLs by site code, one table per server kind: settings of the build, never
// values in the code. A table holds its kind's own entries: Kii "cn", "cn3", "us", "jp" and "sg";
// Quillora "cn", "us", "bj" and "us_varro", where "cn3" shares the "cn" server and "jp" and "sg"
// share the "us" server. Base URLs carry no trailing slash.
struct CloudServerUrls {
    std::map<std::string, std::string> Kii;
    std::map<std::string, std::string> Quillora;

    // The entry of a site code (compared lower-cased) for a kind; empty text for a site or kind
    // without one.
    std::string Find(std::string_view site, CloudServerType kind) const;

    // "cn=https://a.example;us=https://b.example" as a table; a part without "=" is skipped.
    static std::map<std::string, std::string> ParseList(std::string_view text);
};

}  // namespace tovanest
