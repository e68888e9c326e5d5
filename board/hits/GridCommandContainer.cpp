#include "board/hits/GridCommandContainer.h"

#include <algorithm>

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

void GridEatingCommand::Release() {
    if (!m_using) {
        GameDebug::LogError("GeidEattingCommand", " 发生了重复引用错误!");
        return;
    }
    GridCommandContainer::MakeFree(this);
}

}  // namespace tovanest
