#pragma once

namespace tovanest {

// Whose a bucket is: the application's, a group's or the logged-in user's.
enum class BucketScope { Application = 0, Group = 1, User = 2 };

}  // namespace tovanest
