#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace cloud_backend {

// What a loopback backend accepts and how it starts. Every value is a setting; the program
// takes them from its command line.
struct BackendSettings {
    // The app id both kinds accept (path segment and "x-kii-appid" / "quillora-appid").
    std::string appId = "tovanest-loopback";
    // The app key `Kii` requests must carry as "x-kii-appkey"; `Quillora` requests carry none.
    std::string appKey = "loopback-app-key";
    // The file server: a `Kii` app of its own on the same port, named by the "FileServerBucket"
    // row. Its requests carry no app key; the token in that row is what lets them in.
    std::string fileAppId = "tovanest-loopback-files";
    // When false, the "FileServerBucket" application bucket holds no row.
    bool fileServer = true;
    // The mail-domain suffix of a `Kii` user's "emailAddress" (the number id followed by it).
    std::string emailSuffix = "@players.tovanest.invalid";
    // The number id given to the first registered user of each kind; later ones count up.
    std::int64_t firstNumId = 10000001;
    // The server clock at start, milliseconds since 1970-01-01 00:00 UTC (2030-01-01 00:00).
    std::int64_t clockMs = 1893456000000;
    // The games platform's identity tokens this backend takes as proof of a player id (token ->
    // player id): what the platform's own check would answer for them. Empty: no token proves
    // anything.
    std::map<std::string, std::string> platformTokens;
    // One line per answered request ("POST /kii/api/apps/<app>/users 201"); never a header
    // value or a body, so no token or password. Called on the server's threads. May be empty.
    std::function<void(const std::string&)> log;
};

}  // namespace cloud_backend
