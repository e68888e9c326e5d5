/*
 * Reads the decimal numbers in sprite names from views of the caller's text, taking six digits at
 * most so that the sums fit an int.
 */
#include "tools/make_art/SpriteName.h"

#include <cctype>

namespace tovanest::art {

namespace {
// The cast is needed because isdigit has undefined behaviour for negative char values.
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

int SpriteName::Last(std::string_view name, int otherwise) {
    std::size_t end = name.size();
    std::size_t start = end;
    while (start > 0 && Digit(name[start - 1])) --start;
    // Seven or more digits count as no number here, while First cuts them: "a1234567" gives
    // `otherwise` here and 123456 there.
    if (start == end || end - start > 6) return otherwise;
    int v = 0;
    for (std::size_t i = start; i < end; ++i) v = v * 10 + (name[i] - '0');
    return v;
}

int SpriteName::First(std::string_view name, int otherwise) {
    std::size_t i = 0;
    while (i < name.size() && !Digit(name[i])) ++i;
    if (i == name.size()) return otherwise;
    int v = 0;
    for (int n = 0; i < name.size() && Digit(name[i]) && n < 6; ++i, ++n) v = v * 10 + (name[i] - '0');
    return v;
}

int SpriteName::After(std::string_view name, std::string_view prefix) {
    if (!Starts(name, prefix) || name.size() == prefix.size() || name.size() - prefix.size() > 6) return -1;
    int v = 0;
    for (char c : name.substr(prefix.size())) {
        if (!Digit(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace tovanest::art
