#pragma once

namespace tovanest {

// What the folders below ask of the folders above and no manager answers as it is made: the
// board's questions to the level flow and the home (BoardHooksPlay, BoardHooksHome), the windows
// queued for a level's end, the level's developer switches, the windows of the shop, the lives
// offer and the win streak that the level's windows open, and the home's tutorials after the
// new-room ceremony. The game's start-up fills them in before anything else runs; filling again
// changes nothing.
class GameAnswers {
public:
    GameAnswers() = delete;

    static void Fill();
};

}  // namespace tovanest
