/*
 * Answers HTTP requests on a loopback port as a small in-memory cloud service with accounts,
 * tokens, buckets of JSON records, record bodies and public links. A request is split into path
 * segments, classified as an endpoint and logged; then a scripted fault may step in, or serve
 * checks app, key and token and passes it to the account, bucket or server-code handler. The
 * realms, faults and log sit behind one mutex, held from logging to the finished answer except
 * while a request waits. The public methods seed, inspect and steer that same state from outside.
 */
#include "tools/cloud_backend/CloudBackend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "platform/testing/LoopbackServer.h"
#include "tools/cloud_backend/ClauseMatcher.h"
#include "tools/cloud_backend/TeamTableRules.h"

namespace cloud_backend {

using platform::LoopbackRequest;
using platform::LoopbackResponse;
using platform::json::Value;

namespace {

// The application bucket whose single row is made up for each caller at query time. No record is
// stored for it through requests: bucketRequest refuses everything but a query or a count.
constexpr const char* kFileServerBucket = "FileServerBucket";

// Fields the server keeps for itself: a writer cannot set them.
bool SystemField(const std::string& key) {
    // Such keys are dropped without an error when a record is created or updated. "safetySave" and
    // "coverid" are instructions to the server: the handlers read them from the request first, and
    // this filter then keeps them out of the stored record.
    return key == "_id" || key == "_owner" || key == "_created" || key == "_modified" || key == "_version" ||
           key == "_createTime" || key == "safetySave" || key == "coverid";
}

// Fields of a user that are the account's, not the game's.
bool AccountField(const std::string& key) {
    // Registration and update both skip these keys, so User::fields holds none of them. userJson
    // relies on that: it copies the game's fields last, and a "userID" among them would overwrite
    // the account's own.
    return key == "userID" || key == "_id" || key == "loginName" || key == "password" || key == "emailAddress" ||
           key == "numid" || key == "_time" || key == "_created" || key == "_modified";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: std::tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes one path segment; a broken escape is kept as it stands.
std::string DecodeSegment(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Two characters must follow the "%". For "%41" the size is 3 and i is 0, so 0 + 2 < 3
        // holds and 4 * 16 + 1 = 65 gives "A"; a lone "%4" at the end falls through and is copied.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexDigit(s[i + 1]);
            const int lo = HexDigit(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// The segments of the raw path (query cut off), each percent-decoded, so an encoded "/" stays
// inside its segment. "a/b/" gives {"a", "b", ""}.
std::vector<std::string> Segments(const std::string& target) {
    std::string path = target.substr(0, target.find('?'));
    std::vector<std::string> out;
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    // The "<=" lets a trailing slash produce its empty last segment: for "a/b/" the start reaches
    // 4, the size of the path, and one more empty piece is pushed. An empty path or "/" therefore
    // gives one empty segment, not an empty list.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        out.push_back(DecodeSegment(std::string_view(path).substr(start, end - start)));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

// Formats whole seconds in UTC, with the milliseconds cut off: 1893456000000 gives "Tue, 01 Jan
// 2030 00:00:00 GMT". The reentrant gmtime_r fills a local struct, so server threads do not share
// a buffer.
std::string HttpDate(std::int64_t ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

// The UTC text that Quillora sign-in answers carry as "_time", for example "2030-01-01 00:00:00"
// for 1893456000000.
std::string TimeText(std::int64_t ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The request's body when it is a JSON object.
std::optional<Value> ObjectBody(const LoopbackRequest& request) {
    // Text that does not parse and JSON of another kind, such as an array, both come back as
    // nullopt, so callers have a single failure to answer with 400.
    auto v = platform::json::parse(request.body);
    if (!v || !v->is_object()) return std::nullopt;
    return v;
}

// obj[key] when obj is an object that has it.
const Value* Member(const Value& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A number field read as milliseconds, from a number or its decimal text.
std::optional<std::int64_t> Millis(const Value& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) return static_cast<std::int64_t>(v.get<double>());
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Without this test an empty text would pass as 0, because strtoll would stop right at the
        // terminating zero. The same end test below rejects trailing characters: "12" is read,
        // "12x" is not.
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        const long long n = std::strtoll(s.c_str(), &end, 10);
        if (end != nullptr && *end == '\0') return n;
    }
    return std::nullopt;
}

// What a handler returns before handle turns it into a response. JSON is kept as a value until
// then, so that a fault can ask for it to be spread over lines; raw is sent as it stands and
// counts only when hasJson is false.
struct Answer {
    int status = 200;
    Value json;             // the body, when it is JSON
    bool hasJson = false;
    std::string raw;        // the body otherwise
    std::string contentType = "application/json;charset=UTF-8";

    static Answer Json(int status, Value body) {
        Answer a;
        a.status = status;
        a.json = std::move(body);
        a.hasJson = true;
        return a;
    }
    static Answer Error(int status, const std::string& code, const std::string& message) {
        return Json(status, Value{{"errorCode", code}, {"message", message}});
    }
    static Answer Empty(int status) {
        Answer a;
        a.status = status;
        return a;
    }
};

struct Record {
    Value fields;  // the record's JSON, system fields included
    // No value means that no body was uploaded, which differs from an uploaded empty body: a
    // download answers 404 for the first and 200 for the second.
    std::optional<std::string> body;
    std::string bodyType;

    // The id and the owner live only inside the JSON. Code that replaces fields as a whole would
    // lose both, and with them the lookup and the ownership checks.
    std::string id() const { return fields.value("_id", std::string()); }
    std::string owner() const { return fields.value("_owner", std::string()); }
};

using Bucket = std::vector<Record>;

struct User {
    std::string id;
    std::string loginName;
    std::string password;
    std::int64_t numId = 0;
    Value fields = Value::object();  // the game's own fields
    // The buckets under "users/me". They go with the user when the account is erased, whereas rows
    // the user owns in a realm's buckets need eraseOwned.
    std::map<std::string, Bucket> buckets;
};

// The users, tokens and buckets of one app of one kind.
struct Realm {
    BackendKind kind = BackendKind::Kii;
    std::string appId;
    bool isFileServer = false;
    std::vector<User> users;
    std::map<std::string, std::string> tokens;  // token -> user id (on the file server: owner id)
    std::map<std::string, Bucket> buckets;
    // Each realm counts for itself, so the first user of either kind gets the same number id.
    std::int64_t nextNumId = 0;
    // Asked before a write to a team table and told afterwards about created and deleted rows, so
    // both calls around a write belong together.
    TeamTableRules teamRules;

    // The pointer leads into the users vector. Adding or erasing a user may invalidate it, so it
    // must not be kept across either.
    User* findUser(const std::string& id) {
        for (auto& u : users) {
            if (u.id == id) return &u;
        }
        return nullptr;
    }
    // The stored rows of an application bucket, for the team tables' rules.
    TeamTableRules::Rows rows() const {
        // The returned callable holds this realm's pointer and looks the bucket up on each call.
        // The pointers it yields lead into the bucket's vector and last only until that bucket
        // changes. An unknown name gives an empty list and, unlike operator[], creates no bucket.
        return [this](const std::string& name) {
            std::vector<const Value*> found;
            if (auto it = buckets.find(name); it != buckets.end()) {
                for (const Record& r : it->second) found.push_back(&r.fields);
            }
            return found;
        };
    }
    User* findLogin(const std::string& loginName) {
        for (auto& u : users) {
            if (u.loginName == loginName) return &u;
        }
        return nullptr;
    }
};

// A link remembers where the record is to be found, not the record itself. publicBody looks it up
// on each visit, so a newly uploaded body shows under the old link and a deleted record makes the
// link answer 404. The realm pointer stays good because the realms are members of Impl.
struct Published {
    Realm* realm = nullptr;
    bool userScope = false;
    std::string userId;
    std::string bucket;
    std::string recordId;
    std::int64_t expiresAt = 0;
};

struct ScriptedFault {
    BackendFault fault;
    // Requests still to be hit, counted down in handle; a negative number is not counted.
    int left = -1;
};

}  // namespace

// The mutex covers the realms, tokens, links, faults, log and random generator. The clock is
// atomic and is read and set without it. Settings and port are written in the constructor before
// the request handler is installed and only read afterwards, which is why they need no lock.
struct CloudBackend::Impl {
    BackendSettings settings;
    std::unique_ptr<platform::LoopbackServer> server;
    int port = 0;
    std::atomic<std::int64_t> clockMs{0};

    mutable std::mutex mutex;
    std::condition_variable released;  // held requests look again: a fault was cleared or the backend stops
    bool stopping = false;
    // Goes up with each clearFaults. A held request remembers the number it saw and leaves when it
    // differs, so a clear that happened before the request arrived cannot release it.
    std::uint64_t faultGeneration = 0;
    int held = 0;

    Realm kii;
    Realm quillora;
    Realm files;
    // Keeps one file-server token per user, so repeated queries for the row hand out the same
    // token. Each value is also a key in files.tokens, and the two entries must be removed
    // together.
    std::map<std::pair<BackendKind, std::string>, std::string> fileTokens;  // (kind, user id) -> token
    std::map<std::string, Published> published;
    std::map<std::pair<BackendKind, BackendEndpoint>, ScriptedFault> faults;
    // The number beside each request lets handle find its own entry again after a wait, when other
    // requests may have been appended or the log emptied.
    std::vector<std::pair<std::uint64_t, BackendRequest>> log;
    std::uint64_t nextSeq = 0;
    std::mt19937_64 random{std::random_device{}()};

    // ---- helpers (under mutex) ----
    std::string randomHex(int digits) {
        static const char* hex = "0123456789abcdef";
        std::string s;
        for (int i = 0; i < digits; ++i) s.push_back(hex[random() % 16]);
        return s;
    }
    Realm& mainRealm(BackendKind kind) { return kind == BackendKind::Kii ? kii : quillora; }
    const Realm& mainRealm(BackendKind kind) const { return kind == BackendKind::Kii ? kii : quillora; }
    std::string base(BackendKind kind) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + KindSegment(kind);
    }
    std::int64_t now() const { return clockMs.load(); }
    // A stamp that is later than `previous` even when the clock stands still, so that a newer
    // copy is always told from an older one.
    std::int64_t stampAfter(std::int64_t previous) const { return std::max(now(), previous + 1); }

    // Adds a token beside the user's earlier ones, which stay valid: a new login does not end an
    // older session. No expiry is stored with it.
    std::string newToken(Realm& realm, const std::string& userId) {
        std::string token = randomHex(40);
        realm.tokens[token] = userId;
        return token;
    }

    // Returns the new user's id, or an empty string when the login name is taken, in which case no
    // number id is used up. The fields may be a whole registration body, since the account keys in
    // it are filtered out below.
    std::string addUser(Realm& realm, const std::string& loginName, const std::string& password, const Value& fields) {
        if (realm.findLogin(loginName) != nullptr) return {};
        User u;
        u.id = randomHex(8) + "-" + randomHex(4) + "-" + randomHex(4) + "-" + randomHex(12);
        u.loginName = loginName;
        u.password = password;
        u.numId = realm.nextNumId++;
        if (fields.is_object()) {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (!AccountField(it.key())) u.fields[it.key()] = it.value();
            }
        }
        realm.users.push_back(std::move(u));
        // The id is read from the stored user because u has been moved from.
        return realm.users.back().id;
    }

    // Builds the account as its owner sees it. Kii shows the number id only inside "emailAddress",
    // as the number followed by the configured suffix, while Quillora gives it as the number
    // "numid". The password is not copied in.
    Value userJson(const Realm& realm, const User& u) const {
        Value j = Value::object();
        if (realm.kind == BackendKind::Kii) {
            j["userID"] = u.id;
            j["loginName"] = u.loginName;
            j["emailAddress"] = std::to_string(u.numId) + settings.emailSuffix;
        } else {
            j["_id"] = u.id;
            j["loginName"] = u.loginName;
            j["numid"] = u.numId;
        }
        for (auto it = u.fields.begin(); it != u.fields.end(); ++it) j[it.key()] = it.value();
        return j;
    }

    // Appends without looking for a record of the same id or checking that the owner exists; both
    // are left to the caller. That matters for a chosen id, because lookups by id stop at the
    // first match. An empty id asks for a random one.
    std::string addRecord(Bucket& bucket, const std::string& owner, const Value& fields, std::string id) {
        Record r;
        r.fields = Value::object();
        if (id.empty()) id = randomHex(8) + "-" + randomHex(4) + "-" + randomHex(12);
        r.fields["_id"] = id;
        r.fields["_owner"] = owner;
        // One reading of the clock serves both stamps, so a record that was not updated has equal
        // "_created" and "_modified".
        const std::int64_t t = now();
        r.fields["_created"] = t;
        r.fields["_modified"] = t;
        r.fields["_version"] = 1;
        if (fields.is_object()) {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (!SystemField(it.key())) r.fields[it.key()] = it.value();
            }
        }
        bucket.push_back(std::move(r));
        return id;
    }

    // The file-server row for one caller: no app key, and a token that reaches only the
    // caller's own records on the file server.
    Value fileServerRow(BackendKind kind, const std::string& userId) {
        auto key = std::make_pair(kind, userId);
        auto it = fileTokens.find(key);
        // The token is made on the first query and registered in the files realm under the user's
        // id. That id is then the caller on the file server, so it also becomes the owner of the
        // records stored there.
        if (it == fileTokens.end()) it = fileTokens.emplace(key, newToken(files, userId)).first;
        Value row = Value::object();
        row["_id"] = "file-server";
        row["_owner"] = userId;
        // Uses the start time, not the current clock, so the row looks unchanged however far the
        // clock is moved.
        row["_created"] = settings.clockMs;
        row["_modified"] = settings.clockMs;
        row["AppId"] = files.appId;
        row["Token"] = it->second;
        // Callers of both kinds are sent to the Kii base URL, since the file server is answered as
        // a Kii app.
        row["Url"] = base(BackendKind::Kii);
        return row;
    }

    // Covers the realm's own buckets only, not those inside its users. A bucket that ends up empty
    // keeps its entry.
    void eraseOwned(Realm& realm, const std::string& owner) {
        for (auto& [name, bucket] : realm.buckets) {
            std::erase_if(bucket, [&](const Record& r) { return r.owner() == owner; });
        }
    }

    // ---- the request ----
    LoopbackResponse handle(const LoopbackRequest& request);
    Answer serve(const LoopbackRequest& request, BackendKind kind, const std::vector<std::string>& segs,
                 BackendEndpoint endpoint);
    BackendEndpoint classify(const LoopbackRequest& request, const std::vector<std::string>& segs) const;
    Answer bucketRequest(const LoopbackRequest& request, Realm& realm, const std::string& caller, Bucket& bucket,
                         const std::string& bucketName, bool userScope, const std::vector<std::string>& tail,
                         BackendEndpoint endpoint);
    Answer publicBody(const std::string& key);
    Answer queryRequest(const LoopbackRequest& request, Realm& realm, const std::string& caller, const Bucket& bucket,
                        bool fileRow, bool shared, bool count);
    Answer accountRequest(const LoopbackRequest& request, Realm& realm, User& me, const std::vector<std::string>& rest,
                          BackendEndpoint endpoint);
    Answer serverCode(Realm& realm, const std::string& caller, const std::string& name, const std::string& body);
};

// Names the endpoint a request is for, from its method and path alone.
BackendEndpoint CloudBackend::Impl::classify(const LoopbackRequest& request,
                                             const std::vector<std::string>& segs) const {
    const std::string& m = request.method;
    // segs[0] is the kind.
    if (segs.size() == 3 && segs[1] == "public") return m == "GET" ? BackendEndpoint::PublicBody : BackendEndpoint::Unknown;
    // Everything but a public link starts with kind/api. The size tests throughout this method are
    // what serve and the handlers rely on when they index segs, rest and tail without checking
    // again.
    if (segs.size() < 3 || segs[1] != "api") return BackendEndpoint::Unknown;
    // The password login is the one call under "api" without an app in its path, so serve takes
    // the app id from the header instead.
    if (segs.size() == 4 && segs[2] == "oauth2" && segs[3] == "token") {
        return m == "POST" ? BackendEndpoint::Login : BackendEndpoint::Unknown;
    }
    if (segs.size() < 5 || segs[2] != "apps") return BackendEndpoint::Unknown;
    // What follows kind/api/apps/{app}. For "/kii/api/apps/x/buckets/b/objects" rest is {buckets,
    // b, objects} and the tail below is {objects}.
    std::vector<std::string> rest(segs.begin() + 4, segs.end());
    if (rest.size() == 1 && rest[0] == "index") return m == "GET" ? BackendEndpoint::Index : BackendEndpoint::Unknown;
    // The fourth part, the name, is not judged here; serverCode answers 404 for one it does not
    // know.
    if (rest.size() == 4 && rest[0] == "server-code" && rest[1] == "versions" && rest[2] == "current") {
        return m == "POST" ? BackendEndpoint::ServerCode : BackendEndpoint::Unknown;
    }
    if (rest[0] == "users") {
        if (rest.size() == 1) return m == "POST" ? BackendEndpoint::Register : BackendEndpoint::Unknown;
        if (rest.size() == 2) {
            if (rest[1] == "me") {
                if (m == "GET") return BackendEndpoint::TokenLogin;
                if (m == "DELETE") return BackendEndpoint::DeleteUser;
                return BackendEndpoint::Unknown;
            }
            if (m == "GET") return BackendEndpoint::RefreshUser;
            if (m == "POST") return BackendEndpoint::UpdateUser;
            return BackendEndpoint::Unknown;
        }
        // Dropping "users" and "me" leaves the same shape as an application bucket, so the rest of
        // the method parses both scopes. At least four parts are needed for the bucket name to
        // remain at rest[1].
        if (rest.size() >= 4 && rest[1] == "me" && rest[2] == "buckets") rest.erase(rest.begin(), rest.begin() + 2);
        else return BackendEndpoint::Unknown;
    }
    // Not there yet: group buckets ("groups/<id>/buckets/..."); no client supplies a group id.
    if (rest[0] != "buckets" || rest.size() < 2 || rest[1].empty()) return BackendEndpoint::Unknown;
    std::vector<std::string> tail(rest.begin() + 2, rest.end());
    // A bucket's path is accepted with or without its trailing slash, which Segments reports as an
    // empty last part.
    if (tail.empty() || (tail.size() == 1 && tail[0].empty())) {
        return m == "DELETE" ? BackendEndpoint::DeleteBucket : BackendEndpoint::Unknown;
    }
    if (tail.size() == 1 && tail[0] == "query") {
        if (m != "POST") return BackendEndpoint::Unknown;
        // Queries and counts share method and path, so here the body decides. A body that does not
        // parse is classed as a Query, and queryRequest then refuses it with 400.
        auto q = platform::json::parse(request.body);
        if (q && q->is_object() && q->contains("bucketQuery") && (*q)["bucketQuery"].is_object() &&
            (*q)["bucketQuery"].contains("aggregations")) {
            return BackendEndpoint::Count;
        }
        return BackendEndpoint::Query;
    }
    if (tail[0] != "objects") return BackendEndpoint::Unknown;
    if (tail.size() == 1) return m == "POST" ? BackendEndpoint::CreateRecord : BackendEndpoint::Unknown;
    // A path ending in "objects/" has an empty id. It is turned away here, so the record handlers
    // do not see one.
    if (tail[1].empty()) return BackendEndpoint::Unknown;
    if (tail.size() == 2) {
        // Only the method is looked at; bucketRequest later demands the PATCH override header and
        // answers 405 without it.
        if (m == "POST") return BackendEndpoint::UpdateRecord;
        if (m == "GET") return BackendEndpoint::ReadRecord;
        if (m == "DELETE") return BackendEndpoint::DeleteRecord;
        return BackendEndpoint::Unknown;
    }
    if (tail[2] != "body") return BackendEndpoint::Unknown;
    if (tail.size() == 3) {
        if (m == "GET") return BackendEndpoint::DownloadBody;
        if (m == "PUT") return BackendEndpoint::UploadBody;
        return BackendEndpoint::Unknown;
    }
    if (tail.size() == 4 && tail[3] == "publish" && m == "POST") return BackendEndpoint::PublishBody;
    return BackendEndpoint::Unknown;
}

LoopbackResponse CloudBackend::Impl::handle(const LoopbackRequest& request) {
    // The raw target is preferred because it is still percent-encoded, and splitting has to come
    // before decoding. Segments yields at least one segment, so kind stays empty only when the
    // first is neither of the two names.
    const std::vector<std::string> segs = Segments(request.target.empty() ? request.path : request.target);
    std::optional<BackendKind> kind;
    if (!segs.empty() && segs[0] == "kii") kind = BackendKind::Kii;
    if (!segs.empty() && segs[0] == "quillora") kind = BackendKind::Quillora;
    // Runs before the lock is taken, since classify reads nothing but the request.
    const BackendEndpoint endpoint = kind ? classify(request, segs) : BackendEndpoint::Unknown;

    std::unique_lock lock(mutex);
    // The number is drawn and the entry added under one lock, so the log stands in that order.
    // Logging comes before any fault, so a held or delayed request can already be read back with
    // status 0.
    const std::uint64_t seq = nextSeq++;
    {
        BackendRequest logged;
        logged.kind = kind.value_or(BackendKind::Kii);
        logged.endpoint = endpoint;
        logged.method = request.method;
        logged.target = request.target;
        logged.path = request.path;
        logged.headers = request.headers;
        logged.body = request.body;
        log.emplace_back(seq, std::move(logged));
    }
    // Ends the request and must be called once, with the lock held. It records the status, then
    // unlocks before calling settings.log, because a callback that asks the backend for something
    // would otherwise deadlock on the mutex. If the log was cleared meanwhile, no entry matches
    // and no status is stored.
    auto finish = [&](LoopbackResponse response, int status) {
        for (auto& [s, r] : log) {
            if (s == seq) r.status = status;
        }
        lock.unlock();
        if (settings.log) {
            const std::string path = request.target.substr(0, request.target.find('?'));
            settings.log(request.method + " " + path + " " + (status == 0 ? "dropped" : std::to_string(status)));
        }
        return response;
    };
    auto dropped = [&] {
        LoopbackResponse r;
        r.dropConnection = true;
        return finish(std::move(r), 0);
    };

    std::optional<BackendFault> fault;
    if (kind) {
        // A fault may also be set for Unknown under a valid kind; a path that starts with neither
        // kind skips this lookup and gets a plain 404.
        auto it = faults.find({*kind, endpoint});
        if (it != faults.end()) {
            // The fault is copied before the entry may be erased. With Times(2) the first request
            // takes left from 2 to 1, the second takes it to 0 and removes the entry, and the
            // third is served normally.
            fault = it->second.fault;
            if (it->second.left > 0 && --it->second.left == 0) faults.erase(it);
        }
    }
    if (fault && fault->delayMs > 0) {
        // Waiting on the condition variable gives up the mutex, so other requests go on during the
        // delay. The predicate looks at stopping alone: clearing the faults wakes the thread but
        // does not shorten its wait.
        released.wait_for(lock, std::chrono::milliseconds(fault->delayMs), [&] { return stopping; });
    }
    // Checked again after the delay, and for requests without a fault too, so that nothing is
    // served once the backend is stopping.
    if (stopping) return dropped();
    if (fault && fault->dropConnection) return dropped();
    if (fault && fault->neverAnswer) {
        // Read while the lock is still held; a clear that comes later therefore changes the number
        // and ends the wait below.
        const std::uint64_t generation = faultGeneration;
        ++held;
        released.wait(lock, [&] { return stopping || faultGeneration != generation; });
        --held;
        return dropped();
    }

    Answer answer;
    // serve is skipped, so a scripted status leaves users, buckets and tokens untouched.
    if (fault && fault->status != 0) {
        answer.status = fault->status;
        answer.raw = fault->body.empty() ? std::string(R"({"errorCode":"SCRIPTED_FAULT"})") : fault->body;
    } else if (!kind) {
        answer = Answer::Error(404, "NOT_FOUND", "no such path");
    } else {
        try {
            // Runs with the mutex held, so requests are worked on one at a time and the handlers
            // may keep references into the shared state. An exception becomes a 500 answer and
            // still passes through finish, which records the status.
            answer = serve(request, *kind, segs, endpoint);
        } catch (const std::exception& e) {
            answer = Answer::Error(500, "INTERNAL_ERROR", e.what());
        }
    }

    LoopbackResponse response;
    response.status = answer.status;
    response.contentType = answer.contentType;
    // The date comes from the backend's own clock, so a client sees the time that setClock or
    // advanceClock arranged.
    response.headers.emplace_back("Date", HttpDate(now()));
    if (answer.hasJson) {
        // Spreading applies to JSON answers only; raw text and record bodies go out unchanged.
        response.body = fault && fault->spreadOverLines ? answer.json.dump(2) : platform::json::dumpCompact(answer.json);
    } else {
        response.body = answer.raw;
    }
    return finish(std::move(response), answer.status);
}

Answer CloudBackend::Impl::serve(const LoopbackRequest& request, BackendKind kind,
                                 const std::vector<std::string>& segs, BackendEndpoint endpoint) {
    // The checks run in a fixed order: endpoint, public link, app, app key, registration or login,
    // token, and last the caller's rights. The order decides which error a request with several
    // mistakes receives.
    if (endpoint == BackendEndpoint::Unknown) return Answer::Error(404, "NOT_FOUND", "no such endpoint");

    if (endpoint == BackendEndpoint::PublicBody) return publicBody(segs[2]);

    // The app: the path's, or for the password login the header's.
    const std::string appHeader = request.header(kind == BackendKind::Kii ? "x-kii-appid" : "quillora-appid");
    const std::string appId = endpoint == BackendEndpoint::Login ? appHeader : segs[3];
    Realm* realm = nullptr;
    if (appId == mainRealm(kind).appId) realm = &mainRealm(kind);
    else if (kind == BackendKind::Kii && appId == files.appId) realm = &files;
    // Answered before the header checks, so it needs the right app in the path but no credentials.
    if (endpoint == BackendEndpoint::Index) {
        if (realm == nullptr) return Answer::Error(404, "APP_NOT_FOUND", "no such app");
        return Answer::Json(200, Value{{"index", "created"}});
    }
    // The header must repeat the app id of the path. For a login both values come from the header,
    // so only the realm lookup can refuse it.
    if (realm == nullptr || appHeader != appId) return Answer::Error(401, "WRONG_APP", "the app id is not accepted");
    if (kind == BackendKind::Kii && !realm->isFileServer && request.header("x-kii-appkey") != settings.appKey) {
        return Answer::Error(401, "WRONG_APP", "the app key is not accepted");
    }

    if (endpoint == BackendEndpoint::Register) {
        if (realm->isFileServer) return Answer::Error(403, "FORBIDDEN", "the file server has no accounts");
        auto user = ObjectBody(request);
        // The login name must not be empty, while an empty password is accepted.
        if (!user || !(*user)["loginName"].is_string() || !(*user)["password"].is_string() ||
            (*user)["loginName"].get<std::string>().empty()) {
            return Answer::Error(400, "INVALID_INPUT_DATA", "a registration needs a login name and a password");
        }
        // The whole body is handed over as the game's fields, and addUser sorts out the account
        // keys.
        const std::string id = addUser(*realm, (*user)["loginName"].get<std::string>(),
                                       (*user)["password"].get<std::string>(), *user);
        if (id.empty()) return Answer::Error(409, "USER_ALREADY_EXISTS", "the login name is taken");
        return Answer::Json(201, userJson(*realm, *realm->findUser(id)));
    }
    if (endpoint == BackendEndpoint::Login) {
        auto grant = ObjectBody(request);
        User* u = nullptr;
        if (grant && (*grant)["username"].is_string() && (*grant)["password"].is_string()) {
            u = realm->findLogin((*grant)["username"].get<std::string>());
            // A wrong password is treated like an unknown user, so both receive the same answer.
            if (u != nullptr && u->password != (*grant)["password"].get<std::string>()) u = nullptr;
        }
        if (u == nullptr) return Answer::Error(400, "invalid_grant", "the user was not found or a wrong password was given");
        Value answer{{"id", u->id}, {"access_token", newToken(*realm, u->id)}, {"expires_in", 2147483647},
                     {"token_type", "Bearer"}};
        if (kind == BackendKind::Quillora) answer["_time"] = TimeText(now());
        return Answer::Json(200, std::move(answer));
    }

    // Everything else needs a token of this app.
    std::string token;
    if (kind == BackendKind::Kii) {
        const std::string auth = request.header("Authorization");
        // "Bearer " has 7 characters, and the length must exceed that, so a bare scheme leaves the
        // token empty and is refused below.
        if (auth.size() > 7 && EqualsIgnoreCase(auth.substr(0, 7), "Bearer ")) token = auth.substr(7);
    } else {
        token = request.header("quillora-token");
    }
    auto tokenIt = token.empty() ? realm->tokens.end() : realm->tokens.find(token);
    if (tokenIt == realm->tokens.end()) return Answer::Error(401, "UNAUTHORIZED", "no valid access token");
    const std::string caller = tokenIt->second;
    // The file server keeps no users, so me is null there and the caller is known by the owner id
    // stored with the token.
    User* me = realm->isFileServer ? nullptr : realm->findUser(caller);
    if (!realm->isFileServer && me == nullptr) return Answer::Error(401, "UNAUTHORIZED", "the account is gone");

    std::vector<std::string> rest(segs.begin() + 4, segs.end());
    const bool userScope = rest[0] == "users" && rest.size() > 2;  // users/me/buckets/...
    const bool accountCall = endpoint == BackendEndpoint::TokenLogin || endpoint == BackendEndpoint::RefreshUser ||
                             endpoint == BackendEndpoint::UpdateUser || endpoint == BackendEndpoint::DeleteUser ||
                             endpoint == BackendEndpoint::ServerCode;
    // Has to come before the account call and the bucket choice below, since both dereference me.
    if (realm->isFileServer && (accountCall || userScope)) {
        return Answer::Error(403, "FORBIDDEN", "the file server has no accounts");
    }
    if (accountCall) return accountRequest(request, *realm, *me, rest, endpoint);

    // Buckets: rest is buckets/<name>/<tail...> or users/me/buckets/<name>/<tail...>.
    if (userScope) rest.erase(rest.begin(), rest.begin() + 2);
    const std::string bucketName = rest[1];
    std::vector<std::string> tail(rest.begin() + 2, rest.end());
    // operator[] creates a bucket on first use, so reading an unknown one gives no rows and not an
    // error. Map entries do not move, so the reference survives other buckets being added.
    Bucket& bucket = userScope ? me->buckets[bucketName] : realm->buckets[bucketName];
    return bucketRequest(request, *realm, caller, bucket, bucketName, userScope, tail, endpoint);
}

// A published body, reached by its link alone while the link lasts.
Answer CloudBackend::Impl::publicBody(const std::string& key) {
    auto it = published.find(key);
    // A link ends at the very millisecond it names: with expiresAt equal to the clock it already
    // answers 404.
    if (it == published.end() || it->second.expiresAt <= now()) return Answer::Error(404, "NOT_FOUND", "no such link");
    const Published& p = it->second;
    Bucket* bucket = nullptr;
    if (p.userScope) {
        if (User* u = p.realm->findUser(p.userId)) bucket = &u->buckets[p.bucket];
    } else {
        bucket = &p.realm->buckets[p.bucket];
    }
    if (bucket != nullptr) {
        for (const Record& r : *bucket) {
            // A record without a body is passed over and ends in the same 404 as a missing record.
            if (r.id() == p.recordId && r.body) {
                Answer a = Answer::Empty(200);
                a.raw = *r.body;
                a.contentType = r.bodyType.empty() ? "application/octet-stream" : r.bodyType;
                return a;
            }
        }
    }
    return Answer::Error(404, "NOT_FOUND", "no such link");
}

// The calls on the caller's own account: token login, refresh, update, delete, server code.
Answer CloudBackend::Impl::accountRequest(const LoopbackRequest& request, Realm& realm, User& me,
                                          const std::vector<std::string>& rest, BackendEndpoint endpoint) {
    const BackendKind kind = realm.kind;
    // A copy, because DeleteUser needs the id while it erases the user that me refers to.
    const std::string caller = me.id;
    switch (endpoint) {
    case BackendEndpoint::TokenLogin: {
        Value j = userJson(realm, me);
        if (kind == BackendKind::Quillora) j["_time"] = TimeText(now());
        return Answer::Json(200, std::move(j));
    }
    case BackendEndpoint::RefreshUser:
    case BackendEndpoint::UpdateUser: {
        const std::string& who = rest[1];
        User* target = nullptr;
        if (who.starts_with("EMAIL:")) {
            std::string number = who.substr(6);
            // The number may come with or without the mail suffix. It is compared as text with
            // each user's number id, so leading zeros do not match.
            if (number.ends_with(settings.emailSuffix)) number.resize(number.size() - settings.emailSuffix.size());
            for (auto& u : realm.users) {
                if (std::to_string(u.numId) == number) target = &u;
            }
        } else if (who.starts_with("LOGIN_NAME:")) {
            target = realm.findLogin(who.substr(11));
        } else {
            target = realm.findUser(who);
        }
        if (target == nullptr) return Answer::Error(404, "USER_NOT_FOUND", "no such user");
        // The target is looked up first, so a stranger's record gives 403 and an unknown name 404.
        if (target != &me) return Answer::Error(403, "FORBIDDEN", "a user reaches only their own record");
        if (endpoint == BackendEndpoint::RefreshUser) return Answer::Json(200, userJson(realm, me));
        auto update = ObjectBody(request);
        if (!update) return Answer::Error(400, "INVALID_INPUT_DATA", "an update is a JSON object");
        // A new login name is settled before any field is written, so a refused one leaves the
        // account as it was. Sending the current name again is allowed. Tokens refer to the id and
        // survive a rename.
        if (auto name = update->find("loginName"); name != update->end() && name->is_string() &&
                                                    name->get<std::string>() != me.loginName) {
            if (name->get<std::string>().empty() || realm.findLogin(name->get<std::string>()) != nullptr) {
                return Answer::Error(409, "USER_ALREADY_EXISTS", "the login name is taken");
            }
            me.loginName = name->get<std::string>();
        }
        for (auto it = update->begin(); it != update->end(); ++it) {
            // The update is merged: fields it does not name keep their values. Account keys and
            // "LoginTime" are skipped without an error.
            if (!AccountField(it.key()) && it.key() != "LoginTime") me.fields[it.key()] = it.value();
        }
        return Answer::Json(200, Value{{"modifiedAt", now()}});
    }
    case BackendEndpoint::DeleteUser: {
        eraseOwned(realm, caller);
        eraseOwned(files, caller);
        std::erase_if(realm.tokens, [&](const auto& t) { return t.second == caller; });
        // The file-server token sits in two maps; both entries go, so the old token no longer
        // opens the file server.
        if (auto file = fileTokens.find({kind, caller}); file != fileTokens.end()) {
            files.tokens.erase(file->second);
            fileTokens.erase(file);
        }
        // Comes last because me refers into this vector and is no longer valid afterwards. The
        // user's own buckets disappear with the entry.
        std::erase_if(realm.users, [&](const User& u) { return u.id == caller; });
        return Answer::Empty(204);
    }
    case BackendEndpoint::ServerCode:
        return serverCode(realm, caller, rest[3], request.body);
    default: break;
    }
    return Answer::Error(404, "NOT_FOUND", "no such endpoint");

}

Answer CloudBackend::Impl::bucketRequest(const LoopbackRequest& request, Realm& realm, const std::string& caller,
                                         Bucket& bucket, const std::string& bucketName, bool userScope,
                                         const std::vector<std::string>& tail, BackendEndpoint endpoint) {
    // Only the application bucket of a main realm is special. A bucket of that name under
    // "users/me" or on the file server is an ordinary one.
    const bool fileRow = !userScope && !realm.isFileServer && bucketName == kFileServerBucket;
    if (endpoint == BackendEndpoint::Query || endpoint == BackendEndpoint::Count) {
        const bool shared = !userScope && !realm.isFileServer && TeamTableRules::IsTeamTable(bucketName);
        return queryRequest(request, realm, caller, bucket, fileRow, shared, endpoint == BackendEndpoint::Count);
    }

    if (fileRow) return Answer::Error(403, "FORBIDDEN", "the file-server row is the server's");

    if (endpoint == BackendEndpoint::DeleteBucket) {
        // All owners are checked before anything is removed, so the bucket is either emptied whole
        // or left alone. An empty bucket passes and answers 204.
        for (const Record& r : bucket) {
            if (r.owner() != caller) return Answer::Error(403, "FORBIDDEN", "the bucket holds records of other users");
        }
        bucket.clear();
        return Answer::Empty(204);
    }

    const bool teamTable = !userScope && !realm.isFileServer && TeamTableRules::IsTeamTable(bucketName);
    TeamTableRules::Caller who{caller, {}};
    // The login name is looked up for team tables only, since just their rules receive it.
    if (teamTable) {
        if (const User* u = realm.findUser(caller)) who.login = u->loginName;
    }

    if (endpoint == BackendEndpoint::CreateRecord) {
        auto fields = ObjectBody(request);
        if (!fields) return Answer::Error(400, "INVALID_INPUT_DATA", "a record is a JSON object");
        if (teamTable) {
            // The rules answer with a text: empty allows the write, and anything else is the
            // reason sent back with the 403.
            const std::string refused = realm.teamRules.MayCreate(bucketName, *fields, who, realm.rows());
            if (!refused.empty()) return Answer::Error(403, "FORBIDDEN", refused);
        }
        std::string id;
        // On Quillora "coverid": 1 makes the caller's user id the record's id. Each user can
        // create one such record per bucket, and a second attempt finds that id taken and gets
        // 409. Otherwise id stays empty and addRecord makes one up.
        if (realm.kind == BackendKind::Quillora && (*fields).contains("coverid") &&
            platform::json::asInt((*fields)["coverid"]) == 1) {
            id = caller;
            for (const Record& r : bucket) {
                if (r.id() == id) return Answer::Error(409, "OBJECT_ALREADY_EXISTS", "the record exists already");
            }
        }
        id = addRecord(bucket, caller, *fields, id);
        const Record& r = bucket.back();
        // Told after the record is stored, with its final fields, so the rules see the id and
        // stamps that the server added.
        if (teamTable) realm.teamRules.Created(bucketName, r.fields, who);
        Value answer{{"objectID", id}, {"createdAt", r.fields["_created"]}, {"dataType", "application/json"}};
        if (realm.kind == BackendKind::Quillora) answer["modifiedAt"] = r.fields["_modified"];
        return Answer::Json(201, std::move(answer));
    }

    // The rest names one record.
    const std::string& id = tail[1];
    // classify lets only endpoints with a non-empty id in the path come this far, so tail[1]
    // exists.
    auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Record& r) { return r.id() == id; });
    if (it == bucket.end()) return Answer::Error(404, "OBJECT_NOT_FOUND", "no such record");
    Record& record = *it;
    if (teamTable) {
        // Everyone reads the team tables; a write answers to their rules.
        std::string refused;
        if (endpoint == BackendEndpoint::DeleteRecord) {
            refused = realm.teamRules.MayDelete(bucketName, record.fields, who, realm.rows());
        } else if (endpoint == BackendEndpoint::UpdateRecord) {
            // A body that is no JSON object skips the rules here. Nothing is written, since the
            // update branch below refuses it with 400.
            if (auto fields = ObjectBody(request)) {
                refused = realm.teamRules.MayUpdate(bucketName, record.fields, *fields, who, realm.rows());
            }
        } else if (endpoint != BackendEndpoint::ReadRecord && record.owner() != caller) {
            refused = "a user reaches only their own records";
        }
        if (!refused.empty()) return Answer::Error(403, "FORBIDDEN", refused);
    } else if (record.owner() != caller) {
        return Answer::Error(403, "FORBIDDEN", "a user reaches only their own records");
    }

