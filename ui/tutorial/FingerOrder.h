#pragma once

namespace tovanest {

// The place of a tutorial target in the pointer's order. The numbers are stored in the tutorial
// data; `Max` only bounds the orders.
enum class FingerOrder : int {
    None = 0,
    Finger1 = 1,
    Finger2 = 2,
    Finger3 = 3,
    Finger4 = 4,
    Finger5 = 5,
    Finger6 = 6,
    Finger7 = 7,
    Finger8 = 8,
    Finger9 = 9,
    Finger10 = 10,
    Max = 11,
};

}  // namespace tovanest
