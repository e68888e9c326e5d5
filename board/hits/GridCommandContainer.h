#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Position.h"
#include "board/hits/CommandRing.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

// The queues of pending hits of one cell (a piece queue and an obstacle queue) and the class-wide
// pool of free commands. The pool's store owns every command ever made; queues and callers hold
// them by plain pointer while they are out of the pool. A command takes the lowest free slot of its
// queue; a freed slot holds null until it is taken again, and free slots past the last command
// are dropped, so a queue is only as long as what it holds.
//
// The queues of the board's cells (GameArea::m_gridCommand) know their cell and keep a class-wide
// tally of the board: how many commands wait on it and which cells hold any, so that the board
// tick needs to look only at those cells.
class GridCommandContainer {
public:
    // Bounds of the board tally.
    static constexpr int MaxBoardColumns = 16;
    static constexpr int MaxBoardRows = 32;

    int m_blockCounter = 0;
    int m_gridCounter = 0;
    int m_normalCounter = 0;
    // Free commands, first in first out.
    static CommandRing m_cmdPool;
    std::vector<GridEatingCommand*> m_blockCmds;
    std::vector<GridEatingCommand*> m_gridCmds;

    GridCommandContainer() = default;
    // A copy holds the same commands but is off the board; an assigned queue keeps its cell.
    GridCommandContainer(const GridCommandContainer& other);
    GridCommandContainer& operator=(const GridCommandContainer& other);
    ~GridCommandContainer();

    // Makes this the queue of the board cell (x, y) (within the tally's bounds); from then on the
    // board tally counts its commands. A queue is placed once, while empty.
    void PlaceOnBoard(int x, int y);

    // The first free command of the pool, or a new one when the pool is empty; the command is
    // marked as out of the pool.
    static GridEatingCommand* GetItem() {
        if (m_cmdPool.empty()) return NewItem();
        GridEatingCommand* command = m_cmdPool.front();
        m_cmdPool.pop_front();
        command->m_using = true;
        return command;
    }
    // Puts a command into the pool (nothing for none).
    static void MakeFree(GridEatingCommand* command) {
        if (command == nullptr) return;
        command->m_using = false;
        m_cmdPool.push_back(command);
    }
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

    // The board tally: commands queued on the board's cells (all, and those of the obstacle
    // queues), and per board column the rows whose queue holds a command (bit y for row y).
    static int BoardCommandCount() { return s_boardCommands; }
    static int BoardGridCommandCount() { return s_boardGridCommands; }
    static std::uint32_t BusyRows(int x) { return s_busyRows[static_cast<std::size_t>(x)]; }
    // Changes whenever a queue of the board takes or gives up a command.
    static unsigned BoardChanges() { return s_boardChanges; }

private:
    static std::vector<std::unique_ptr<GridEatingCommand>>& Store();
    // GetItem with an empty pool: a new command, marked as out of the pool.
    static GridEatingCommand* NewItem();
    void Send(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command);
    void Close(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command);
    bool Take(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command);
    static bool HasAction(const std::vector<GridEatingCommand*>& list, const Position& actionPos);
    // GetValid*Command for a queue holding a hit whose target is gone.
    GridEatingCommand* DropAbandonedBlockCommands();
    GridEatingCommand* DropAbandonedGridCommands();
    // Moves one of this queue's counters, with the tally.
    void Count(int& counter, int delta);
    // Brings the board tally in line after the counters moved from the given values.
    void Tally(int blocksBefore, int gridsBefore);

    static int s_boardCommands;
    static int s_boardGridCommands;
    static unsigned s_boardChanges;
    static std::array<std::uint32_t, MaxBoardColumns> s_busyRows;
    // The board cell this queue belongs to: column and row, or -1 for a queue off the board.
    std::int16_t m_boardX = -1;
    std::int16_t m_boardY = -1;
};

}  // namespace tovanest
