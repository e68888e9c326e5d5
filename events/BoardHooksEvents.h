#pragma once

namespace tovanest {

// The events' answers to the board's questions (board/BoardHooks.h): the collection task's and
// the league's. The collection and league managers fill them in as they are made; the answers
// read the manager of the moment, so they do nothing while none is running.
class BoardHooksEvents {
public:
    BoardHooksEvents() = delete;

    static void Fill();
};

}  // namespace tovanest
