#pragma once

#include <string>
#include <vector>

namespace platform {

// The application calls that leave the game: opening a link and quitting. (They sit here rather
// than on Application because they need the runtime.)
class AppServices {
public:
    // Records the link; a real-time run also logs it. Nothing is opened. An empty link logs an
    // error and is not recorded.
    static void openURL(const std::string& url);
    // Records the exit code and asks the runtime to quit at the end of the frame.
    static void quit(int code = 0);

    // The links opened and the quit codes asked for, in call order.
    static const std::vector<std::string>& openedURLs();
    static const std::vector<int>& quitRequests();
};

}  // namespace platform
