/*
 * Turns a flow state into its enumerator's name through a switch, returning string literals that
 * the caller must not free.
 */
#include "board/TGameFlow.h"

namespace tovanest {

const char* ToString(TGameFlow flow) {
    // Has no default case, so compilers that check enum switches can warn when a new state lacks a
    // name.
    switch (flow) {
        case TGameFlow::EGameState_UnStart: return "EGameState_UnStart";
        case TGameFlow::EGameState_Playing: return "EGameState_Playing";
        case TGameFlow::EGameState_EffectTime: return "EGameState_EffectTime";
        case TGameFlow::EGameState_EndEatingSpecial: return "EGameState_EndEatingSpecial";
        case TGameFlow::EGameState_ResortAnim: return "EGameState_ResortAnim";
        case TGameFlow::EGameState_SugarCrushAnim: return "EGameState_SugarCrushAnim";
        case TGameFlow::EGameState_EndStepRewarding: return "EGameState_EndStepRewarding";
        case TGameFlow::EGameState_End: return "EGameState_End";
        case TGameFlow::EGameState_GameFaile: return "EGameState_GameFaile";
        case TGameFlow::EGameState_GameRealFaile: return "EGameState_GameRealFaile";
        case TGameFlow::EGameState_PrePlaying: return "EGameState_PrePlaying";
        case TGameFlow::EGameState_RewardTimeEnd: return "EGameState_RewardTimeEnd";
        case TGameFlow::EGameState_WaittingUserAction: return "EGameState_WaittingUserAction";
    }
    // Reached by a number outside the enumerators, such as 13 cast to TGameFlow; it reads as the
    // unstarted state.
    return "EGameState_UnStart";
}

}  // namespace tovanest
