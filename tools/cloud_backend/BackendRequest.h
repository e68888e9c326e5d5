#pragma once

#include <string>

#include "platform/web/WebTransport.h"
#include "tools/cloud_backend/BackendEndpoint.h"
#include "tools/cloud_backend/BackendKind.h"

namespace cloud_backend {

// One request as the backend received it, for tests to read back.
struct BackendRequest {
    BackendKind kind = BackendKind::Kii;
    BackendEndpoint endpoint = BackendEndpoint::Unknown;
    std::string method;
    std::string target;            // path and query as sent, still percent-encoded
    std::string path;              // the path after percent-decoding
    platform::HeaderList headers;  // in the order they came over the wire
    std::string body;
    int status = 0;                // the status answered; 0 when dropped or never answered
};

}  // namespace cloud_backend
