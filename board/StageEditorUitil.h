#pragma once

#include <array>

#include "board/GameElements.h"

namespace tovanest {

// The level editor's element lists and queries (designer tools; play does not ask them).
class StageEditorUitil {
public:
    StageEditorUitil() = delete;

    // Built from the kinds' rows at start: the pieces and specials, then the kinds by their rows.
    static const std::array<GameElements, 21> DropElements;
    static const std::array<GameElements, 1> SpecialBlock;

    static bool IsNeverGenBlockElement(GameElements element);
    static bool IsSpecialBlock(GameElements element);
    static bool CanDropElement(GameElements element);
};

}  // namespace tovanest
