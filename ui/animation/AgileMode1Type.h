#pragma once

namespace tovanest {

// The kind of carrier a flying animation uses: none, a sprite by name, or a given scene object.
enum class AgileMode1Type { None = 0, Image = 1, Object = 2 };

}  // namespace tovanest
