/*
 * Keeps the pending hits of each cell in slot lists, and a running tally of the board beside them.
 * Sending a command puts it in a slot and writes that slot into its Index; taking or closing it
 * checks Index against the list before emptying the slot. Single moves of a counter go through
 * Count, while bulk changes compare old and new counters in Tally, so the shared totals and row
 * bits stay in step with the queues. The GetValid walks pick the next hit to finish and drop those
 * whose target has gone, and closed commands return to the pool for reuse.
 */
#include "board/hits/GridCommandContainer.h"

#include <stdexcept>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

CommandRing GridCommandContainer::m_cmdPool;
int GridCommandContainer::s_boardCommands = 0;
int GridCommandContainer::s_boardGridCommands = 0;
unsigned GridCommandContainer::s_boardChanges = 0;
std::array<std::uint32_t, GridCommandContainer::MaxBoardColumns> GridCommandContainer::s_busyRows{};

// m_boardX and m_boardY are not in the list and so start at -1, which keeps the copy out of the
// tally. Both queues then point at the same commands, and each Index fits both since the slots
// match.
GridCommandContainer::GridCommandContainer(const GridCommandContainer& other)
    : m_blockCounter(other.m_blockCounter),
      m_gridCounter(other.m_gridCounter),
      m_normalCounter(other.m_normalCounter),
      m_blockCmds(other.m_blockCmds),
      m_gridCmds(other.m_gridCmds) {}

// The board position stays untouched and the tally moves by the difference of the counters: going
// from 3 queued commands to 1 lowers s_boardCommands by 2. Commands held before are overwritten in
// the slots, not released.
GridCommandContainer& GridCommandContainer::operator=(const GridCommandContainer& other) {
    if (this == &other) return *this;
    const int blocksBefore = m_blockCounter;
    const int gridsBefore = m_gridCounter;
    m_blockCounter = other.m_blockCounter;
    m_gridCounter = other.m_gridCounter;
    m_normalCounter = other.m_normalCounter;
    m_blockCmds = other.m_blockCmds;
    m_gridCmds = other.m_gridCmds;
    Tally(blocksBefore, gridsBefore);
    return *this;
}

// Setting the counters to 0 before Tally takes what this queue still held out of the board totals
// and clears its row bit. The commands themselves are not released here; the store owns them.
GridCommandContainer::~GridCommandContainer() {
    const int blocksBefore = m_blockCounter;
    const int gridsBefore = m_gridCounter;
    m_blockCounter = 0;
    m_gridCounter = 0;
    Tally(blocksBefore, gridsBefore);
}

void GridCommandContainer::PlaceOnBoard(int x, int y) {
    // The bounds matter because Tally indexes s_busyRows by column and shifts a 32-bit mask by
    // row. The queue must be empty because the tally adds up changes: commands queued before
    // placement would not have been counted, yet closing them later would be subtracted.
    if (x < 0 || x >= MaxBoardColumns || y < 0 || y >= MaxBoardRows || m_blockCounter + m_gridCounter != 0) {
        throw std::logic_error("GridCommandContainer: a queue is placed on a board cell while empty");
    }
    m_boardX = static_cast<std::int16_t>(x);
    m_boardY = static_cast<std::int16_t>(y);
}

void GridCommandContainer::Tally(int blocksBefore, int gridsBefore) {
    // A queue off the board has column -1, which must not reach the array index below.
    if (m_boardX < 0) return;
    ++s_boardChanges;
    s_boardCommands += m_blockCounter - blocksBefore + m_gridCounter - gridsBefore;
    s_boardGridCommands += m_gridCounter - gridsBefore;
    // One bit per row: a queue at column 3, row 5 owns bit 5 (value 32) of s_busyRows[3]. The bit
    // stands for both queues together, so it stays set until the piece queue and the obstacle
    // queue are both empty.
    const std::uint32_t bit = std::uint32_t{1} << m_boardY;
    std::uint32_t& rows = s_busyRows[static_cast<std::size_t>(m_boardX)];
    if (m_blockCounter + m_gridCounter > 0) {
        rows |= bit;
    } else {
        rows &= ~bit;
    }
}

// Holding the commands through unique_ptr means that growth of the vector moves the owners and not
// the commands, so plain pointers in the queues and the pool stay valid.
std::vector<std::unique_ptr<GridEatingCommand>>& GridCommandContainer::Store() {
    static std::vector<std::unique_ptr<GridEatingCommand>> store;
    return store;
}

