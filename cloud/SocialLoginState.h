#pragma once

namespace tovanest {

// The social sign-in's progress (numbers fixed): the kit signs in (LoginingToSDK), then the game
// waits for, or binds to, the cloud account (LoginingToKii).
enum class SocialLoginState { UnLogin = 0, Failed = 1, LoginingToSDK = 2, LoginingToKii = 3, Success = 4 };

}  // namespace tovanest