    switch (endpoint) {
    case BackendEndpoint::ReadRecord: return Answer::Json(200, record.fields);
    case BackendEndpoint::DeleteRecord: {
        // The fields are copied because erasing invalidates record, and the rules are told of the
        // deletion only once it is done.
        const Value stored = record.fields;
        bucket.erase(it);
        if (teamTable) realm.teamRules.Deleted(bucketName, stored, who);
        return Answer::Empty(204);
    }
    case BackendEndpoint::UpdateRecord: {
        if (!EqualsIgnoreCase(request.header("X-HTTP-Method-Override"), "PATCH")) {
            return Answer::Error(405, "METHOD_NOT_ALLOWED", "an update is a POST with \"X-HTTP-Method-Override: PATCH\"");
        }
        auto fields = ObjectBody(request);
        if (!fields) return Answer::Error(400, "INVALID_INPUT_DATA", "a record is a JSON object");
        const std::int64_t stored = Millis(record.fields["_modified"]).value_or(0);
        if (fields->contains("safetySave") && platform::json::asInt((*fields)["safetySave"]) == 1) {
            std::optional<std::int64_t> read;
            if (fields->contains("_modified")) read = Millis((*fields)["_modified"]);
            // With a stored stamp of 1000, a writer who read 900 gets 409 and one who read 1000
            // goes on. A missing or unreadable "_modified" counts as stale. Without "safetySave":
            // 1 the last writer wins.
            if (!read || *read < stored) {
                return Answer::Error(409, "OBJECT_VERSION_IS_STALE", "the record was changed after it was read");
            }
        }
        for (auto f = fields->begin(); f != fields->end(); ++f) {
            if (!SystemField(f.key())) record.fields[f.key()] = f.value();
        }
        // If the clock still shows the stored 1000, the new stamp is 1001. A second writer who
        // also read 1000 is then recognised as stale, which an unchanged stamp would hide.
        const std::int64_t modified = stampAfter(stored);
        record.fields["_modified"] = modified;
        record.fields["_version"] = platform::json::getInt64(record.fields, "_version") + 1;
        return Answer::Json(200, Value{{"_created", record.fields["_created"]},
                                       {"_modified", modified},
                                       {"_version", record.fields["_version"]}});
    }
    case BackendEndpoint::UploadBody: {
        // Replaces an earlier body as a whole. The record's "_modified" and "_version" stay as
        // they are, so an upload does not make a reader's copy stale.
        record.body = request.body;
        record.bodyType = request.header("Content-Type");
        return Answer::Json(200, Value{{"modifiedAt", now()}});
    }
    case BackendEndpoint::DownloadBody: {
        if (!record.body) return Answer::Error(404, "OBJECT_BODY_NOT_FOUND", "the record has no body");
        Answer a = Answer::Empty(200);
        a.raw = *record.body;
        a.contentType = record.bodyType.empty() ? "application/octet-stream" : record.bodyType;
        return a;
    }
    case BackendEndpoint::PublishBody: {
        if (!record.body) return Answer::Error(404, "OBJECT_BODY_NOT_FOUND", "the record has no body");
        auto publication = ObjectBody(request);
        if (!publication || !(*publication)["expiresAt"].is_number_integer()) {
            return Answer::Error(400, "INVALID_INPUT_DATA", "a publication needs \"expiresAt\" in milliseconds");
        }
        const std::int64_t expiresAt = (*publication)["expiresAt"].get<std::int64_t>();
        const std::string key = randomHex(32);
        // Each publication gets its own key and leaves earlier links to the same record in place.
        // The caller is stored because a bucket under "users/me" can only be found through its
        // user.
        published[key] = Published{&realm, userScope, caller, bucketName, id, expiresAt};
        return Answer::Json(200, Value{{"url", base(realm.kind) + "/public/" + key}, {"expiresAt", expiresAt}});
    }
    default: break;
    }
    return Answer::Error(404, "NOT_FOUND", "no such endpoint");
}

// A query or a count over the caller's rows of one bucket (the file-server row: made for them).
Answer CloudBackend::Impl::queryRequest(const LoopbackRequest& request, Realm& realm, const std::string& caller,
                                        const Bucket& bucket, bool fileRow, bool shared, bool count) {
    // Works in a fixed order: collect the visible rows, filter by the clause, then either count or
    // sort, skip to the offset and cut to the limit. Skipping before sorting would hand out
    // different rows.
    auto q = ObjectBody(request);
    if (!q || !(*q)["bucketQuery"].is_object() || !(*q)["bucketQuery"]["clause"].is_object()) {
        return Answer::Error(400, "QUERY_NOT_SUPPORTED", "a query needs \"bucketQuery\" with its \"clause\"");
    }
    const Value& bq = (*q)["bucketQuery"];
    std::vector<Value> rows;
    if (fileRow) {
        // With the file server switched off the caller sees no row, and the clause is still
        // checked further down.
        if (settings.fileServer) rows.push_back(fileServerRow(realm.kind, caller));
    } else {
        // The team tables are read by every logged-in user. Not there yet: the leaderboards'
        // shared tables, which come with the leaderboards and their write rules.
        for (const Record& r : bucket) {
            // Rows of other users are left out silently, not refused as they are when a single
            // record is named.
            if (shared || r.owner() == caller) rows.push_back(r.fields);
        }
    }
    std::vector<Value> found;
    for (const Value& row : rows) {
        std::string error;
        const bool match = ClauseMatcher::Matches(bq["clause"], row, error);
        if (!error.empty()) return Answer::Error(400, "QUERY_NOT_SUPPORTED", error);
        if (match) found.push_back(row);
    }
    if (rows.empty()) {
        // The clause is checked even when there is nothing to select from.
        std::string error;
        ClauseMatcher::Matches(bq["clause"], Value::object(), error);
        if (!error.empty()) return Answer::Error(400, "QUERY_NOT_SUPPORTED", error);
    }
    if (count) {
        // The key is present, because classify chooses Count only for a query that has
        // "aggregations". The answer is given before paging is looked at, so a count covers all
        // matching rows.
        const Value& aggregations = bq["aggregations"];
        const Value* type = aggregations.is_array() && aggregations.size() == 1 ? Member(aggregations[0], "type") : nullptr;
        const Value* into = type != nullptr ? Member(aggregations[0], "putAggregationInto") : nullptr;
        if (type == nullptr || *type != "COUNT" || into == nullptr || !into->is_string()) {
            return Answer::Error(400, "QUERY_NOT_SUPPORTED", "a count takes one COUNT aggregation");
        }
        Value counts = Value::object();
        // The client chooses the key: three matches put into "n" give {"aggregations": {"n": 3}}.
        counts[into->get<std::string>()] = found.size();
        return Answer::Json(200, Value{{"aggregations", std::move(counts)}});
    }
    if (auto order = bq.find("orderBy"); order != bq.end()) {
        auto descendingIt = bq.find("descending");
        if (!order->is_string() || (descendingIt != bq.end() && !descendingIt->is_boolean())) {
            return Answer::Error(400, "QUERY_NOT_SUPPORTED", "\"orderBy\" names a field, \"descending\" is a boolean");
        }
        const std::string key = order->get<std::string>();
        const bool descending = descendingIt != bq.end() && descendingIt->get<bool>();
        // Rows with equal keys keep their stored order. Descending turns the comparison round and
        // does not reverse the list, so ties stay in stored order there too.
        std::stable_sort(found.begin(), found.end(), [&](const Value& a, const Value& b) {
            auto ia = a.find(key);
            auto ib = b.find(key);
            const int c = ClauseMatcher::Compare(ia == a.end() ? nullptr : &*ia, ib == b.end() ? nullptr : &*ib);
            return descending ? c > 0 : c < 0;
        });
    }
    if (auto key = q->find("paginationKey"); key != q->end()) {
        // "<limit>/<offset>": the rows from that offset on.
        const std::string text = key->is_string() ? key->get<std::string>() : std::string();
        const std::size_t slash = text.find('/');
        const std::int64_t offset =
            slash == std::string::npos ? -1 : platform::json::asInt64(Value(text.substr(slash + 1)), -1);
        if (offset < 0) return Answer::Error(400, "QUERY_NOT_SUPPORTED", "\"paginationKey\" is \"<limit>/<offset>\"");
        // The offset is capped at the number of rows, so one past the end gives an empty page and
        // erase stays within the vector.
        found.erase(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                       found.size(), static_cast<std::size_t>(offset))));
    }
    if (auto limit = q->find("bestEffortLimit"); limit != q->end()) {
        if (!limit->is_number_integer() || limit->get<std::int64_t>() < 1) {
            return Answer::Error(400, "QUERY_NOT_SUPPORTED", "\"bestEffortLimit\" is a number above 0");
        }
        if (found.size() > limit->get<std::uint64_t>()) found.resize(limit->get<std::size_t>());
    }
    Value results = Value::array();
    for (auto& row : found) results.push_back(std::move(row));
    return Answer::Json(200, Value{{"queryDescription", "WHERE ( true )"}, {"results", std::move(results)}});
}

