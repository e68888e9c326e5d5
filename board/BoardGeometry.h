#pragma once

#include <array>

#include "board/Position.h"
#include "board/TDirection.h"

namespace tovanest {

// The board's class-wide geometry and the pure direction helpers over it. The running board
// (GameLogic) publishes these as its own class-wide members; the used rectangle and the board
// offset are written when a level starts.
class BoardGeometry {
public:
    static constexpr int BlockCountX = 9;
    static constexpr int BlockCountY = 11;

    // Size of one cell in board units, and its halves.
    static constexpr float BLOCKWIDTH = 110.0f;
    static constexpr float BLOCKHEIGHT = 110.0f;
    static constexpr float BLOCKWIDTHHALF = BLOCKWIDTH / 2.0f;
    static constexpr float BLOCKHEIGHTHALF = BLOCKHEIGHT / 2.0f;
    // Offset of the board's top-left corner in board units (cells are placed from it so that the
    // used rectangle is centred on the board object, with or without a gap).
    static inline float gameAreaX = 0.0f;
    static inline float gameAreaY = 0.0f;
    // Centre of column x (row y) in board units, rows growing downwards; fractions lie between.
    static float GetXPos(float x);
    static float GetYPos(float y);

    // The sorting order of each cell layer's views; a layer out of range sorts at 0.
    static constexpr std::array<int, 11> LayerDepths{1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 101};
    static int GetLayerDepth(int layer);

    // The smallest rectangle (inclusive) holding every cell the running level defines. Until a
    // level sets it, the whole board.
    static int BlockXStart;
    static int BlockXEnd;
    static int BlockYStart;
    static int BlockYEnd;
    // The cell lies in the used rectangle (Position::IsRealAvailable).
    static bool InUsedRect(const Position& cell) {
        return cell.x >= BlockXStart && cell.x <= BlockXEnd && cell.y >= BlockYStart && cell.y <= BlockYEnd;
    }

    // Restores the whole-board rectangle.
    static void ResetUsedRect();

    // The cell reached from (x, y) after `step` steps in `direction`. No bounds are applied; a step
    // count of 0 and the directions None and EDir_InSitu leave the cell where it is.
    static Position GoTo(int x, int y, TDirection direction, int step) {
        int dx = 0;
        int dy = 0;
        switch (direction) {
            case TDirection::EDir_Up: dy = -1; break;
            case TDirection::EDir_Right: dx = 1; break;
            case TDirection::EDir_Down: dy = 1; break;
            case TDirection::EDir_Left: dx = -1; break;
            case TDirection::EDir_RightUp:
                dx = 1;
                dy = -1;
                break;
            case TDirection::EDir_RightDown:
                dx = 1;
                dy = 1;
                break;
            case TDirection::EDir_LeftDown:
                dx = -1;
                dy = 1;
                break;
            case TDirection::EDir_LeftUp:
                dx = -1;
                dy = -1;
                break;
            case TDirection::None:
            case TDirection::EDir_InSitu: break;
        }
        return Position(x + dx * step, y + dy * step);
    }
    // The opposite of a straight direction: (dir + 2) mod 4.
    static TDirection GetOtherDirection(TDirection dir);
    // The direction in which `to` lies from `from` (rows grow downwards). Equal cells answer
    // EDir_LeftUp.
    static TDirection GetDirFromPos(const Position& from, const Position& to);
};

}  // namespace tovanest
