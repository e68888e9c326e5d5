#pragma once

namespace tovanest {

// The Android system's version facts.
class AndroidVersion {
public:
    // The API level: the static field "SDK_INT" of "android.os.Build$VERSION". 0 (logged) when the
    // class cannot be reached.
    static int SDK_INT();
};

}  // namespace tovanest
