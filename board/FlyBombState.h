#pragma once

namespace tovanest {

// Where a fly bomb's plane is in its life (numbers fixed). A plain plane takes off (PreFly), picks
// a target (Flying), flies there (Waitting), looks at what it finds (HitTarget) and strikes (End);
// a plane that finds no target circles once (Hover) and looks again.
enum class FlyBombState : int {
    PreFly = 0,
    Flying = 1,
    Waitting = 2,
    HitTarget = 3,
    Hover = 4,
    End = 5,
};

constexpr const char* ToString(FlyBombState state) {
    switch (state) {
        case FlyBombState::PreFly: return "PreFly";
        case FlyBombState::Flying: return "Flying";
        case FlyBombState::Waitting: return "Waitting";
        case FlyBombState::HitTarget: return "HitTarget";
        case FlyBombState::Hover: return "Hover";
        case FlyBombState::End: return "End";
    }
    return "?";
}

}  // namespace tovanest
