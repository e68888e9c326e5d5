/*
 * Keeps a user as a JSON object and exchanges it with the backend over HTTP. The working values
 * sit in m_userData; for Quillora a second copy, m_serverData, remembers what the server is known
 * to hold, so that an update can send the differences. Requests follow one path: build the URL,
 * let HeadLoader add the headers from HeadPars, hand the request to CloudInitializing::Run, and
 * apply the answer before the caller's callback runs. The pending callbacks hold the user through
 * shared_from_this, so it must be owned by a shared_ptr. A password login stores id and token
 * first and then refreshes the whole record.
 */
#include "cloud/CloudUser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "cloud/CloudBucket.h"
#include "cloud/CloudFileBucket.h"
#include "cloud/CloudInitializing.h"
#include "cloud/CloudTool.h"
#include "cloud/HeadLoader.h"
#include "cloud/RequestHelper.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"

namespace tovanest {

namespace {

using platform::json::Value;

// Identity and account fields that ClearCustomerData keeps in both its forms. "password" and
// "LoginTime" are not among them and are dropped with the game's own fields.
constexpr std::array kKeptKeys = {"userID",        "_id",         "numid",
                                  "internalUserID", "loginName",  "country",
                                  "emailAddress",  "emailAddressVerified", "phoneNumber",
                                  "phoneNumberVerified", "disabled", "createdAt",
                                  "modifiedAt",    "passwordChangedAt", "_disabled",
                                  "_hasPassword",  "DisplayName"};
// Kept by the partial clearing that Login does, dropped by a full one.
constexpr std::array kJoinKeys = {"JoinVersion", "JoinConfigVersion", "ChannelName"};

// The answer of a finished request parsed as a JSON object; none (with the outcome's result set)
// when it is not one.
std::optional<Value> AnswerObject(CloudRequestState& outcome, const platform::WebRequest& request) {
    // The shape test sets its own result on failure. An array such as [1] passes it, but is no
    // object and ends as ProtocolError below.
    if (!CloudTool::ValidateJson(request.text(), outcome)) return std::nullopt;
    auto parsed = CloudTool::ParseAnswer(request.text(), outcome.Url);
    if (!parsed || !parsed->is_object()) {
        outcome.Result = platform::WebResult::ProtocolError;
        return std::nullopt;
    }
    return parsed;
}

std::string Base(const HeadParameters& head) { return head.Url; }

}  // namespace

CloudUser::CloudUser() : HeadPars(HeadParameters::FromSettings()) {}

// The pointer leads into m_userData, so use it before the record is changed. Null means the key is
// absent; a stored JSON null gives a valid pointer.
const Value* CloudUser::Item(std::string_view key) const {
    auto it = m_userData.find(key);
    return it == m_userData.end() ? nullptr : &*it;
}

void CloudUser::Item(std::string_view key, Value value) { m_userData[std::string(key)] = std::move(value); }

bool CloudUser::Has(std::string_view key) const { return m_userData.contains(key); }

void CloudUser::Remove(std::string_view key) { m_userData.erase(std::string(key)); }

// Reads a field converted to T. An absent key gives T{}, that is 0 or an empty text; a stored null
// gives an empty text, but throws ConvertError when a number is asked for. A number kept as text
// is accepted, and a number asked for as text is written out.
template <class T>
T CloudUser::Get(std::string_view key) const {
    const Value* value = Item(key);
    if (value == nullptr) return T{};
    const Value& v = *value;
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string()) return v.get<std::string>();
            if (v.is_null()) return T{};
            if (v.is_object() || v.is_array()) throw ConvertError("the value of \"" + std::string(key) + "\" is no text");
            return platform::json::textForm(v);
        } else {
            if (v.is_number() || v.is_boolean()) return v.get<T>();
            if (v.is_string()) {
                const std::string& s = v.get_ref<const std::string&>();
                T out{};
                if constexpr (std::is_same_v<T, double>) {
                    size_t used = 0;
                    out = std::stod(s, &used);
                    // The whole text must be used up: "1.5" reads 1.5, while "1.5x" stops after
                    // three characters and ends in the ConvertError below.
                    if (used == s.size()) return out;
                } else {
                    // from_chars reports overflow as an error, so "3000000000" can be read as a
                    // 64-bit integer but throws for int. It skips no leading blanks, so " 12"
                    // fails too.
                    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
                    if (ec == std::errc() && end == s.data() + s.size()) return out;
                }
            }
        }
    } catch (const ConvertError&) {
        // Passed on unchanged to keep its own message; other exceptions, such as those of stod,
        // are swallowed and turned into the ConvertError at the end.
        throw;
    } catch (const std::exception&) {
    }
    throw ConvertError("the value of \"" + std::string(key) + "\" is no " +
                       (std::is_same_v<T, std::string> ? "text" : "number"));
}