Answer CloudBackend::Impl::serverCode(Realm& realm, const std::string& caller, const std::string& name,
                                      const std::string& text) {
    Value params = Value::object();
    // An empty body stands for no parameters, while anything else must parse as an object.
    if (!text.empty()) {
        auto v = platform::json::parse(text);
        if (!v || !v->is_object()) return Answer::Error(400, "INVALID_INPUT_DATA", "the parameters are a JSON object");
        params = std::move(*v);
    }
    User* me = realm.findUser(caller);
    // Empties the account but keeps it: login name, password, number id and tokens stay, so the
    // caller remains signed in. Records owned in application buckets and on the file server go as
    // well.
    auto erase = [&] {
        me->fields = Value::object();
        me->buckets.clear();
        eraseOwned(realm, caller);
        eraseOwned(files, caller);
        return Answer::Json(200, Value::object());
    };
    // The target is the caller's own account; a parameter may only repeat it.
    if (name == "clear_user") {
        // The parameter may be left out; if it is given, it must name the caller. The sibling
        // below does the same check with the login name.
        if (params.contains("userid") && platform::json::asString(params["userid"]) != caller) {
            return Answer::Error(403, "FORBIDDEN", "an account erases only its own data");
        }
        return erase();
    }
    if (name == "clear_user1") {
        if (params.contains("loginName") && platform::json::asString(params["loginName"]) != me->loginName) {
            return Answer::Error(403, "FORBIDDEN", "an account erases only its own data");
        }
        return erase();
    }
    if (name == "del_friend") {
        // Not there yet: friend lists. The backend keeps none, so a removal checks its target and
        // changes nothing.
        const std::string other = platform::json::asString(params.value("id", Value()));
        if (other.empty() || other == caller) return Answer::Error(400, "INVALID_INPUT_DATA", "\"id\" names another user");
        if (realm.findUser(other) == nullptr) return Answer::Error(404, "USER_NOT_FOUND", "no such user");
        return Answer::Json(200, Value::object());
    }
    if (name == "verify_platform_token") {
        const Value* token = params.contains("token") ? &params["token"] : nullptr;
        const auto proven = token != nullptr && token->is_string() ? settings.platformTokens.find(token->get<std::string>())
                                                                    : settings.platformTokens.end();
        // An absent token, one that is no text and an unknown one all lead to this same refusal.
        if (proven == settings.platformTokens.end()) {
            return Answer::Error(403, "INVALID_PLATFORM_TOKEN", "the games platform did not issue this identity token");
        }
        Value answer{{"id", proven->second}};
        // The proven player id is also looked up as a login name. If another account holds it, the
        // caller receives a token for that account and can switch to it; if nobody does, or the
        // caller does, only the id is returned.
        if (User* holder = realm.findLogin(proven->second); holder != nullptr && holder->id != caller) {
            answer["access_token"] = newToken(realm, holder->id);
        }
        return Answer::Json(200, std::move(answer));
    }
    return Answer::Error(404, "ENDPOINT_NOT_FOUND", "no such server code");
}

