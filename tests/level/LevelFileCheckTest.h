#pragma once

#include <gtest/gtest.h>

#include "board/GameElements.h"
#include "platform/json/Value.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/level/LevelBuilder.h"

namespace tovanest::testing {

// The fixture of the level-file check tests (LevelFileCheck_test.cpp, LevelFileCheckRanges_test.cpp).
// Errors reach the captured engine log.
class LevelFileCheckTest : public ::testing::Test {
protected:
    using Value = platform::json::Value;

    // Nine columns by nine rows; rows 9 and 10 are holes.
    static Value GoodLevel() {
        return LevelBuilder()
            .Full()
            .Stage(1)
            .Steps(20)
            .Colors(4)
            .Rect(0, 0, 8, 8)
            .Goal(static_cast<int>(GameElements::Block), 1, 20)
            .Build();
    }
    static Value& CellSlots(Value& level, int x, int y) { return level["Datas"]["values"][x * 11 + y]["Grids"]; }

    EditorLogCapture m_capture;
};

}  // namespace tovanest::testing