// The template's body is visible in this source alone, so these are the types other sources can
// link against; a further type needs its own line here.
template int CloudUser::Get<int>(std::string_view) const;
template std::int64_t CloudUser::Get<std::int64_t>(std::string_view) const;
template double CloudUser::Get<double>(std::string_view) const;
template std::string CloudUser::Get<std::string>(std::string_view) const;

// The id's key depends on the backend. Unlike Get, a value that is not text gives an empty id
// instead of an exception, and Refresh and Update treat an empty id as none.
std::string CloudUser::UserId() const {
    const Value* v = Item(IsQuillora() ? "_id" : "userID");
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

void CloudUser::UserId(std::string id) { Item(IsQuillora() ? "_id" : "userID", std::move(id)); }

std::string CloudUser::Account() const {
    const Value* v = Item("loginName");
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

void CloudUser::Account(std::string name) { Item("loginName", std::move(name)); }

std::string CloudUser::Passward() const {
    const Value* v = Item("password");
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Stored like any other field, so Register sends it along with the record. Login takes it out once
// its answer is accepted, and Refresh when its answer is applied.
void CloudUser::Passward(std::string password) { Item("password", std::move(password)); }

std::string CloudUser::DisplayName() const {
    const Value* v = Item("DisplayName");
    if (v == nullptr || !v->is_string()) return {};
    std::string name = v->get<std::string>();
    // Just the exact name "User0" is shortened, and only in the result; the stored field stays,
    // and "User01" is returned whole.
    return name == "User0" ? "User" : name;
}

void CloudUser::DisplayName(std::string name) { Item("DisplayName", std::move(name)); }

// Quillora keeps the id under "numid" as a number or as text; Kii keeps it as text in front of
// EmailSuffix in "emailAddress". Whatever does not fit gives 0, which Refresh takes as no id.
std::int64_t CloudUser::NumberId() const {
    const Value* v = Item(IsQuillora() ? "numid" : "emailAddress");
    if (v == nullptr || v->is_null()) return 0;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (!v->is_string()) return 0;
    std::string text = v->get<std::string>();
    if (!IsQuillora()) {
        // The length is compared first because the subtraction would wrap around for a text
        // shorter than the suffix.
        if (text.size() < EmailSuffix.size() || text.compare(text.size() - EmailSuffix.size(), EmailSuffix.size(), EmailSuffix) != 0) {
            return 0;
        }
        text.resize(text.size() - EmailSuffix.size());
    }
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The rest must be a number to its last character: "123" gives 123, "123a" gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? out : 0;
}

void CloudUser::NumberId(std::int64_t id) {
    if (IsQuillora()) Item("numid", id);
    else Item("emailAddress", std::to_string(id) + EmailSuffix);
}

platform::DateTime CloudUser::ServerTime() const {
    // The device's clock plus the offset learned at login; if the device's clock is changed
    // afterwards, the result moves with it.
    return platform::DateTime::specifyKind(platform::DateTime::utcNow() + m_serverTimeSpan, platform::DateTimeKind::Utc);
}

platform::DateTime CloudUser::LoginTime() {
    const Value* v = Item("LoginTime");
    // The text is parsed on first use and then remembered, so a "LoginTime" merged in later is not
    // read again. When parsing fails, MinValue is returned and the next call tries again.
    if (v && v->is_string() && m_loginTime == platform::DateTime::MinValue) {
        platform::DateTime parsed;
        if (platform::DateTime::tryParse(v->get<std::string>(), parsed, platform::Culture::invariant())) m_loginTime = parsed;
    }
    return m_loginTime;
}

void CloudUser::LoginTime(platform::DateTime time) {
    m_loginTime = time;
    // The invariant culture keeps the text independent of the device's language, and the getter
    // above parses it with the same culture. Fractions of a second are lost in the text but kept
    // in m_loginTime.
    Item("LoginTime", time.toString("MM/dd/yyyy HH:mm:ss", platform::Culture::invariant()));
}

std::string CloudUser::ToJson() const {
    // An empty record gives an empty text, not "{}".
    if (m_userData.empty()) return {};
    return platform::json::dumpCompact(m_userData);
}

// Fields of the same name are overwritten and the others stay. For Quillora the values also count
// as known to the server, so Update does not send them back.
void CloudUser::LoadFrom(const Value& json) {
    if (!json.is_object()) return;
    for (auto it = json.begin(); it != json.end(); ++it) {
        m_userData[it.key()] = it.value();
        if (IsQuillora()) m_serverData[it.key()] = it.value();
    }
}

void CloudUser::LoadFrom(const CloudUser& user) {
    // The other user's head parameters, its token among them, come along, so later requests of
    // this user are made with them.
    HeadPars = user.HeadPars;
    LoadFrom(user.m_userData);
}

std::shared_ptr<CloudBucket> CloudUser::CreateBucket(std::string name) {
    return CloudBucket::Make(std::move(name), BucketScope::User);
}

// Reads an HTTP date and, whatever the name says, returns it as UTC. Text that cannot be read
// gives the device's present time instead of an error.
platform::DateTime CloudUser::GMT2Local(std::string_view input) {
    std::string text(input);
    std::string format;
    if (text.find("+0") != std::string::npos) {
        // For a date ending in "GMT+0800" the letters go and the offset stays, to be read by the
        // zzz of the format. With "GMT" gone, the test further down leaves this format in place.
        for (size_t at; (at = text.find("GMT")) != std::string::npos;) text.erase(at, 3);
        format = "ddd, dd MMM yyyy HH':'mm':'ss zzz";
    }
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.find("GMT") != std::string::npos) format = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    // Trailing blanks left by a removed "GMT" are no part of the form.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    platform::DateTime out;
    // A text without an offset is taken as UTC, and one with an offset is converted to it.
    const auto styles = platform::DateTimeStyles::AdjustToUniversal | platform::DateTimeStyles::AssumeUniversal;
    bool ok = false;
    try {
        ok = format.empty() ? platform::DateTime::tryParse(text, out, platform::Culture::invariant(), styles)
                            : platform::DateTime::tryParseExact(text, format, out, platform::Culture::invariant(), styles);
        // A numeric offset written as "+0800" is read by the general reader.
        if (!ok && !format.empty()) ok = platform::DateTime::tryParse(text, out, platform::Culture::invariant(), styles);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) return platform::DateTime::utcNow();
    return platform::DateTime::specifyKind(out, platform::DateTimeKind::Utc);
}

void CloudUser::ClearCustomerData(bool clearFull) {
    // The keys are collected first, because erasing inside the loop would invalidate its iterator.
    // m_serverData is left as it is.
    std::vector<std::string> drop;
    for (auto it = m_userData.begin(); it != m_userData.end(); ++it) {
        const std::string& key = it.key();
        const bool kept = std::find(kKeptKeys.begin(), kKeptKeys.end(), key) != kKeptKeys.end() ||
                          (!clearFull && std::find(kJoinKeys.begin(), kJoinKeys.end(), key) != kJoinKeys.end());
        if (!kept) drop.push_back(key);
    }
    for (const std::string& key : drop) m_userData.erase(key);
}

void CloudUser::LearnServerTime(const Value& answer, std::string_view dateHeader) {
    // Read once and used on both sides of the subtraction, so an answer without a usable "_time"
    // gives an offset of exactly zero.
    const platform::DateTime deviceNow = platform::DateTime::utcNow();
    platform::DateTime server = deviceNow;
    // Kii's time comes from the response's date header, the other backend's from "_time" in the
    // body.
    if (HeadPars.ServerType == CloudServerType::Kii) {
        server = GMT2Local(dateHeader);
    } else if (auto it = answer.find("_time"); it != answer.end()) {
        platform::DateTime parsed;
        if (it->is_string() && platform::DateTime::tryParse(it->get<std::string>(), parsed, platform::Culture::invariant(),
                                                            platform::DateTimeStyles::AssumeUniversal |
                                                                platform::DateTimeStyles::AdjustToUniversal)) {
            server = parsed;
        }
    }
    // Server minus device: 12:00:05 against 12:00:00 gives plus five seconds, which ServerTime
    // adds to the device's clock.
    m_serverTimeSpan = platform::TimeSpan(server.ticks() - deviceNow.ticks());
}

// Expects an object, which AnswerObject has already checked for its callers. Fields that the
// answer lacks keep their old values.
void CloudUser::Merge(const Value& answer) {
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        m_userData[it.key()] = it.value();
        if (IsQuillora()) m_serverData[it.key()] = it.value();
    }
}

void CloudUser::Register(StateCallback callback) {
    const std::string url =
        CloudTool::Format("{0}/api/apps/{1}/users", {Base(HeadPars), CloudTool::EscapePath(HeadPars.AppId)});
    auto request = RequestHelper::POST(url, ToJson());
    HeadLoader::Instance().SetRegisterHead(*request, HeadPars);
    // The body can hold the password, hence the secrecy of the body. The answer's content is not
    // applied to the record; the callback gets the outcome alone.
    CloudInitializing::Run(std::move(request), CloudSecrecy::Body,
                           [self = shared_from_this(), callback = std::move(callback)](
                               CloudRequestState& outcome, const platform::WebRequest&) {
                               if (callback) callback(outcome);
                           });
}

void CloudUser::Login(Callback callback) {
    const std::string url = CloudTool::Format("{0}/api/oauth2/token", {Base(HeadPars)});
    Value body = Value::object();
    body["username"] = Account();
    body["password"] = Passward();
    auto request = RequestHelper::POST(url, platform::json::dumpCompact(body));
    HeadLoader::Instance().SetLoginHead(*request, HeadPars);
    // The password goes out in the body and the access token comes back in the answer, so both are
    // marked.
    CloudInitializing::Run(
        std::move(request), CloudSecrecy::BodyAndAnswer,
        [self = shared_from_this(), callback = std::move(callback)](CloudRequestState& outcome,
                                                                    const platform::WebRequest& done) {
            auto fail = [&] {
                if (callback) callback(nullptr, outcome);
            };
            if (!outcome.IsSuccess()) return fail();
            auto answer = AnswerObject(outcome, done);
            if (!answer) return fail();
            auto id = answer->find("id");
            auto token = answer->find("access_token");
            // Both values are checked before anything is stored, so an incomplete answer leaves
            // user and settings untouched.
            if (id == answer->end() || !id->is_string() || token == answer->end() || !token->is_string()) {
                outcome.Result = platform::WebResult::ProtocolError;
                return fail();
            }
            self->UserId(id->get<std::string>());
            self->LearnServerTime(*answer, done.responseHeader("date").value_or(""));
            const std::string accessToken = token->get<std::string>();
            if (CloudInitializing* settings = CloudInitializing::Instance.get()) settings->Token = accessToken;
            // HeadPars is this user's own set of parameters, separate from the settings above. The
            // Refresh below builds its headers from it, so the token must be in place first.
            self->HeadPars.Token = accessToken;
            CloudFileBucket::LoadFileServerInfo();
            // Drops the game fields left from before, so that the refresh does not mix them with
            // those of the account just signed in.
            self->ClearCustomerData(false);
            self->Remove("password");
            // The login counts as done only when this refresh succeeds; if it fails, the callback
            // gets null, though id and token stay set.
            self->Refresh([self, callback](std::shared_ptr<CloudUser> user, const CloudRequestState& refreshed) {
                if (callback) callback(user ? self : nullptr, refreshed);
            });
        });
}

// Signs in with the token already in HeadPars: the path ends in "me", so no user id is needed
// beforehand.
void CloudUser::LoginWithToken(Callback callback) {
    const std::string url =
        CloudTool::Format("{0}/api/apps/{1}/users/me", {Base(HeadPars), CloudTool::EscapePath(HeadPars.AppId)});
    auto request = RequestHelper::GET(url);
    HeadLoader::Instance().SetLoginTokenHead(*request, HeadPars);
    RunForUser(std::move(request), std::move(callback),
               [](CloudUser& self, Value& answer, const platform::WebRequest& done) {
                   self.LearnServerTime(answer, done.responseHeader("date").value_or(""));
                   // LearnServerTime has used the time by now; merged, it would become a field of
                   // the user and be sent by Update.
                   if (self.IsQuillora()) answer.erase("_time");
                   self.Merge(answer);
                   CloudFileBucket::LoadFileServerInfo();
               });
}

void CloudUser::Refresh(Callback callback) {
    const std::string base = Base(HeadPars);
    const std::string app = CloudTool::EscapePath(HeadPars.AppId);
    std::string url;
    // The user id goes first, then a positive number id, then the login name. The caller must have
    // set one of the three.
    if (!UserId().empty()) {
        url = CloudTool::Format("{0}/api/apps/{1}/users/{2}", {base, app, CloudTool::EscapePath(UserId())});
    } else if (NumberId() > 0) {
        // The stored value is sent, not the parsed number, so for Kii the suffix is part of it.
        // The pointer cannot be null, as NumberId() was above 0.
        const Value* v = Item(IsQuillora() ? "numid" : "emailAddress");
        const std::string text = v->is_string() ? v->get<std::string>() : platform::json::textForm(*v);
        url = CloudTool::Format("{0}/api/apps/{1}/users/EMAIL:{2}", {base, app, CloudTool::EscapePath(text)});
    } else if (!Account().empty()) {
        url = CloudTool::Format("{0}/api/apps/{1}/users/LOGIN_NAME:{2}", {base, app, CloudTool::EscapePath(Account())});
    }
    auto request = RequestHelper::GET(url);
    HeadLoader::Instance().SetRefreshHead(*request, HeadPars);
    RunForUser(std::move(request), std::move(callback), [](CloudUser& self, Value& answer, const platform::WebRequest&) {
        // Goes only once a valid answer is there, so a failed refresh leaves the password for
        // another login attempt.
        self.Remove("password");
        self.Merge(answer);
    });
}

// The common end of LoginWithToken and Refresh: `apply` runs only with a parsed object, which it
// may edit, and before the callback, so the callback sees the changed user.
void CloudUser::RunForUser(std::shared_ptr<platform::WebRequest> request, Callback callback,
                           std::function<void(CloudUser& self, Value& answer, const platform::WebRequest& done)> apply) {
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [self = shared_from_this(), callback = std::move(callback), apply = std::move(apply)](
                               CloudRequestState& outcome, const platform::WebRequest& done) {
                               std::optional<Value> answer;
                               if (outcome.IsSuccess()) answer = AnswerObject(outcome, done);
                               // Reached by a failed request and by an unreadable answer alike; in
                               // the second case AnswerObject has already set the outcome's
                               // result.
                               if (!answer) {
                                   if (callback) callback(nullptr, outcome);
                                   return;
                               }
                               apply(*self, *answer, done);
                               if (callback) callback(self, outcome);
                           });
}

