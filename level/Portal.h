#pragma once

#include <tuple>

#include "board/Position.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A portal, keyed by its exit cell: the piece on `from` passes through to the exit. `to` and
// `flag` are kept for the editor.
class Portal {
public:
    Position from = Position::UnAvailablePos;
    Position to = Position::UnAvailablePos;
    int flag = 0;

    static constexpr auto jsonFields = std::tuple{PJ_FIELD(from), PJ_FIELD(to), PJ_FIELD(flag)};
};

}  // namespace tovanest::stage
