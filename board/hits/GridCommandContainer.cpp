#include "board/hits/GridCommandContainer.h"

#include "framework/GameDebug.h"

namespace tovanest {

std::deque<GridEatingCommand*> GridCommandContainer::m_cmdPool;

std::vector<std::unique_ptr<GridEatingCommand>>& GridCommandContainer::Store() {
    static std::vector<std::unique_ptr<GridEatingCommand>> store;
    return store;
}

GridEatingCommand* GridCommandContainer::NewCommand() {
    Store().push_back(std::make_unique<GridEatingCommand>());
    return Store().back().get();
}

GridEatingCommand* GridCommandContainer::GetItem() {
    GridEatingCommand* command = nullptr;
    if (!m_cmdPool.empty()) {
        command = m_cmdPool.front();
        m_cmdPool.pop_front();
    } else {
        command = NewCommand();
        command->Index = -1;
    }
    command->m_using = true;
    return command;
}

void GridCommandContainer::MakeFree(GridEatingCommand* command) {
    if (command == nullptr) return;
    command->m_using = false;
    m_cmdPool.push_back(command);
}

void GridCommandContainer::Send(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command) {
    if (command == nullptr) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr) {
            list[i] = command;
            command->Index = static_cast<int>(i);
            ++counter;
            return;
        }
    }
    command->Index = static_cast<int>(list.size());
    list.push_back(command);
    ++counter;
}

bool GridCommandContainer::Take(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command) {
    if (command == nullptr) return false;
    const int index = command->Index;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || list[static_cast<std::size_t>(index)] != command) {
        GameDebug::LogError("GridCommandContainer", "closing a command that is not in this queue");
        return false;
    }
    list[static_cast<std::size_t>(index)] = nullptr;
    --counter;
    return true;
}

void GridCommandContainer::Close(std::vector<GridEatingCommand*>& list, int& counter, GridEatingCommand* command) {
    if (Take(list, counter, command)) command->Release();
}

void GridCommandContainer::SendBlockEatCommand(GridEatingCommand* command) { Send(m_blockCmds, m_blockCounter, command); }
void GridCommandContainer::SendGridEatCommand(GridEatingCommand* command) { Send(m_gridCmds, m_gridCounter, command); }
void GridCommandContainer::CloseBlockCommand(GridEatingCommand* command) { Close(m_blockCmds, m_blockCounter, command); }
void GridCommandContainer::CloseGridCommand(GridEatingCommand* command) { Close(m_gridCmds, m_gridCounter, command); }
void GridCommandContainer::TakeBlockCommand(GridEatingCommand* command) { Take(m_blockCmds, m_blockCounter, command); }
void GridCommandContainer::TakeGridCommand(GridEatingCommand* command) { Take(m_gridCmds, m_gridCounter, command); }

GridEatingCommand* GridCommandContainer::GetValidBlockCommand() {
    GridEatingCommand* best = nullptr;
    for (std::size_t i = 0; i < m_blockCmds.size(); ++i) {
        GridEatingCommand* command = m_blockCmds[i];
        if (command == nullptr) continue;
        if (command->AbandonBlockEatting()) {
            command->Abandon();
            CloseBlockCommand(command);
            continue;
        }
        if (best == nullptr || command->m_endTime < best->m_endTime) best = command;
    }
    return best;
}

GridEatingCommand* GridCommandContainer::GetValidGridCommand() {
    GridEatingCommand* best = nullptr;
    for (std::size_t i = 0; i < m_gridCmds.size(); ++i) {
        GridEatingCommand* command = m_gridCmds[i];
        if (command == nullptr) continue;
        if (command->AbandonGridEatting()) {
            command->Abandon();
            CloseGridCommand(command);
            continue;
        }
        if (best == nullptr || command->m_endTime < best->m_endTime) best = command;
    }
    return best;
}

GridEatingCommand* GridCommandContainer::GetLatestCommand() const {
    GridEatingCommand* latest = nullptr;
    for (GridEatingCommand* command : m_gridCmds) {
        if (command == nullptr) continue;
        if (latest == nullptr || command->m_endTime > latest->m_endTime) latest = command;
    }
    return latest;
}

bool GridCommandContainer::HasAction(const std::vector<GridEatingCommand*>& list, const Position& actionPos) {
    for (const GridEatingCommand* command : list) {
        if (command != nullptr && command->m_actionPos == actionPos) return true;
    }
    return false;
}

bool GridCommandContainer::ValidateBlockActionPos(const Position& actionPos) const { return !HasAction(m_blockCmds, actionPos); }
bool GridCommandContainer::ValidateGridActionPos(const Position& actionPos) const { return !HasAction(m_gridCmds, actionPos); }

void GridCommandContainer::Clear() {
    for (auto* list : {&m_gridCmds, &m_blockCmds}) {
        for (auto*& command : *list) {
            if (command != nullptr) {
                command->Release();
                command = nullptr;
            }
        }
    }
    m_blockCounter = 0;
    m_gridCounter = 0;
}

}  // namespace tovanest
