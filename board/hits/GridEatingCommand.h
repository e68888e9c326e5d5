#pragma once

namespace tovanest {

// A pending hit on one cell. Only its pooling state is held so far; what a hit carries and does
// comes with the hit commands themselves.
class GridEatingCommand {
public:
    // The command's slot in its cell queue; -1 when not queued.
    int Index = -1;
    // The command is out of the pool.
    bool m_using = false;

    // Puts a command that is out of the pool back into it; a command already in the pool is
    // logged and left alone.
    void Release();
};

}  // namespace tovanest
