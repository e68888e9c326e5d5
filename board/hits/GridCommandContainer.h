#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "board/hits/GridEatingCommand.h"

namespace tovanest {

// The queue of pending hits of one cell (a piece queue and an obstacle queue) and the class-wide
// pool of free commands. The pool owns every command ever made; queues and callers hold them by
// plain pointer while they are out of the pool.
class GridCommandContainer {
public:
    int m_blockCounter = 0;
    int m_gridCounter = 0;
    int m_normalCounter = 0;
    // Free commands, first in first out.
    static std::deque<GridEatingCommand*> m_cmdPool;
    std::vector<GridEatingCommand*> m_blockCmds;
    std::vector<GridEatingCommand*> m_gridCmds;

    // The first free command of the pool, or a new one when the pool is empty; the command is
    // marked as out of the pool.
    static GridEatingCommand* GetItem();
    // Puts a command into the pool (nothing for none).
    static void MakeFree(GridEatingCommand* command);
    // A new command, owned by the pool's store, not yet in the pool.
    static GridEatingCommand* NewCommand();

    // Releases every queued command (obstacle queue first, then the piece queue) to the pool,
    // empties their slots and sets both counters to 0.
    void Clear();

private:
    static std::vector<std::unique_ptr<GridEatingCommand>>& Store();
};

}  // namespace tovanest