// ---- the public face ----

CloudBackend::CloudBackend(BackendSettings settings) : m_impl(std::make_unique<Impl>()) {
    // The reference may be captured by the handler below because Impl lives on the heap behind
    // m_impl and does not move with the surrounding object.
    Impl& d = *m_impl;
    d.settings = std::move(settings);
    d.clockMs = d.settings.clockMs;
    d.kii.kind = BackendKind::Kii;
    // Both main realms use the same app id; what tells them apart is the kind in the URL, which
    // serve turns into a realm.
    d.kii.appId = d.settings.appId;
    d.quillora.kind = BackendKind::Quillora;
    d.quillora.appId = d.settings.appId;
    d.files.kind = BackendKind::Kii;
    d.files.appId = d.settings.fileAppId;
    d.files.isFileServer = true;
    d.kii.nextNumId = d.quillora.nextNumId = d.settings.firstNumId;
    d.server = std::make_unique<platform::LoopbackServer>();
    d.port = d.server->port();
    // Installed last, when realms, clock and port are set, because requests may arrive on other
    // threads from here on.
    d.server->fallback([&d](const LoopbackRequest& request) { return d.handle(request); });
}

CloudBackend::~CloudBackend() { stop(); }

// May be called more than once, as the destructor does after an explicit stop: the flag is simply
// set again and the server pointer is already empty.
void CloudBackend::stop() {
    {
        // Set under the lock so that a request about to wait either sees the flag or is already
        // waiting when the wake-up comes.
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
    }
    m_impl->released.notify_all();
    // Joins the server's threads, the released ones included; outside the lock, which they take.
    m_impl->server.reset();
}

