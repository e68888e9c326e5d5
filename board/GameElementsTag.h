#pragma once

#include <string>
#include <utility>

#include "board/GameElements.h"

namespace tovanest {

// The designer tag of an element kind: its designer-facing name and whether it is listed in the
// designers' data exports. Every member of GameElements carries one.
class GameElementsTag {
public:
    GameElementsTag(std::string aName, bool aInCsv) : name(std::move(aName)), inCsv(aInCsv) {}

    // The tag of the member the value names; nullptr for a value that names no member.
    static const GameElementsTag* GetTag(GameElements element);

    std::string name;
    bool inCsv;
};

}  // namespace tovanest
