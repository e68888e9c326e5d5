#pragma once

#include <string>

namespace tovanest::lint {

// One failing case of the content lint: the file, the line the object starts on, and what is
// wrong with it.
struct LintFinding {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", the one line the lint prints for it.
    std::string Text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

}  // namespace tovanest::lint
