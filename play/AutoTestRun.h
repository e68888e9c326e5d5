#pragma once

namespace tovanest {

// Whether the game runs an automated test (the developer flags' AutoTest), in which the level's
// windows go on by themselves. The developer flags fill it in as they are made; before then it is
// off.
class AutoTestRun {
public:
    AutoTestRun() = delete;

    static bool On() { return on != nullptr && on(); }

    static inline bool (*on)() = nullptr;
};

}  // namespace tovanest
