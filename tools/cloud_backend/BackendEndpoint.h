#pragma once

namespace cloud_backend {

// The endpoints the backend tells apart, one per row of the client's endpoint table. Faults are
// scripted per endpoint and every logged request names the endpoint it reached.
enum class BackendEndpoint {
    Unknown,        // no endpoint: a path the backend does not serve (404)
    Register,       // POST   {base}/api/apps/{app}/users
    Login,          // POST   {base}/api/oauth2/token
    TokenLogin,     // GET    {base}/api/apps/{app}/users/me
    RefreshUser,    // GET    {base}/api/apps/{app}/users/{id | EMAIL:x | LOGIN_NAME:x}
    UpdateUser,     // POST   {base}/api/apps/{app}/users/{id}
    DeleteUser,     // DELETE {base}/api/apps/{app}/users/me
    Query,          // POST   <bucket>/query
    Count,          // POST   <bucket>/query with the count aggregation
    DeleteBucket,   // DELETE <bucket>/
    CreateRecord,   // POST   <bucket>/objects
    UpdateRecord,   // POST   <bucket>/objects/{id} with "X-HTTP-Method-Override: PATCH"
    ReadRecord,     // GET    <bucket>/objects/{id}
    DeleteRecord,   // DELETE <bucket>/objects/{id}
    DownloadBody,   // GET    <bucket>/objects/{id}/body
    UploadBody,     // PUT    <bucket>/objects/{id}/body
    PublishBody,    // POST   <bucket>/objects/{id}/body/publish
    ServerCode,     // POST   {base}/api/apps/{app}/server-code/versions/current/{name}
    Index,          // GET    {base}/api/apps/{app}/index
    PublicBody,     // GET    a link that a publication answered (no credentials)
};

// The endpoint's name as it stands above ("CreateRecord").
const char* EndpointName(BackendEndpoint endpoint);

}  // namespace cloud_backend
