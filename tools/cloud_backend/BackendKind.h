#pragma once

namespace cloud_backend {

// The two server kinds the loopback backend speaks, numbered as the game numbers its server kinds.
// Each kind answers under its own base URL and keeps its own users, tokens and buckets.
enum class BackendKind { Kii = 1, Quillora = 2 };

// "kii" or "quillora": the first segment of the kind's base URL path.
const char* KindSegment(BackendKind kind);

}  // namespace cloud_backend