GridEatingCommand* GridCommandContainer::NewCommand() {
    Store().push_back(std::make_unique<GridEatingCommand>());
    return Store().back().get();
}

GridEatingCommand* GridCommandContainer::NewItem() {
    GridEatingCommand* command = NewCommand();
    // -1 means no slot, so Take turns the command down until Send has placed it.
    command->Index = -1;
    command->m_using = true;
    return command;
}

// The counter equals the number of filled slots, so a counter below the list's length means there
// is a hole. With slots {A, null, C} the counter is 2 and the length 3, and the new command gets
// Index 1. Without a hole the search is skipped and the command is appended.
inline void GridCommandContainer::Send(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command) {
    if (command == nullptr) return;
    // Slots up to the last command that hold none: the lowest of them is taken first.
    if (static_cast<std::size_t>(counter) < list.size()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == nullptr) {
                list[i] = command;
                command->Index = static_cast<int>(i);
                Count(counter, 1);
                return;
            }
        }
    }
    command->Index = static_cast<int>(list.size());
    list.push_back(command);
    Count(counter, 1);
}

inline void GridCommandContainer::Count(int& counter, int delta) {
    // Tally for a move of one counter, kept in this step: it runs for every hit queued and closed.
    counter += delta;
    if (m_boardX < 0) return;
    ++s_boardChanges;
    s_boardCommands += delta;
    // The counter's address tells which queue moved, so callers must pass the member itself and
    // not a copy of it.
    if (&counter == &m_gridCounter) s_boardGridCommands += delta;
    const std::uint32_t bit = std::uint32_t{1} << m_boardY;
    std::uint32_t& rows = s_busyRows[static_cast<std::size_t>(m_boardX)];
    if (m_blockCounter + m_gridCounter > 0) {
        rows |= bit;
    } else {
        rows &= ~bit;
    }
}

// Index may be out of date, so the slot must also hold this very pointer; a second take of the
// same command is logged and changes nothing. Other commands never shift, as their Index would no
// longer match. Trailing holes are cut: taking C from {A, null, C} leaves {A}.
inline bool GridCommandContainer::Take(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command) {
    if (command == nullptr) return false;
    const int index = command->Index;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || list[static_cast<std::size_t>(index)] != command) {
        GameDebug::LogError("GridCommandContainer", "closing a command that is not in this queue");
        return false;
    }
    list[static_cast<std::size_t>(index)] = nullptr;
    while (!list.empty() && list.back() == nullptr) list.pop_back();
    Count(counter, -1);
    return true;
}

void GridCommandContainer::Close(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command) {
    // Release runs only after a successful Take, so a command that sits in another queue does not
    // reach the pool from here.
    if (Take(list, counter, command)) command->Release();
}

void GridCommandContainer::SendBlockEatCommand(GridEatingCommand* command) { Send(m_blockCmds, m_blockCounter, command); }
void GridCommandContainer::SendGridEatCommand(GridEatingCommand* command) { Send(m_gridCmds, m_gridCounter, command); }
void GridCommandContainer::CloseBlockCommand(GridEatingCommand* command) { Close(m_blockCmds, m_blockCounter, command); }
void GridCommandContainer::CloseGridCommand(GridEatingCommand* command) { Close(m_gridCmds, m_gridCounter, command); }
void GridCommandContainer::TakeBlockCommand(GridEatingCommand* command) { Take(m_blockCmds, m_blockCounter, command); }
void GridCommandContainer::TakeGridCommand(GridEatingCommand* command) { Take(m_gridCmds, m_gridCounter, command); }

// Asked of every queued command every frame, so defined here, beside the walk.
bool GridEatingCommand::AbandonBlockEatting() const {
    // The id saved by SetEatingItem is compared with the piece's present id, which catches a piece
    // object that has since been given another identity. An id of 0 counts as no piece.
    return m_block == nullptr || m_block->curState() == BlockState::Destory || m_savedBlockId == 0 ||
           m_savedBlockId != m_block->id;
}

namespace {

// AbandonGridEatting, inlined in the walks.
inline bool ObstacleGone(const GridEatingCommand& command) {
    const GameArea* area = GridEatingCommand::Area;
    return area == nullptr || !area->HasGridElement(command.m_eatPos.x, command.m_eatPos.y, command.m_element);
}

}  // namespace

bool GridEatingCommand::AbandonGridEatting() const { return ObstacleGone(*this); }

