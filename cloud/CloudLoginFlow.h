#pragma once

namespace tovanest {

// How far the running or last login came.
enum class CloudLoginFlow {
    None = 0,
    TryRegisterUser = 1,
    TryLoginAccount = 2,
    TryLoginWithToken = 3,
    TryGetShareData = 4,
    EndLogin = 5,
};

}  // namespace tovanest
