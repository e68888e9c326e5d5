// What goes over the wire, on both server kinds, against the loopback backend: each operation's
// method, path and header set, headers in order; the base-URL table; values in paths encoded.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cloud/CloudBucket.h"
#include "cloud/CloudObjectBody.h"
#include "cloud/CloudServerCodeEntry.h"
#include "cloud/CloudServerUrls.h"
#include "cloud/HeadLoader.h"
#include "platform/json/Value.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Runs its test body once for Kii and once for Quillora, with the kind read from GetParam().
// Expected builds the header list a request should carry and Wire extracts the list it did carry,
// both as ordered name and value pairs, so one EXPECT_EQ checks names, values and order together.
class CloudWireTest : public testing::CloudTest, public ::testing::WithParamInterface<BackendKind> {
protected:
    // The header set named by `set` as this kind sends it ("auth" and Q spelled out).
    Headers Expected(const std::string& set) const {
        const std::string app = m_backend.settings().appId;
        // Quillora has one shape for its headers: token, content type, app id. The set name
        // matters on this branch just for "text", which swaps the content type; "query", "delete"
        // and "download" give the same JSON list.
        if (GetParam() == BackendKind::Quillora) {
            const std::string type =
                set == "text" ? "text/plain;charset=utf-8" : "application/json;charset=utf-8";
            return {{"quillora-token", aliceToken}, {"Content-Type", type}, {"quillora-appid", app}};
        }
        // The three headers that identify the caller to Kii, in wire order. The sets below differ
        // in what stands before or after them.
        const Headers auth{{"Authorization", "Bearer " + aliceToken},
                           {"x-kii-appid", app},
                           {"x-kii-appkey", m_backend.settings().appKey}};
        // The first list is taken by value, so it can grow in place and be returned. For "query"
        // the result is Content-Type, Authorization, x-kii-appid, x-kii-appkey; for "text" the
        // Content-Type comes last instead.
        auto with = [&](Headers before, Headers after) {
            before.insert(before.end(), auth.begin(), auth.end());
            before.insert(before.end(), after.begin(), after.end());
            return before;
        };
        if (set == "query") return with({{"Content-Type", "application/vnd.kii.QueryRequest+json"}}, {});
        if (set == "object" || set == "endpoint") return with({{"Content-Type", "application/json"}}, {});
        if (set == "delete") return auth;
        if (set == "download") return with({}, {{"Accept", "*/*"}});
        if (set == "text") return with({}, {{"Content-Type", "text/plain"}});
        if (set == "image") return with({}, {{"Content-Type", "image/jpeg"}});
        if (set == "publish") {
            return with({}, {{"Content-Type", "application/vnd.kii.ObjectBodyPublicationRequest+json"},
                             {"Accept", "application/vnd.kii.ObjectBodyPublicationResponse+json"}});
        }
        // ADD_FAILURE records the failure without leaving the function, so a value must still be
        // returned. The message names the unknown set, which a plain header mismatch would not.
        ADD_FAILURE() << "no header set " << set;
        return {};
    }

    // Walks the names HeaderNames gives and looks each one up in the recorded headers, so the
    // result follows that order. The inner loop stops at the first match: a name recorded twice
    // yields its first value, and a name with no entry adds nothing.
    static Headers Wire(const cloud_backend::BackendRequest& request) {
        Headers headers;
        for (const auto& name : HeaderNames(request)) {
            for (const auto& [n, v] : request.headers) {
                if (n == name) {
                    headers.emplace_back(n, v);
                    break;
                }
            }
        }
        return headers;
    }
};