GridEatingCommand* GridCommandContainer::GetValidBlockCommand() {
    // Every frame for every queue with hits: first a walk that only reads; a queue holding a hit to
    // drop is walked again by the one that drops, from the first slot on.
    GridEatingCommand* best = nullptr;
    for (GridEatingCommand* command : m_blockCmds) {
        if (command == nullptr) continue;
        // What this walk found so far is thrown away, as the dropping walk starts over and works
        // out its own best.
        if (command->AbandonBlockEatting()) return DropAbandonedBlockCommands();
        // The strict comparison keeps the lower slot when two end times are equal.
        if (best == nullptr || command->m_endTime < best->m_endTime) best = command;
    }
    return best;
}

GridEatingCommand* GridCommandContainer::DropAbandonedBlockCommands() {
    GridEatingCommand* best = nullptr;
    // Walks by index and reads the size anew each round, because closing a command can shorten the
    // list: if the last of three is dropped, the size falls to 2 or less and the loop ends.
    // Iterators would not survive this.
    for (std::size_t i = 0; i < m_blockCmds.size(); ++i) {
        GridEatingCommand* command = m_blockCmds[i];
        if (command == nullptr) continue;
        if (command->AbandonBlockEatting()) {
            // The callback must run before the close, while the command still has its slot and has
            // not gone back to the pool, where GetItem could hand it out again.
            command->Abandon();
            CloseBlockCommand(command);
            continue;
        }
        if (best == nullptr || command->m_endTime < best->m_endTime) best = command;
    }
    return best;
}

// Works like the piece walk, but asks the board whether the element still lies in the hit cell,
// since obstacles are not tracked by a saved id.
GridEatingCommand* GridCommandContainer::GetValidGridCommand() {
    GridEatingCommand* best = nullptr;
    for (GridEatingCommand* command : m_gridCmds) {
        if (command == nullptr) continue;
        if (ObstacleGone(*command)) return DropAbandonedGridCommands();
        if (best == nullptr || command->m_endTime < best->m_endTime) best = command;
    }
    return best;
}

GridEatingCommand* GridCommandContainer::DropAbandonedGridCommands() {
    GridEatingCommand* best = nullptr;
    for (std::size_t i = 0; i < m_gridCmds.size(); ++i) {
        GridEatingCommand* command = m_gridCmds[i];
        if (command == nullptr) continue;
        if (ObstacleGone(*command)) {
            command->Abandon();
            CloseGridCommand(command);
            continue;
        }
        if (best == nullptr || command->m_endTime < best->m_endTime) best = command;
    }
    return best;
}

// Only reads: a command whose obstacle has gone still counts until GetValidGridCommand drops it.
// CalcGraphicsTime uses the answer to line up a new hit behind the queued ones.
GridEatingCommand* GridCommandContainer::GetLatestCommand() const {
    GridEatingCommand* latest = nullptr;
    for (GridEatingCommand* command : m_gridCmds) {
        if (command == nullptr) continue;
        if (latest == nullptr || command->m_endTime > latest->m_endTime) latest = command;
    }
    return latest;
}

// Commands are matched by action position alone, which lets a caller keep one action from queuing
// a second hit in the same queue.
bool GridCommandContainer::HasAction(const std::vector<GridEatingCommand*>& list, const Position& actionPos) {
    for (const GridEatingCommand* command : list) {
        if (command != nullptr && command->m_actionPos == actionPos) return true;
    }
    return false;
}

bool GridCommandContainer::ValidateBlockActionPos(const Position& actionPos) const { return !HasAction(m_blockCmds, actionPos); }
bool GridCommandContainer::ValidateGridActionPos(const Position& actionPos) const { return !HasAction(m_gridCmds, actionPos); }

// Commands are released without their abandon callbacks. The order of the lists decides the order
// in which they enter the first-in, first-out pool, and so which command a later GetItem returns.
// Tally runs once, after the counters are 0, and takes the whole amount off the board totals.
void GridCommandContainer::Clear() {
    const int blocksBefore = m_blockCounter;
    const int gridsBefore = m_gridCounter;
    for (auto* list : {&m_gridCmds, &m_blockCmds}) {
        for (GridEatingCommand* command : *list) {
            if (command != nullptr) command->Release();
        }
        list->clear();
    }
    m_blockCounter = 0;
    m_gridCounter = 0;
    Tally(blocksBefore, gridsBefore);
}

}  // namespace tovanest
