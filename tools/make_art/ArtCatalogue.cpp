/*
 * Turns the catalogue text into sprite orders and a list of line errors. Read loads the file and
 * hands its text to Parse, which checks one line at a time. A bad line adds an error and is
 * skipped, so one pass reports on the whole list and still returns the good lines.
 */
#include "tools/make_art/ArtCatalogue.h"

#include <fstream>
#include <set>
#include <sstream>

namespace tovanest::art {

ArtCatalogue::Result ArtCatalogue::Parse(const std::string& text) {
    Result out;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        SpriteOrder s;
        if (!(in >> s.folder)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!(in >> s.name >> s.width >> s.height >> s.pixelsPerUnit) || s.width <= 0 || s.height <= 0 || s.width > 4096 ||
            s.height > 4096 || !(s.pixelsPerUnit > 0)) {
            out.errors.push_back(where + "expected: folder name width height pixelsPerUnit [left bottom right top]");
            continue;
        }
        double b[4];
        // The border is optional, but once its first number is read the other three are required.
        // Left plus right may equal the width at most: 10 and 22 just fit 32.
        if (in >> b[0]) {
            if (!(in >> b[1] >> b[2] >> b[3]) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > s.width ||
                b[1] + b[3] > s.height) {
                out.errors.push_back(where + "a border is four numbers that fit the sprite");
                continue;
            }
            s.border = {b[0], b[1], b[2], b[3]};
            s.sliced = true;
        }
        // A name is claimed after the checks above, so a rejected line does not block a later
        // correct one.
        if (!seen.insert(s.folder + "/" + s.name).second) {
            out.errors.push_back(where + s.folder + "/" + s.name + " is listed twice");
            continue;
        }
        out.sprites.push_back(std::move(s));
    }
    return out;
}

ArtCatalogue::Result ArtCatalogue::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result r;
        r.errors.push_back(path + ": cannot read the file");
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace tovanest::art
