#pragma once

namespace tovanest {

// The URL kinds of bucket operations; only Query and Delete select a URL.
enum class BucketOpt { Add = 0, Edit = 1, Query = 2, Delete = 3 };

}  // namespace tovanest
