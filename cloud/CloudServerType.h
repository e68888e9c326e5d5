#pragma once

namespace tovanest {

// The kind of backend a build talks to; the numbers are the settings' values.
enum class CloudServerType { None = 0, Kii = 1, Quillora = 2 };

}  // namespace tovanest