// Sends the operations first, waiting where one depends on another, then compares what the backend
// recorded with a table. The waits count callbacks in `done`, so a new operation has to raise the
// expected totals as well.
TEST_P(CloudWireTest, EveryOperationSendsItsMethodPathAndHeaderSetInOrder) {
    Use(GetParam());
    const bool kii = GetParam() == BackendKind::Kii;
    auto bucket = CloudBucket::Make("Notes", BucketScope::Application);
    auto record = bucket->CreateNewObj();
    record->Item("score", 1);
    int done = 0;
    // Takes whatever arguments a callback passes, so one counter serves operations with different
    // signatures. It counts failed answers too; the status check in the table loop is what shows
    // that the requests were accepted.
    auto count = [&](auto&&...) { ++done; };

    // This save has to finish alone: the record gets its id from it, and the second save, the
    // refresh and the body requests below have that id in their paths.
    record->Save(count);
    ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
    const std::string id = record->Id();
    ASSERT_FALSE(id.empty());
    record->Item("score", 2);
    // The record has an id by now, so this Save goes out as the update. With the refresh and the
    // text upload it brings the count from 1 to 4, and the wait below makes sure a body is stored
    // before it is downloaded.
    record->Save(count);
    record->Refresh(count);
    record->Body->UploadTextBody("hello", count);
    ASSERT_TRUE(PumpUntil([&] { return done == 4; }));
    record->Body->DownLoadText(count);
    bucket->Query(std::nullopt, count);
    bucket->Count(std::nullopt, count);
    CloudServerCodeEntry().Execute("del_friend", Value::object({{"id", bob}}), count);
    // Four answers so far plus the download, query, count and server code call make 8. On Kii the
    // image upload makes 9 and the publication 10.
    int expected = 8;
    if (kii) {
        record->Body->UploadImgBody("\xFF\xD8\xFF\xD9", count);
        ASSERT_TRUE(PumpUntil([&] { return done == 9; }));
        record->Body->Publish([&](const std::optional<std::string>&) { ++done; });
        expected = 10;
    }
    ASSERT_TRUE(PumpUntil([&] { return done == expected; }));
    // Deleted after the other answers are in, since the requests above still need the record. The
    // bucket follows on Kii once the record's deletion has been answered, which takes the count to
    // 12 there and leaves it at 9 on Quillora.
    record->Delete(count);
    ASSERT_TRUE(PumpUntil([&] { return done == expected + 1; }));
    if (kii) {
        bucket->Delete(count);
        ASSERT_TRUE(PumpUntil([&] { return done == expected + 2; }));
    }

    // Paths are written here without the kind's leading segment, which the loop below puts in
    // front, so one table serves both kinds.
    const std::string app = "/api/apps/" + m_backend.settings().appId;
    const std::string objects = app + "/buckets/Notes/objects";
    // One expected request. `set` is a name that Expected understands, and `kiiOnly` defaults to
    // false so that just the rows for operations sent to Kii alone need to spell it out.
    struct Row {
        BackendEndpoint endpoint;
        std::string method;
        std::string path;
        std::string set;
        bool kiiOnly = false;
    };
    // Query and Count share method, path and header set, so the endpoint alone tells their
    // recorded requests apart. The bucket's deletion keeps a trailing slash in its path and
    // carries the query header set.
    const std::vector<Row> rows = {
        {BackendEndpoint::CreateRecord, "POST", objects, "object"},
        {BackendEndpoint::UpdateRecord, "POST", objects + "/" + id, "object"},
        {BackendEndpoint::ReadRecord, "GET", objects + "/" + id, "object"},
        {BackendEndpoint::UploadBody, "PUT", objects + "/" + id + "/body", "text"},
        {BackendEndpoint::DownloadBody, "GET", objects + "/" + id + "/body", "download"},
        {BackendEndpoint::Query, "POST", app + "/buckets/Notes/query", "query"},
        {BackendEndpoint::Count, "POST", app + "/buckets/Notes/query", "query"},
        {BackendEndpoint::ServerCode, "POST", app + "/server-code/versions/current/del_friend", "endpoint"},
        {BackendEndpoint::DeleteRecord, "DELETE", objects + "/" + id, "delete"},
        {BackendEndpoint::PublishBody, "POST", objects + "/" + id + "/body/publish", "publish", true},
        {BackendEndpoint::DeleteBucket, "DELETE", app + "/buckets/Notes/", "query", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(cloud_backend::EndpointName(row.endpoint));
        // These rows have no request on Quillora, and the emptiness assertion below would end the
        // whole test there.
        if (row.kiiOnly && !kii) continue;
        auto requests = Requests(row.endpoint);
        ASSERT_FALSE(requests.empty());
        // The earliest request of the endpoint. For UploadBody on Kii that is the text upload; the
        // image upload is checked after the loop.
        const auto& request = requests.front();
        EXPECT_EQ(request.method, row.method);
        const std::string prefix = std::string("/") + cloud_backend::KindSegment(GetParam());
        EXPECT_EQ(request.path, prefix + row.path);
        Headers expected = Expected(row.set);
        // An update travels as a POST with the real verb in an override header. That header comes
        // before the rest of the "object" set, on both kinds.
        if (row.endpoint == BackendEndpoint::UpdateRecord) {
            expected.insert(expected.begin(), {"X-HTTP-Method-Override", "PATCH"});
        }
        EXPECT_EQ(Wire(request), expected);
        EXPECT_LT(request.status, 400) << request.body;
    }
    // The table looked at the first upload only. The size is asserted before index 1 is read, and
    // also shows that no upload was repeated.
    if (kii) {
        auto upload = Requests(BackendEndpoint::UploadBody);
        ASSERT_EQ(upload.size(), 2u);
        EXPECT_EQ(Wire(upload[1]), Expected("image"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, CloudWireTest, ::testing::Values(BackendKind::Kii, BackendKind::Quillora),
                         [](const auto& info) { return std::string(cloud_backend::KindSegment(info.param)); });

// The thirteen header sets as each kind applies them, the user and login sets included.
TEST(HeadLoader, EachSlotSetsItsHeadersInOrder) {
    // The two parameter sets differ in the server type alone, so a difference between the
    // resulting headers comes from that choice.
    HeadParameters kii{"tok", "app", "key", CloudServerType::Kii, "https://x"};
    HeadParameters quillora{"tok", "app", "key", CloudServerType::Quillora, "https://x"};
    const Headers auth{{"Authorization", "Bearer tok"}, {"x-kii-appid", "app"}, {"x-kii-appkey", "key"}};
    // Argument order decides the place of the extra header: join({Content-Type}, auth) puts it
    // first, join(auth, {Content-Type}) puts it last.
    auto join = [](Headers a, const Headers& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Headers q{{"quillora-token", "tok"}, {"Content-Type", "application/json;charset=utf-8"}, {"quillora-appid", "app"}};
    using Slot = void (HeadLoader::*)(platform::WebRequest&, const HeadParameters&) const;
    struct Case {
        const char* name;
        Slot slot;
        Headers kii;
        Headers quillora;
    };
    // An empty Quillora list, as for the image upload and the publication, means that the slot
    // must leave the request without headers; it does not mean the case is skipped.
    const Case cases[] = {
        {"register", &HeadLoader::SetRegisterHead,
         {{"Content-Type", "application/vnd.kii.RegistrationRequest+json"}, {"x-kii-appid", "app"}, {"x-kii-appkey", "key"}},
         q},
        {"login", &HeadLoader::SetLoginHead,
         {{"Content-Type", "application/json"}, {"x-kii-appid", "app"}, {"x-kii-appkey", "key"}}, q},
        {"token login", &HeadLoader::SetLoginTokenHead, auth, q},
        {"refresh", &HeadLoader::SetRefreshHead, auth, q},
        {"query", &HeadLoader::SetQueryHead, join({{"Content-Type", "application/vnd.kii.QueryRequest+json"}}, auth), q},
        {"update user", &HeadLoader::SetUpdateUserHead,
         join({{"Content-Type", "application/vnd.kii.UserUpdateRequest+json"}}, auth), q},
        {"update record", &HeadLoader::SetUpdateObjectHead, join({{"Content-Type", "application/json"}}, auth), q},
        {"delete", &HeadLoader::SetDeleteHead, auth, q},
        {"server code", &HeadLoader::SetServerEndPointHead, join({{"Content-Type", "application/json"}}, auth), q},
        {"download", &HeadLoader::SetDownLoadHead, join(auth, {{"Accept", "*/*"}}), q},
        {"upload image", &HeadLoader::SetUploadLoadImgHead, join(auth, {{"Content-Type", "image/jpeg"}}), {}},
        {"upload text", &HeadLoader::SetUploadLoadTextHead, join(auth, {{"Content-Type", "text/plain"}}),
         {{"quillora-token", "tok"}, {"Content-Type", "text/plain;charset=utf-8"}, {"quillora-appid", "app"}}},
        {"publish", &HeadLoader::SetPublishHead,
         join(auth, {{"Content-Type", "application/vnd.kii.ObjectBodyPublicationRequest+json"},
                     {"Accept", "application/vnd.kii.ObjectBodyPublicationResponse+json"}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WebRequest onKii(platform::WebRequestKind::Text, "POST", "https://x");
        (HeadLoader::Instance().*c.slot)(onKii, kii);
        EXPECT_EQ(onKii.headers(), c.kii);
        platform::WebRequest onQuillora(platform::WebRequestKind::Text, "POST", "https://x");
        (HeadLoader::Instance().*c.slot)(onQuillora, quillora);
        EXPECT_EQ(onQuillora.headers(), c.quillora);
        platform::WebRequest onNone(platform::WebRequestKind::Text, "POST", "https://x");
        // Default parameters name no usable server kind, so the slot must throw. The check on the
        // next line shows that it throws before it has set a header, not halfway through.
        EXPECT_THROW((HeadLoader::Instance().*c.slot)(onNone, HeadParameters{}), std::logic_error);
        EXPECT_TRUE(onNone.headers().empty());
    }
    EXPECT_EQ(HeadLoader::GetHeader(CloudServerType::None), nullptr);
}

TEST(CloudServerUrls, SiteCodesChooseTheirKindsEntry) {
    CloudServerUrls urls;
    urls.Kii = CloudServerUrls::ParseList("cn=https://k-cn;cn3=https://k-cn3;us=https://k-us/;jp=https://k-jp;"
                                          "sg=https://k-sg;bj=https://k-bj;us_varro=https://k-varro");
    urls.Quillora = CloudServerUrls::ParseList("cn=https://q-cn; us = https://q-us;bj=https://q-bj;us_varro=https://q-varro");
    struct Case {
        const char* site;
        const char* kii;
        const char* quillora;
    };
    // Lookup ignores case, as "US" shows. Quillora maps cn3 to its cn entry, and jp and sg to us.
    // On Kii, bj and us_varro give an empty URL although the list above holds entries for them,
    // and an unknown or empty site gives an empty URL on both kinds.
    const Case cases[] = {
        {"cn", "https://k-cn", "https://q-cn"},     {"cn3", "https://k-cn3", "https://q-cn"},
        {"us", "https://k-us", "https://q-us"},     {"US", "https://k-us", "https://q-us"},
        {"jp", "https://k-jp", "https://q-us"},     {"sg", "https://k-sg", "https://q-us"},
        {"bj", "", "https://q-bj"},                 {"us_varro", "", "https://q-varro"},
        {"de", "", ""},                             {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(urls.Find(c.site, CloudServerType::Kii), c.kii);
        EXPECT_EQ(urls.Find(c.site, CloudServerType::Quillora), c.quillora);
        EXPECT_EQ(urls.Find(c.site, CloudServerType::None), "");
    }
}

class CloudPathTest : public testing::CloudTest {};

TEST_F(CloudPathTest, NamesAndIdsInPathsArePercentEncoded) {
    Use(BackendKind::Quillora);
    // Holds a slash, a question mark, an equals sign, a hash and a blank. Left raw, the slash
    // would split the path segment, the question mark would start a query string and the hash a
    // fragment.
    const std::string name = "team/1?x=2#top et";
    bool done = false;
    CloudBucket::Make(name, BucketScope::Application)->Query(std::nullopt, [&](auto&&...) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    auto query = Requests(BackendEndpoint::Query);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_NE(query[0].target.find("/buckets/team%2F1%3Fx%3D2%23top%20et/query"), std::string::npos) << query[0].target;

    // Without this reset the next wait would be satisfied by the query's answer and return before
    // the server code call was recorded.
    done = false;
    CloudServerCodeEntry().Execute("clear_user1/../x", std::nullopt, [&](auto&&...) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // The slashes are encoded while the dots stay, so "/../" cannot act as a step up in the path
    // and the entry name remains a single segment.
    EXPECT_NE(LastRequest().target.find("/server-code/versions/current/clear_user1%2F..%2Fx"), std::string::npos)
        << LastRequest().target;
}

}  // namespace
}  // namespace tovanest
