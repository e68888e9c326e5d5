#pragma once

#include <string_view>

namespace tovanest::art {

// Reading a sprite's name: its family (the prefix) and the numbers in it (a colour, a hit-point
// layer, a frame).
class SpriteName {
public:
    static bool Starts(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }
    static bool Ends(std::string_view name, std::string_view suffix) {
        return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    }
    // The number that ends the name ("bubble2_5" -> 5), or `otherwise`.
    static int Last(std::string_view name, int otherwise = 0);
    // The first number in the name ("bubble2_5" -> 2), or `otherwise`.
    static int First(std::string_view name, int otherwise = 0);
    // The name without `prefix` is only a number: that number, else -1.
    static int After(std::string_view name, std::string_view prefix);
};

}  // namespace tovanest::art
