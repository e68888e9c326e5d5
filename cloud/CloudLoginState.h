/*
 * The steps of a login, with the number each one has.
 */
#pragma once

namespace tovanest {

enum class CloudLoginState { UnLogin = 0, LoginFailed = 1, Logining = 2, LoginSuccess = 3 };

}  // namespace tovanest
