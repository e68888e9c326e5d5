#pragma once

namespace tovanest {

// What an outcome may keep of a request for the log: the registration's and the password login's
// bodies hold the password, and the password login's answer holds the access token.
enum class CloudSecrecy { None = 0, Body = 1, BodyAndAnswer = 2 };

}  // namespace tovanest
