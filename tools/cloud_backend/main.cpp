// The loopback cloud backend as a program: prints its port on one line, then serves both server
// kinds until it is killed (SIGTERM or SIGINT). One line per answered request goes to stderr.
//
//   tovanest_cloud_backend [--app-id ID] [--app-key KEY] [--file-app-id ID] [--email-suffix S]
//                          [--clock-ms MS] [--no-file-server] [--platform-token TOKEN=ID ...]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "tools/cloud_backend/CloudBackend.h"

int main(int argc, char** argv) {
    cloud_backend::BackendSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tovanest_cloud_backend: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--app-id") settings.appId = value();
        else if (arg == "--app-key") settings.appKey = value();
        else if (arg == "--file-app-id") settings.fileAppId = value();
        else if (arg == "--email-suffix") settings.emailSuffix = value();
        else if (arg == "--clock-ms") settings.clockMs = std::strtoll(value().c_str(), nullptr, 10);
        else if (arg == "--no-file-server") settings.fileServer = false;
        else if (arg == "--platform-token") {
            const std::string pair = value();
            const auto eq = pair.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size()) {
                std::cerr << "tovanest_cloud_backend: --platform-token takes TOKEN=ID\n";
                return 2;
            }
            settings.platformTokens[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        else {
            std::cerr << "tovanest_cloud_backend: unknown option " << arg << "\n";
            return 2;
        }
    }
    static std::mutex logMutex;
    settings.log = [](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << '\n';
    };

    // The signals wait for sigwait below, blocked before the server's threads start.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    cloud_backend::CloudBackend backend(std::move(settings));
    std::cout << backend.port() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    backend.stop();
    return 0;
}
