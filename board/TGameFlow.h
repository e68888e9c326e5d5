#pragma once

namespace tovanest {

// The states of a level's flow, as the board logic holds them in `GameLogic::m_gameFlow`.
enum class TGameFlow : int {
    EGameState_UnStart = 0,
    EGameState_Playing = 1,
    EGameState_EffectTime = 2,
    EGameState_EndEatingSpecial = 3,
    EGameState_ResortAnim = 4,
    EGameState_SugarCrushAnim = 5,
    EGameState_EndStepRewarding = 6,
    EGameState_End = 7,
    EGameState_GameFaile = 8,
    EGameState_GameRealFaile = 9,
    EGameState_PrePlaying = 10,
    EGameState_RewardTimeEnd = 11,
    EGameState_WaittingUserAction = 12,
};

// The member's name ("EGameState_Playing").
const char* ToString(TGameFlow flow);

}  // namespace tovanest
