#pragma once

namespace tovanest {

// What one cell offers the fly bombs as an obstacle target: the hits its top obstacle can still
// take (0: no obstacle target here) and that obstacle's fly-bomb score, its weight in the draw.
struct FlyBombGridSnapShot {
    int canHitCount = 0;
    int percent = 0;

    friend bool operator==(const FlyBombGridSnapShot&, const FlyBombGridSnapShot&) = default;
};

}  // namespace tovanest
