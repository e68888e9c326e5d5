/*
 * Turns the two enums into fixed texts: the URL segment of a server kind and the printed name of
 * an endpoint. Both return string literals, so the caller neither frees nor copies them.
 */
#include "tools/cloud_backend/BackendEndpoint.h"
#include "tools/cloud_backend/BackendKind.h"

namespace cloud_backend {

// Any value but Kii gives "quillora". The request handler compares the first path segment with
// these same two words, so both places must change together.
const char* KindSegment(BackendKind kind) { return kind == BackendKind::Kii ? "kii" : "quillora"; }

const char* EndpointName(BackendEndpoint endpoint) {
    switch (endpoint) {
    case BackendEndpoint::Unknown: return "Unknown";
    case BackendEndpoint::Register: return "Register";
    case BackendEndpoint::Login: return "Login";
    case BackendEndpoint::TokenLogin: return "TokenLogin";
    case BackendEndpoint::RefreshUser: return "RefreshUser";
    case BackendEndpoint::UpdateUser: return "UpdateUser";
    case BackendEndpoint::DeleteUser: return "DeleteUser";
    case BackendEndpoint::Query: return "Query";
    case BackendEndpoint::Count: return "Count";
    case BackendEndpoint::DeleteBucket: return "DeleteBucket";
    case BackendEndpoint::CreateRecord: return "CreateRecord";
    case BackendEndpoint::UpdateRecord: return "UpdateRecord";
    case BackendEndpoint::ReadRecord: return "ReadRecord";
    case BackendEndpoint::DeleteRecord: return "DeleteRecord";
    case BackendEndpoint::DownloadBody: return "DownloadBody";
    case BackendEndpoint::UploadBody: return "UploadBody";
    case BackendEndpoint::PublishBody: return "PublishBody";
    case BackendEndpoint::ServerCode: return "ServerCode";
    case BackendEndpoint::Index: return "Index";
    case BackendEndpoint::PublicBody: return "PublicBody";
    }
    // Reached only by a number cast to the enum that matches none of the cases above.
    return "Unknown";
}

}  // namespace cloud_backend