bool CloudBackend::running() const {
    std::lock_guard lock(m_impl->mutex);
    return !m_impl->stopping;
}

int CloudBackend::port() const { return m_impl->port; }

std::string CloudBackend::baseUrl(BackendKind kind) const { return m_impl->base(kind); }

// The same base as Kii; a request reaches the file server by naming its app id.
std::string CloudBackend::fileServerUrl() const { return m_impl->base(BackendKind::Kii); }

const BackendSettings& CloudBackend::settings() const { return m_impl->settings; }

// Takes effect at once for stamps, dates and link expiry. Scripted delays run on real time and are
// not affected. The clock may also be set back, and stampAfter still keeps a record's stamps
// rising.
void CloudBackend::setClock(std::int64_t unixMs) { m_impl->clockMs = unixMs; }

void CloudBackend::advanceClock(std::int64_t ms) { m_impl->clockMs += ms; }

std::int64_t CloudBackend::clock() const { return m_impl->clockMs; }

std::string CloudBackend::seedUser(BackendKind kind, const std::string& loginName, const std::string& password) {
    return seedUser(kind, loginName, password, Value::object());
}

// Takes the same path as a registration, so account keys among the fields are dropped and a taken
// login name gives an empty string.
std::string CloudBackend::seedUser(BackendKind kind, const std::string& loginName, const std::string& password,
                                   const Value& fields) {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->addUser(m_impl->mainRealm(kind), loginName, password, fields);
}

