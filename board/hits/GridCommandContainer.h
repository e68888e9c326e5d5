#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "board/Position.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

// The queues of pending hits of one cell (a piece queue and an obstacle queue) and the class-wide
// pool of free commands. The pool's store owns every command ever made; queues and callers hold
// them by plain pointer while they are out of the pool. Queue slots are never removed: a freed slot
// holds null and is reused first.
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

    void SendBlockEatCommand(GridEatingCommand* command);
    void SendGridEatCommand(GridEatingCommand* command);
    // Releases the command to the pool and empties its slot.
    void CloseBlockCommand(GridEatingCommand* command);
    void CloseGridCommand(GridEatingCommand* command);
    // Empties the command's slot without releasing it: the caller finishes with it and releases it.
    void TakeBlockCommand(GridEatingCommand* command);
    void TakeGridCommand(GridEatingCommand* command);
    // Closes the commands whose target is gone (their abandon callback first) and answers the one
    // of the others that ends first (the lower slot on equal end times), or null.
    GridEatingCommand* GetValidBlockCommand();
    GridEatingCommand* GetValidGridCommand();
    // The obstacle-queue command that ends last (the lower slot on equal end times), or null.
    GridEatingCommand* GetLatestCommand() const;
    // The queue holds no command of that action.
    bool ValidateBlockActionPos(const Position& actionPos) const;
    bool ValidateGridActionPos(const Position& actionPos) const;
    int GetBlockCommandCount() const { return m_blockCounter; }
    int GetGridCommandCount() const { return m_gridCounter; }

    // Releases every queued command (obstacle queue first, then the piece queue) to the pool,
    // empties their slots and sets both counters to 0.
    void Clear();

private:
    static std::vector<std::unique_ptr<GridEatingCommand>>& Store();
    static void Send(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command);
    static void Close(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command);
    static bool Take(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command);
    static bool HasAction(const std::vector<GridEatingCommand*>& list, const Position& actionPos);
};

}  // namespace tovanest
