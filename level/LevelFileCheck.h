#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/stage/StageData.h"

namespace tovanest {

// Level files arrive with content updates and are outside input: before a level reaches the board
// they are checked here, and a file that would make the board write out of range is refused. The
// level loader treats a refused file as a missing one.
//
//  - ReadLevel: the text must be a JSON object whose cell grid (if present) is 9 x 11 with 99
//    cells; it is then read into a record (members missing from the file keep their defaults).
//  - CheckLevel: the content of a record that has been brought up to the current counts: cells
//    with 11 slots, 4 goals, at most 7 drop budgets, element, colour and layer numbers in range,
//    every cell reference (and every cell an obstacle covers) on a cell of the board, no repeated
//    key in a keyed map, drop paths that lead to cells with paths and never come back to a cell
//    they have left (along toGrid or up through fromGrids).
//
// Both log the reason under StageData's tag and answer a neutral value (nothing / false).
class LevelFileCheck {
public:
    LevelFileCheck() = delete;

    static std::unique_ptr<StageData> ReadLevel(std::string_view text, std::string* error = nullptr);
    static bool CheckLevel(const StageData& data, std::string* error = nullptr);
};

}  // namespace tovanest