std::string CloudBackend::issueToken(BackendKind kind, const std::string& userId) {
    std::lock_guard lock(m_impl->mutex);
    Realm& realm = m_impl->mainRealm(kind);
    // An unknown user throws here, because a token without an account would only lead to a 401
    // later.
    if (realm.findUser(userId) == nullptr) throw std::logic_error("issueToken: no such user");
    return m_impl->newToken(realm, userId);
}

std::string CloudBackend::seedRecord(BackendKind kind, const std::string& bucket, const std::string& ownerUserId,
                                     const Value& fields) {
    std::lock_guard lock(m_impl->mutex);
    // An "_id" in the fields is passed separately because addRecord drops it with the other system
    // fields. The team-table rules are neither asked nor told, the owner is not checked, and the
    // caller must keep ids unique within the bucket.
    return m_impl->addRecord(m_impl->mainRealm(kind).buckets[bucket], ownerUserId, fields,
                             fields.is_object() ? fields.value("_id", std::string()) : std::string());
}

std::string CloudBackend::seedUserRecord(BackendKind kind, const std::string& userId, const std::string& bucket,
                                         const Value& fields) {
    std::lock_guard lock(m_impl->mutex);
    User* u = m_impl->mainRealm(kind).findUser(userId);
    // The bucket lives inside the user, so unlike seedRecord this needs an existing account.
    if (u == nullptr) throw std::logic_error("seedUserRecord: no such user");
    return m_impl->addRecord(u->buckets[bucket], userId, fields,
                             fields.is_object() ? fields.value("_id", std::string()) : std::string());
}

