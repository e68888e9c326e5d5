#pragma once

namespace tovanest {

// What an outcome may keep of a request for the log: the registration's and the password login's
// bodies hold the password, the password login's answer holds the access token, and the
// file-server row's answer holds the file server's key and token.
enum class CloudSecrecy { None = 0, Body = 1, BodyAndAnswer = 2, Answer = 3 };

}  // namespace tovanest
