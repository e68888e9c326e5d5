#pragma once

#include "platform/scene/Vector2.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

// What the tutorial overlay asks of the scenes it dims and lifts things from: the board of the
// running level (its cells and its play area), the house on the home screen (its depth layers)
// and the roots of the board and home scenes. The board, the room display and the run-time
// globals fill in their parts at the program's start and each answer reads the board or room of
// the moment; a part not filled in gives the neutral answer each question names.
class FtueScene {
public:
    FtueScene() = delete;

    // ---- the board ----
    // A level's board is there (none: false).
    static bool HasBoard() { return board.hasBoard != nullptr && board.hasBoard(); }
    // Lifts the cell's views above the tutorial mask and answers the object that stands for the
    // cell (none: none); DropCell puts them back (none: nothing).
    static platform::SceneObject* LiftCell(int x, int y) {
        return board.liftCell != nullptr ? board.liftCell(x, y) : nullptr;
    }
    static void DropCell(int x, int y) {
        if (board.dropCell != nullptr) board.dropCell(x, y);
    }
    // The object that stands for the cell (none: none).
    static platform::SceneObject* CellObject(int x, int y) {
        return board.cellObject != nullptr ? board.cellObject(x, y) : nullptr;
    }
    // The world size of one cell (none: zero) and the level's play area in columns and rows
    // (none: 0).
    static platform::Vector2 CellSize() { return board.cellSize != nullptr ? board.cellSize() : platform::Vector2{}; }
    static int AreaWidth() { return board.areaWidth != nullptr ? board.areaWidth() : 0; }
    static int AreaHeight() { return board.areaHeight != nullptr ? board.areaHeight() : 0; }

    // ---- the house ----
    // Lifts the room's depth layer above the tutorial mask and answers its object (none: none);
    // DropRoomLayer gives the lifted layer its order back (none: nothing).
    static platform::SceneObject* LiftRoomLayer(int layer) {
        return room.liftLayer != nullptr ? room.liftLayer(layer) : nullptr;
    }
    static void DropRoomLayer() {
        if (room.dropLayer != nullptr) room.dropLayer();
    }
    // The room's depth layer (none: none).
    static platform::Transform* RoomLayer(int layer) { return room.layer != nullptr ? room.layer(layer) : nullptr; }

    // ---- the scene roots ----
    // The roots of the board scene and of the home scene (none: none).
    static platform::SceneObject* BoardRoot() { return roots.boardRoot != nullptr ? roots.boardRoot() : nullptr; }
    static platform::SceneObject* HomeRoot() { return roots.homeRoot != nullptr ? roots.homeRoot() : nullptr; }

    // The answers of each part; all none (`{}`) while a part is not filled in.
    struct Board {
        bool (*hasBoard)();
        platform::SceneObject* (*liftCell)(int x, int y);
        void (*dropCell)(int x, int y);
        platform::SceneObject* (*cellObject)(int x, int y);
        platform::Vector2 (*cellSize)();
        int (*areaWidth)();
        int (*areaHeight)();
    };
    struct Room {
        platform::SceneObject* (*liftLayer)(int layer);
        void (*dropLayer)();
        platform::Transform* (*layer)(int layer);
    };
    struct Roots {
        platform::SceneObject* (*boardRoot)();
        platform::SceneObject* (*homeRoot)();
    };
    static inline Board board{};
    static inline Room room{};
    static inline Roots roots{};
};

}  // namespace tovanest