std::optional<Value> CloudBackend::user(BackendKind kind, const std::string& userId) const {
    std::lock_guard lock(m_impl->mutex);
    Realm& realm = m_impl->mainRealm(kind);
    User* u = realm.findUser(userId);
    if (u == nullptr) return std::nullopt;
    return m_impl->userJson(realm, *u);
}

std::optional<std::string> CloudBackend::userIdOf(BackendKind kind, const std::string& loginName) const {
    std::lock_guard lock(m_impl->mutex);
    User* u = m_impl->mainRealm(kind).findLogin(loginName);
    if (u == nullptr) return std::nullopt;
    return u->id;
}

namespace {
// Returns copies, so the caller can read them without the lock. It searches with find, so asking
// for an unknown bucket does not create it.
std::vector<Value> Rows(const std::map<std::string, Bucket>& buckets, const std::string& name) {
    std::vector<Value> rows;
    if (auto it = buckets.find(name); it != buckets.end()) {
        for (const Record& r : it->second) rows.push_back(r.fields);
    }
    return rows;
}
}  // namespace

std::vector<Value> CloudBackend::records(BackendKind kind, const std::string& bucket) const {
    std::lock_guard lock(m_impl->mutex);
    return Rows(m_impl->mainRealm(kind).buckets, bucket);
}