void CloudUser::Update(Callback callback) {
    // Thrown to the caller directly; the callback does not run.
    if (UserId().empty()) throw std::logic_error("User not login!");
    Value changed = Value::object();
    for (auto it = m_userData.begin(); it != m_userData.end(); ++it) {
        auto server = m_serverData.find(it.key());
        // With Gold 10 and Level 3 on the server and Gold 12 and Level 3 here, only Gold is sent.
        // This class fills m_serverData for Quillora alone. Fields removed locally are not
        // noticed, since the loop walks the present ones.
        if (server != m_serverData.end() && platform::json::textForm(*server) == platform::json::textForm(it.value())) continue;
        changed[it.key()] = it.value();
    }
    // The id is already in the URL, and "LoginTime" stays local; a change of these two alone leads
    // to no request.
    changed.erase("_id");
    changed.erase("LoginTime");
    if (changed.empty()) {
        GameDebug::Log("Cloud", " request need't to upload server!");
        // Counts as a success and runs the callback before Update returns.
        if (callback) callback(shared_from_this(), CloudRequestState());
        return;
    }
    // Remembered for OnFieldsChange, which runs after the answer, when `changed` no longer exists.
    std::vector<std::string> keys;
    for (auto it = changed.begin(); it != changed.end(); ++it) keys.push_back(it.key());
    const std::string url = CloudTool::Format(
        "{0}/api/apps/{1}/users/{2}", {Base(HeadPars), CloudTool::EscapePath(HeadPars.AppId), CloudTool::EscapePath(UserId())});
    auto request = RequestHelper::POST(url, platform::json::dumpCompact(changed));
    HeadLoader::Instance().SetUpdateUserHead(*request, HeadPars);
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [self = shared_from_this(), callback = std::move(callback), keys = std::move(keys)](
                               CloudRequestState& outcome, const platform::WebRequest&) {
                               if (!outcome.IsSuccess()) {
                                   if (callback) callback(nullptr, outcome);
                                   return;
                               }
                               if (self->IsQuillora()) {
                                   for (auto it = self->m_userData.begin(); it != self->m_userData.end(); ++it) {
                                       self->m_serverData[it.key()] = it.value();
                                   }
                               }
                               if (callback) callback(self, outcome);
                               // Told after the callback and only on success, once for each key
                               // that was sent.
                               if (self->OnFieldsChange) {
                                   for (const std::string& key : keys) self->OnFieldsChange(key);
                               }
                           });
}

// The account deleted is the one the request's headers sign in, not one named by this record's id.
// A failure is silent, and the local fields stay.
void CloudUser::Delete(std::function<void()> callback) {
    const std::string url =
        CloudTool::Format("{0}/api/apps/{1}/users/me", {Base(HeadPars), CloudTool::EscapePath(HeadPars.AppId)});
    auto request = RequestHelper::DELETE(url);
    HeadLoader::Instance().SetDeleteHead(*request, HeadPars);
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [self = shared_from_this(), callback = std::move(callback)](CloudRequestState& outcome,
                                                                                       const platform::WebRequest&) {
                               if (outcome.IsSuccess() && callback) callback();
                           });
}

}  // namespace tovanest
