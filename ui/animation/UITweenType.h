#pragma once

namespace tovanest {

// The channel of a UI animation tween.
enum class UITweenType { Pos = 0, Scale = 1, Alpha = 2, Rotate = 3, Color = 4 };

}  // namespace tovanest