std::vector<Value> CloudBackend::userRecords(BackendKind kind, const std::string& userId,
                                             const std::string& bucket) const {
    std::lock_guard lock(m_impl->mutex);
    User* u = m_impl->mainRealm(kind).findUser(userId);
    return u == nullptr ? std::vector<Value>{} : Rows(u->buckets, bucket);
}

std::vector<Value> CloudBackend::fileRecords(const std::string& bucket) const {
    std::lock_guard lock(m_impl->mutex);
    return Rows(m_impl->files.buckets, bucket);
}

std::optional<std::string> CloudBackend::fileBody(const std::string& bucket, const std::string& recordId) const {
    std::lock_guard lock(m_impl->mutex);
    auto it = m_impl->files.buckets.find(bucket);
    if (it == m_impl->files.buckets.end()) return std::nullopt;
    for (const Record& r : it->second) {
        // Also gives nullopt for a record that exists but has no body.
        if (r.id() == recordId) return r.body;
    }
    return std::nullopt;
}

void CloudBackend::fault(BackendKind kind, BackendEndpoint endpoint, BackendFault fault) {
    std::lock_guard lock(m_impl->mutex);
    // Read before the fault is moved into the table.
    const int times = fault.times;
    // Replaces an earlier fault for the same pair and starts its count afresh. Requests already
    // held stay held, since only clearFaults or stop releases them.
    m_impl->faults[{kind, endpoint}] = ScriptedFault{std::move(fault), times};
}

void CloudBackend::fault(BackendEndpoint endpoint, BackendFault fault) {
    // Each kind gets its own copy and its own count, so Times(1) hits one request on Kii and one
    // on Quillora.
    this->fault(BackendKind::Kii, endpoint, fault);
    this->fault(BackendKind::Quillora, endpoint, std::move(fault));
}

void CloudBackend::clearFaults() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->faults.clear();
        // Emptying the table reaches only later requests; the new number is what lets those
        // already held leave, and they are then dropped without an answer.
        ++m_impl->faultGeneration;
    }
    m_impl->released.notify_all();
}

// Lets a caller wait until a request has really reached its hold before clearing the fault or
// stopping.
int CloudBackend::heldCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->held;
}

std::vector<BackendRequest> CloudBackend::requests() const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<BackendRequest> out;
    // Copies in the order of arrival. A request still being delayed or held is included with
    // status 0, the same as a dropped one.
    for (const auto& [seq, r] : m_impl->log) out.push_back(r);
    return out;
}

std::vector<BackendRequest> CloudBackend::requests(BackendEndpoint endpoint) const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<BackendRequest> out;
    for (const auto& [seq, r] : m_impl->log) {
        if (r.endpoint == endpoint) out.push_back(r);
    }
    return out;
}

void CloudBackend::clearRequests() {
    std::lock_guard lock(m_impl->mutex);
    // A request still under way loses its entry, and its later status is not recorded. The
    // numbering goes on, so it cannot be mistaken for a newer request.
    m_impl->log.clear();
}

}  // namespace cloud_backend
