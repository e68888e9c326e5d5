#pragma once

namespace tovanest {

// How a credited element reaches its goal: a sparkle on the goal icon after a short delay, an
// icon flying from the cell to the goal, or the obstacle's own effect that completes the credit.
enum class CollectEffectType : int { IdleEffect = 0, FlyEffect = 1, BySelf = 2 };

}  // namespace tovanest
