#pragma once

namespace tovanest {

// The whole-board effect that holds the level flow (GameLogic::m_curSpecialEffect).
enum class TSpecialEffect : int {
    ENone = 0,
    EAllDirBig = 1,
    EEatAColor = 2,
    EResortEffect = 3,
};

// How far the running whole-board effect has got (GameLogic::m_effectStep).
enum class TSpecialEffectStep : int {
    UnStart = 0,
    Step1 = 1,
    Step2 = 2,
    Step3 = 3,
    WaittingToEnd = 4,
};

}  // namespace tovanest
